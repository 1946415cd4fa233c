/*
 * Joins identifiers into dotted addresses and cuts them apart; a split gives back the joined
 * pieces only when they are non-empty and dot-free.
 */
#include "app/AdressesAffichage.h"

namespace kc {

std::string FabriqueAdresse(std::string_view AAdresse, std::string_view AID) {
  std::string resultat;
  resultat.reserve(AAdresse.size() + 1 + AID.size());
  resultat.append(AAdresse).append(".").append(AID);
  return resultat;
}

std::vector<std::string> SplitAdresse(std::string_view AAdresse) {
  std::vector<std::string> parties;
  size_t debut = 0;
  while (debut <= AAdresse.size()) {
    size_t fin = AAdresse.find('.', debut);
    if (fin == std::string_view::npos) fin = AAdresse.size();
    if (fin > debut) parties.emplace_back(AAdresse.substr(debut, fin - debut));
    // In "A..B" fin equals debut at 2, so nothing is added.
    debut = fin + 1;
  }
  return parties;
}

}  // namespace kc
