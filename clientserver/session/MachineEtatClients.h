#pragma once
// The client state machine of the session (the links to the controller and
// to the data server, the logins at both, the loading of the base). Other
// components never set the state: they request one; requests queue, and the
// idle processing advances to the next queued state, one per round, then
// lets the mode's step (Avancer of a subclass) act on the state entered.
//
// Request rules: a request of the current state with an empty queue, or of
// the queue's last state, is ignored without trace; while the queue starts
// with a reset state (0, 1, 2, 9, 17), only state 0 is accepted; a request of
// 0, 2, 9 or 17 replaces the queue; any other is appended.
// Every request and transition is written in the trace "EtatsClient"
// ("Debug/Etats.traces" under the data folder, level "EtatsClient" under the
// per-user key "Software\Norvel\Traces"). Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/parametres/EtatClient.h"
#include "clientserver/session/InformationsMachineAEtats.h"
#include "clientserver/session/LoginClient.h"
#include "clientserver/session/ModulesClients.h"
#include "clientserver/session/VerrouillageAdmin.h"
#include "core/object/ObjetInterfacable.h"
#include "core/stream/Traces.h"

namespace kc {

inline constexpr const char* kNomTraceEtatsClient = "EtatsClient";

struct IMachineEtatClients : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{CF484E20-DC26-426E-B178-7FB996A61C80}");
  virtual TypeEtatClient GetEtat() = 0;
  // States 15 to 17 and 27 to 30.
  virtual bool EstLogue() = 0;
  virtual std::string GetPlanning() = 0;
  virtual void SetPlanning(const std::string& planning) = 0;
  virtual bool GetLoginAutomatique() = 0;
  virtual void SetLoginAutomatique(bool automatique) = 0;
  // With an empty queue, queues the current state so that it is entered again.
  virtual void ForcerChangementEtat() = 0;
  // The mode's step.
  virtual bool Avancer() = 0;
  virtual void DemanderSuspendreRechercheControleur() = 0;
  virtual void DemanderRechercheControleurSuspendue() = 0;
  virtual void DemanderDeconnecteDuControleur() = 0;
  virtual void DemanderEnRechercheDuControleur() = 0;
  virtual void DemanderControleurTrouve() = 0;
  virtual void DemanderEnCoursDeConnexionAuControleur() = 0;
  virtual void DemanderConnecteAuControleur() = 0;
  virtual void DemanderConnexionControleurPrete() = 0;
  virtual void DemanderPretAChargerPlanning() = 0;
  virtual void DemanderDeconnecteDuServeur() = 0;
  virtual void DemanderDelogueDuControleur() = 0;
  virtual void DemanderALoguerAuControleur() = 0;
  virtual void DemanderEnCoursDeSaisieDuLoginControleur() = 0;
  virtual void DemanderLoginControleurSaisi() = 0;
  virtual void DemanderEnCoursDeLoginAuControleur() = 0;
  virtual void DemanderLoginControleurAccepte() = 0;
  virtual void DemanderLogueAuControleur() = 0;
  virtual void DemanderADeloguer() = 0;
  virtual void DemanderEnCoursDeDelogin() = 0;
  virtual void DemanderDelogue() = 0;
  virtual void DemanderServeurSelectionne() = 0;
  virtual void DemanderEnCoursDeConnexionAuServeur() = 0;
  virtual void DemanderConnecteAuServeur() = 0;
  virtual void DemanderConnexionServeurPrete() = 0;
  virtual void DemanderEnCoursDeSaisieDuLogin() = 0;
  // Keeps the status as the one the next login asks for, then requests 25.
  virtual void DemanderLoginSaisi(TypeStatutConnexion statut) = 0;
  // Requests 22 and sets the automatic-login and relogin-pending flags.
  virtual void DemanderReconnexionEtRelogin() = 0;
  virtual void DemanderEnCoursDeLogin() = 0;
  virtual void DemanderLogue() = 0;
  virtual void DemanderEnCoursDeChargementBase() = 0;
  virtual void DemanderBaseChargee() = 0;
  virtual void DemanderEnEdition() = 0;
  // Any state by its value.
  virtual void Demander(TypeEtatClient etat) = 0;
};

class TImplMachineEtatClients : public TImplemente<TObjetInterfacable, IMachineEtatClients> {
 public:
  // Every collaborator may be null (then what needs it is skipped). The
  // trace's folder comes from the registered special-folders service.
  TImplMachineEtatClients(Intf<IGestionClientDonnees> clientDonnees, Intf<IGestionClientLicences> clientLicences,
                          Intf<IGestionnaireLoginClient> login, Intf<IInformationsMachineAEtats> informations,
                          Intf<IVerrouillageAdministrationAuthentification> verrou);
  ~TImplMachineEtatClients() override;

  TypeEtatClient GetEtat() override { return FEtat; }
  bool EstLogue() override;
  std::string GetPlanning() override { return FPlanning; }
  void SetPlanning(const std::string& planning) override { FPlanning = planning; }
  bool GetLoginAutomatique() override { return FLoginAutomatique; }
  void SetLoginAutomatique(bool automatique) override { FLoginAutomatique = automatique; }
  void ForcerChangementEtat() override;
  // The base machine has no step: it only advances.
  bool Avancer() override { return !AvancerEtat(); }

  void DemanderSuspendreRechercheControleur() override { Demander(EHC_SuspendreRechercheControleur); }
  void DemanderRechercheControleurSuspendue() override { Demander(EHC_RechercheControleurSuspendue); }
  void DemanderDeconnecteDuControleur() override { Demander(EHC_DeconnecteDuControleur); }
  void DemanderEnRechercheDuControleur() override { Demander(EHC_EnRechercheDuControleur); }
  void DemanderControleurTrouve() override { Demander(EHC_ControleurTrouve); }
  void DemanderEnCoursDeConnexionAuControleur() override { Demander(EHC_EnCoursDeConnexionAuControleur); }
  void DemanderConnecteAuControleur() override { Demander(EHC_ConnecteAuControleur); }
  void DemanderConnexionControleurPrete() override { Demander(EHC_ConnexionControleurPrete); }
  void DemanderPretAChargerPlanning() override { Demander(EHC_PretPourChargerProfil); }
  void DemanderDeconnecteDuServeur() override { Demander(EHC_DeconnecteDuServeur); }
  void DemanderDelogueDuControleur() override { Demander(EHC_DelogueDuControleur); }
  void DemanderALoguerAuControleur() override { Demander(EHC_ALoguerAuControleur); }
  void DemanderEnCoursDeSaisieDuLoginControleur() override { Demander(EHC_EnCoursDeSaisieDuLoginControleur); }
  void DemanderLoginControleurSaisi() override { Demander(EHC_LoginControleurSaisi); }
  void DemanderEnCoursDeLoginAuControleur() override { Demander(EHC_EnCoursDeLoginAuControleur); }
  void DemanderLoginControleurAccepte() override { Demander(EHC_LoginControleurAccepte); }
  void DemanderLogueAuControleur() override { Demander(EHC_LogueAuControleur); }
  void DemanderADeloguer() override { Demander(EHC_ADeloguer); }
  void DemanderEnCoursDeDelogin() override { Demander(EHC_EnCoursDeDelogin); }
  void DemanderDelogue() override { Demander(EHC_Delogue); }
  void DemanderServeurSelectionne() override { Demander(EHC_ServeurSelectionne); }
  void DemanderEnCoursDeConnexionAuServeur() override { Demander(EHC_EnCoursDeConnexionAuServeur); }
  void DemanderConnecteAuServeur() override { Demander(EHC_ConnecteAuServeur); }
  void DemanderConnexionServeurPrete() override { Demander(EHC_ConnexionServeurPrete); }
  void DemanderEnCoursDeSaisieDuLogin() override { Demander(EHC_EnCoursDeSaisieDuLogin); }
  void DemanderLoginSaisi(TypeStatutConnexion statut) override;
  void DemanderReconnexionEtRelogin() override;
  void DemanderEnCoursDeLogin() override { Demander(EHC_EnCoursDeLogin); }
  void DemanderLogue() override { Demander(EHC_Logue); }
  void DemanderEnCoursDeChargementBase() override { Demander(EHC_EnCoursDeChargementBase); }
  void DemanderBaseChargee() override { Demander(EHC_BaseChargee); }
  void DemanderEnEdition() override { Demander(EHC_EnEdition); }
  void Demander(TypeEtatClient etat) override;

  const TypeSuiteEtatsClient& File() const { return FFile; }
  bool ReloguerEnAttente() const { return FReloguerEnAttente; }
  TTraceSimple* Trace() const { return FTrace.get(); }

 protected:
  // Enters the first queued state; false when the queue is empty.
  bool AvancerEtat();
  // The servers' and profiles' information from the controller's client
  // when its TCP link is active, else from the data client, with the idle
  // processing off during the call; false when it failed or raised.
  bool DemanderInfosServeurs();
  void Tracer(const std::string& ligne);

  std::unique_ptr<TTraceSimple> FTrace;
  Intf<IGestionClientDonnees> FClientDonnees;
  Intf<IGestionClientLicences> FClientLicences;
  Intf<IGestionnaireLoginClient> FLogin;
  Intf<IInformationsMachineAEtats> FInformations;
  TypeEtatClient FEtat = EHC_SuspendreRechercheControleur;
  TypeSuiteEtatsClient FFile;
  std::string FPlanning;
  bool FLoginAutomatique = false;
  bool FReloguerEnAttente = false;
  Intf<IVerrouillageAdministrationAuthentification> FVerrou;
};

}  // namespace kc
