#pragma once
// The states of the client state machine (one byte) and their trace names.

#include <cstdint>
#include <string>
#include <vector>

namespace kc {

enum TypeEtatClient : uint8_t {
  EHC_SuspendreRechercheControleur,
  EHC_RechercheControleurSuspendue,
  EHC_DeconnecteDuControleur,
  EHC_EnRechercheDuControleur,
  EHC_ControleurTrouve,
  EHC_EnCoursDeConnexionAuControleur,
  EHC_ConnecteAuControleur,
  EHC_ConnexionControleurPrete,
  EHC_PretPourChargerProfil,  // traced "PretAChargerPlanning"
  EHC_DeconnecteDuServeur,
  EHC_DelogueDuControleur,
  EHC_ALoguerAuControleur,
  EHC_EnCoursDeSaisieDuLoginControleur,
  EHC_LoginControleurSaisi,
  EHC_EnCoursDeLoginAuControleur,
  EHC_LoginControleurAccepte,
  EHC_LogueAuControleur,
  EHC_ADeloguer,
  EHC_EnCoursDeDelogin,
  EHC_Delogue,
  EHC_ServeurSelectionne,
  EHC_EnCoursDeConnexionAuServeur,
  EHC_ConnecteAuServeur,
  EHC_ConnexionServeurPrete,
  EHC_EnCoursDeSaisieDuLogin,
  EHC_LoginSaisi,
  EHC_EnCoursDeLogin,
  EHC_Logue,
  EHC_EnCoursDeChargementBase,
  EHC_BaseChargee,
  EHC_EnEdition,
};

// The queue of requested states, the first to be entered first.
using TypeSuiteEtatsClient = std::vector<TypeEtatClient>;

// The state's trace name ("PretAChargerPlanning" for state 8), "? ? ? ? ? ? ?"
// for a value outside the enumeration.
std::string StrEtatClient(TypeEtatClient etat);
// The trace names joined by " - ".
std::string NomsEtatsClient(const TypeSuiteEtatsClient& etats);

}  // namespace kc
