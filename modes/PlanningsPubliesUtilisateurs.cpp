/*
 * Looks up the users base's table of secondary servers afresh on each call that reads, and hands
 * each change to the matching function of AppelsServeurSecondaire, so the address provider is the
 * one thing kept between calls.
 */
#include "modes/PlanningsPubliesUtilisateurs.h"

#include "core/object/DictionnaireExtensions.h"
#include "netbase/AppelsServeurSecondaire.h"
#include "netbase/GestionBaseUtilisateurs.h"

namespace kc {

namespace {

// The secondary servers' table of the registered users base; null when none.
TXiServeurSecondaire* TableServeursSecondaires() {
  Intf<IGestionBaseUtilisateurs> gestion = TSingletonDictionnaireExtensions::TryGet<IGestionBaseUtilisateurs>();
  TBaseXiUTI* base = gestion ? gestion->GetBaseXiUTI() : nullptr;
  return base ? base->XiServeurSecondaire() : nullptr;
}

}  // namespace

TPlanningsPubliesUtilisateurs::TPlanningsPubliesUtilisateurs(std::function<std::vector<std::string>()> adresses)
    : TImplemente(true), FAdresses(std::move(adresses)) {}

uint32_t TPlanningsPubliesUtilisateurs::ChercherParGUID(const std::string& guid) {
  TXiServeurSecondaire* table = TableServeursSecondaires();
  // An empty GUID is not searched for; like a missing table, it gives 0, the number that stands
  // for no planning.
  return table && !guid.empty() ? table->ChercherNumeroParGUID(guid) : 0;
}

bool TPlanningsPubliesUtilisateurs::Lire(uint32_t planning, TypeServeurSecondaire& record) {
  TXiServeurSecondaire* table = TableServeursSecondaires();
  // Number 0 is refused here, so the result of a failed ChercherParGUID can be passed straight in.
  return table && planning != 0 && table->LireArticle(planning, &record);
}

bool TPlanningsPubliesUtilisateurs::LancerSurCePoste(uint32_t planning, const std::string& machine) {
  // The addresses are asked for again at each launch. An empty function is replaced by an empty
  // list, since calling it would throw std::bad_function_call.
  return SignalerServeurSecondaireLance(planning, machine, FAdresses ? FAdresses() : std::vector<std::string>{});
}

void TPlanningsPubliesUtilisateurs::ReinitialiserPoste(uint32_t planning) {
  SupprimerAssociationPosteHoteServeurSecondaire(planning);
}

void TPlanningsPubliesUtilisateurs::ModifierAdresseEcoute(uint32_t planning, const std::string& adresse) {
  ModifierAdresseIpEcouteServeurSecondaire(planning, adresse);
}

}  // namespace kc
