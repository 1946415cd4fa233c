/*
 * Turns client states into trace text: the state's byte value indexes a fixed table of names, and
 * a queue is rendered by joining those names front to back.
 */
#include "app/parametres/EtatClient.h"

namespace kc {

std::string StrEtatClient(TypeEtatClient etat) {
  // Position is the only link to TypeEtatClient, so a state inserted there without a name at the
  // same place here shifts the names after it.
  static constexpr const char* kNoms[] = {
      "SuspendreRechercheControleur", "RechercheControleurSuspendue", "DeconnecteDuControleur",
      "EnRechercheDuControleur", "ControleurTrouve", "EnCoursDeConnexionAuControleur", "ConnecteAuControleur",
      "ConnexionControleurPrete", "PretAChargerPlanning", "DeconnecteDuServeur", "DelogueDuControleur",
      "ALoguerAuControleur", "EnCoursDeSaisieDuLoginControleur", "LoginControleurSaisi",
      "EnCoursDeLoginAuControleur", "LoginControleurAccepte", "LogueAuControleur", "ADeloguer",
      "EnCoursDeDelogin", "Delogue", "ServeurSelectionne", "EnCoursDeConnexionAuServeur", "ConnecteAuServeur",
      "ConnexionServeurPrete", "EnCoursDeSaisieDuLogin", "LoginSaisi", "EnCoursDeLogin", "Logue",
      "EnCoursDeChargementBase", "BaseChargee", "EnEdition"};
  // The 31 names cover values 0 to 30.
  return etat < std::size(kNoms) ? kNoms[etat] : "? ? ? ? ? ? ?";
}

std::string NomsEtatsClient(const TypeSuiteEtatsClient& etats) {
  std::string r;
  for (size_t i = 0; i < etats.size(); ++i) {
    if (i) r += " - ";
    r += StrEtatClient(etats[i]);
  }
  return r;
}

}  // namespace kc
