/*
 * Keeps the choice as a flag and an index, so going to all addresses and back keeps the address
 * picked.
 */
#include "clientserver/session/FenetresServeur.h"

namespace kc {

TFrameConfigAdresseEcoute::TFrameConfigAdresseEcoute(std::string explication, std::vector<std::string> adresses)
    : FExplication(std::move(explication)), FAdresses(std::move(adresses)) {}

void TFrameConfigAdresseEcoute::RBToutesLesAdressesClick(bool toutes) { FToutes = toutes; }

void TFrameConfigAdresseEcoute::SelectionnerAdresse(size_t indice) {
  // Ignoring a bad index keeps FSelection valid for Resultat whenever the list isn't empty.
  if (indice < FAdresses.size()) FSelection = indice;
}

std::string TFrameConfigAdresseEcoute::Resultat() const {
  if (FToutes || FAdresses.empty()) return {};
  return FAdresses[FSelection];
}

}  // namespace kc
