#pragma once
// The client connection state machine of the product's client programs (the
// update client among them): a queue of states run from the idle loop. Each
// state says which requests it allows and may act when polled; the machine
// enters one queued state per idle round (never while the data client waits
// for the answer to an order), then polls the current state.
//   - TEtatConnexionClient / TEtatConnexionClientNorvel: a state, its
//     permissions; the connection states and the four update-client states;
//   - TMachineAEtatsClient: the queue, the transitions, the trace
//     "TraceMachineAEtats" ("Debug/<executable>.MachineAEtats.Traces" under
//     the data folder, level "EtatsClient" under "Software\Norvel\Traces");
//   - TMachineAEtatsClientNorvel: the requests checked against the current
//     state's permissions, bound to the data client;
//   - TMachineAEtatsClientPourMaj: the update client's machine.
// The shared values are InformationsMachineAEtats.h's. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ServicesApplication.h"
#include "clientserver/session/InformationsMachineAEtats.h"
#include "clientserver/session/LoginClient.h"
#include "clientserver/session/ModulesClients.h"
#include "core/object/ObjetInterfacable.h"
#include "core/stream/Traces.h"

namespace kc {

inline constexpr const char* kNomTraceMachineAEtats = "TraceMachineAEtats";
inline constexpr const char* kNomTraceMaJ = "TracesMaJ";
inline constexpr const char* kMsgMachineDejaEnMarche = "Machine à états déjà en marche !!";
inline constexpr const char* kMsgMachineNonDemarree = "Machine à états non démarrée !!";

class TMachineAEtatsClient;
class TMachineAEtatsClientNorvel;

class TEtatConnexionClient {
 public:
  virtual ~TEtatConnexionClient() = default;
  // Its class name, as traced.
  virtual const char* NomClasse() const = 0;
  virtual void SurDepart(TEtatConnexionClient* /*nouvelEtat*/) {}
  virtual void SurArrivee(TEtatConnexionClient* /*ancienEtat*/) {}
  // True: nothing more to do.
  virtual bool SurIdle() { return true; }
};

class TEtatConnexionClientNorvel : public TEtatConnexionClient {
 public:
  explicit TEtatConnexionClientNorvel(TMachineAEtatsClientNorvel* machine) : FMachine(machine) {}
  virtual bool EstConnecte() { return false; }
  virtual bool EstEnCoursDeConnexion() { return false; }
  virtual bool EstDeconnecte() { return false; }
  virtual bool RechercheServeurEstSuspendue() { return false; }
  virtual bool EstEnEdition() { return false; }
  virtual bool EstEnSaisieDeLogin() { return false; }
  virtual bool EstDelogueDuServeur() { return false; }
  virtual bool ConnexionAuServeurEstPrete() { return false; }
  virtual bool OnPeutRechercherServeurs() { return false; }
  virtual bool OnPeutSuspendreRechercheServeurs() { return false; }
  virtual bool OnPeutSeConnecter() { return false; }
  virtual bool OnPeutSeDeconnecter() { return false; }
  virtual bool OnPeutSeLoguer() { return false; }
  virtual bool OnPeutSeDeloguer() { return false; }
  virtual bool OnPeutActiver() { return false; }
  virtual bool OnPeutDesactiver() { return false; }

 protected:
  TMachineAEtatsClientNorvel* FMachine;
};

#define KC_ETAT_CONNEXION(Nom, Base)          \
  using Base::Base;                           \
  const char* NomClasse() const override { return #Nom; }

class TEtatEnRechercheDeServeurs : public TEtatConnexionClientNorvel {
 public:
  KC_ETAT_CONNEXION(TEtatEnRechercheDeServeurs, TEtatConnexionClientNorvel)
  bool OnPeutSeConnecter() override { return true; }
};
class TEtatRechercheDeServeursSuspendue : public TEtatConnexionClientNorvel {
 public:
  KC_ETAT_CONNEXION(TEtatRechercheDeServeursSuspendue, TEtatConnexionClientNorvel)
  bool OnPeutRechercherServeurs() override { return true; }
  bool OnPeutSeConnecter() override { return true; }
};
class TEtatEnCoursDeConnexion : public TEtatConnexionClientNorvel {
 public:
  KC_ETAT_CONNEXION(TEtatEnCoursDeConnexion, TEtatConnexionClientNorvel)
};
class TEtatConnecte : public TEtatConnexionClientNorvel {
 public:
  KC_ETAT_CONNEXION(TEtatConnecte, TEtatConnexionClientNorvel)
  bool OnPeutSeDeconnecter() override { return true; }
  bool OnPeutSeLoguer() override { return true; }
};
class TEtatDeconnecte : public TEtatConnexionClientNorvel {
 public:
  KC_ETAT_CONNEXION(TEtatDeconnecte, TEtatConnexionClientNorvel)
  bool OnPeutRechercherServeurs() override { return true; }
  bool OnPeutSeConnecter() override { return true; }
};
class TEtatLogue : public TEtatConnexionClientNorvel {
 public:
  KC_ETAT_CONNEXION(TEtatLogue, TEtatConnexionClientNorvel)
  bool OnPeutSeDeloguer() override { return true; }
};
class TEtatDelogue : public TEtatConnexionClientNorvel {
 public:
  KC_ETAT_CONNEXION(TEtatDelogue, TEtatConnexionClientNorvel)
};
class TEtatBaseChargee : public TEtatConnexionClientNorvel {
 public:
  KC_ETAT_CONNEXION(TEtatBaseChargee, TEtatConnexionClientNorvel)
  bool OnPeutActiver() override { return true; }
  bool OnPeutSeDeloguer() override { return true; }
};
class TEtatActive : public TEtatConnexionClientNorvel {
 public:
  KC_ETAT_CONNEXION(TEtatActive, TEtatConnexionClientNorvel)
};
class TEtatDesactive : public TEtatConnexionClientNorvel {
 public:
  KC_ETAT_CONNEXION(TEtatDesactive, TEtatConnexionClientNorvel)
};

// The update client's states.
class TEtatClientPourMaJRechercheDeServeursSuspendue : public TEtatRechercheDeServeursSuspendue {
 public:
  KC_ETAT_CONNEXION(TEtatClientPourMaJRechercheDeServeursSuspendue, TEtatRechercheDeServeursSuspendue)
  // Traces the attempt in "TracesMaJ", connects; false.
  bool SurIdle() override;
};
class TEtatClientPourMaJEnCoursDeConnexion : public TEtatEnCoursDeConnexion {
 public:
  KC_ETAT_CONNEXION(TEtatClientPourMaJEnCoursDeConnexion, TEtatEnCoursDeConnexion)
};
class TEtatClientPourMaJConnecte : public TEtatConnecte {
 public:
  KC_ETAT_CONNEXION(TEtatClientPourMaJConnecte, TEtatConnecte)
  // Disconnects; false.
  bool SurIdle() override;
};
class TEtatClientPourMaJDeconnecte : public TEtatDeconnecte {
 public:
  KC_ETAT_CONNEXION(TEtatClientPourMaJDeconnecte, TEtatDeconnecte)
  // Asks the application to end; true.
  bool SurIdle() override;
};

#undef KC_ETAT_CONNEXION

namespace outils {

// The idle service of a connection state machine (not the session's service
// of the same name, GestionIdleClient.h): one step of the machine per call.
class TServiceIdleClient : public TServiceNorvelNonReentrant {
 public:
  explicit TServiceIdleClient(TMachineAEtatsClient* machine) : TServiceNorvelNonReentrant(true), FMachine(machine) {}

 protected:
  bool ExecuterService() override;

 private:
  TMachineAEtatsClient* FMachine;
};

}  // namespace outils

class TMachineAEtatsClient : public TObjetInterfacable {
 public:
  // Creates the trace and registers its idle service (active).
  TMachineAEtatsClient();
  ~TMachineAEtatsClient() override;
  // Creates the states.
  void AfterConstruction() override;

  // The first state of the list of that class or a descendant; null when none.
  template <class T>
  T* TrouverEtat() const {
    for (const auto& e : FEtats)
      if (auto* t = dynamic_cast<T*>(e.get())) return t;
    return nullptr;
  }
  // Raises kMsgMachineDejaEnMarche when started; the state is queued.
  void DemarrerSur(TEtatConnexionClient* etat);
  // Raise kMsgMachineNonDemarree when not started.
  void SuspendreMachine();
  void ReprendreMachine();
  // When started: stopped, then the current state's SurDepart(nil) (its
  // exception swallowed).
  virtual void ArreterMachine();
  // Appends the state unless it is the queue's last.
  void Empiler(TEtatConnexionClient* etat);
  // One idle step: true when there is nothing more to do.
  virtual bool Executer();
  virtual bool PeutTransiter() { return true; }

  TEtatConnexionClient* EtatCourant() const { return FEtatCourant; }
  const std::vector<TEtatConnexionClient*>& File() const { return FFile; }
  bool Demarree() const { return FDemarree; }
  bool EnPause() const { return FEnPause; }
  TTraceSimple* Trace() const { return FTrace.get(); }
  const Intf<IServiceNorvel>& ServiceIdle() const { return FServiceIdle; }

 protected:
  virtual void CreerEtats() = 0;
  // Adds a state to the list (owned).
  template <class T, class... A>
  T* AjouterEtat(A&&... args) {
    FEtats.push_back(std::make_unique<T>(std::forward<A>(args)...));
    return static_cast<T*>(FEtats.back().get());
  }
  bool Transiter();
  void Tracer(const std::string& ligne);

 private:
  std::vector<std::unique_ptr<TEtatConnexionClient>> FEtats;
  std::vector<TEtatConnexionClient*> FFile;
  bool FDemarree = false;
  bool FEnPause = false;
  bool FEtatsCrees = false;
  TEtatConnexionClient* FEtatCourant = nullptr;
  Intf<IServiceNorvel> FServiceIdle;
  std::unique_ptr<TTraceSimple> FTrace;
};

struct IMachineAEtatsClientNorvel : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{C6EE436C-60A7-40F4-B23D-6EE9A31283A8}");
  virtual void Demarrer(const Intf<IGestionClientDonnees>& gestionClientDonnees) = 0;
  virtual void Suspendre() = 0;
  virtual void Reprendre() = 0;
  virtual void Arreter() = 0;
  virtual bool RechercherServeurs() = 0;
  virtual bool DemanderInfosProfilsServeurs() = 0;
  virtual bool RechercherOuSeConnecter() = 0;
  virtual void PasserEnRechercheDeServeurs() = 0;
  virtual bool SuspendreRechercheServeurs() = 0;
  virtual void PasserEnRechercheSuspendue() = 0;
  virtual bool SeConnecter() = 0;
  virtual void PasserConnecte() = 0;
  virtual bool SeDeconnecter() = 0;
  virtual void PasserDeconnecte() = 0;
  virtual bool SeLoguer(TypeStatutConnexion statut, bool option) = 0;
  virtual void PasserLogue() = 0;
  virtual bool SeDeloguer() = 0;
  virtual void PasserDelogue() = 0;
  virtual void PasserBaseChargee() = 0;
  virtual bool EstBaseChargee() = 0;
  virtual bool QuestionReservee() = 0;
  virtual bool Activer() = 0;
  virtual void PasserActive() = 0;
  virtual bool Desactiver() = 0;
  virtual void PasserDesactive() = 0;
};

class TMachineAEtatsClientNorvel : public TImplemente<TMachineAEtatsClient, IMachineAEtatsClientNorvel> {
 public:
  // `informations`: the shared values; `login` may be null (update client).
  TMachineAEtatsClientNorvel(Intf<IInformationsMachineAEtats> informations, Intf<IGestionnaireLoginClient> login);

  void Demarrer(const Intf<IGestionClientDonnees>& gestionClientDonnees) override;
  void Suspendre() override { SuspendreMachine(); }
  void Reprendre() override { ReprendreMachine(); }
  void Arreter() override { ArreterMachine(); }
  void ArreterMachine() override;
  bool RechercherServeurs() override;
  bool DemanderInfosProfilsServeurs() override;
  bool RechercherOuSeConnecter() override;
  void PasserEnRechercheDeServeurs() override { Empiler(TrouverEtat<TEtatEnRechercheDeServeurs>()); }
  bool SuspendreRechercheServeurs() override;
  void PasserEnRechercheSuspendue() override { Empiler(TrouverEtat<TEtatRechercheDeServeursSuspendue>()); }
  bool SeConnecter() override;
  void PasserConnecte() override { Empiler(TrouverEtat<TEtatConnecte>()); }
  bool SeDeconnecter() override;
  void PasserDeconnecte() override { Empiler(TrouverEtat<TEtatDeconnecte>()); }
  bool SeLoguer(TypeStatutConnexion statut, bool option) override;
  void PasserLogue() override { Empiler(TrouverEtat<TEtatLogue>()); }
  bool SeDeloguer() override;
  void PasserDelogue() override { Empiler(TrouverEtat<TEtatDelogue>()); }
  void PasserBaseChargee() override { Empiler(TrouverEtat<TEtatBaseChargee>()); }
  bool EstBaseChargee() override { return dynamic_cast<TEtatBaseChargee*>(EtatCourant()) != nullptr; }
  bool QuestionReservee() override { return false; }
  bool Activer() override;
  void PasserActive() override { Empiler(TrouverEtat<TEtatActive>()); }
  bool Desactiver() override;
  void PasserDesactive() override { Empiler(TrouverEtat<TEtatDesactive>()); }

  // False while the data client waits for the answer to an order.
  bool PeutTransiter() override;
  const Intf<IInformationsMachineAEtats>& Informations() const { return FInformations; }

 protected:
  virtual bool ConnexionDirecte() { return false; }
  virtual void FaireRechercherServeurs() {}
  virtual void FaireSuspendreRechercheServeurs() {}
  virtual void FaireSeConnecter();
  virtual void FaireSeDeconnecter();
  virtual void FaireSeLoguer(TypeStatutConnexion statut, bool option);
  virtual void FaireSeDeloguer() {}
  virtual void FaireActiver() {}
  virtual void FaireDesactiver() {}
  TEtatConnexionClientNorvel* EtatNorvel() const { return dynamic_cast<TEtatConnexionClientNorvel*>(EtatCourant()); }
  TNvClientDonnees* Client() const { return FGestionClientDonnees ? FGestionClientDonnees->GetClient() : nullptr; }

  Intf<IGestionClientDonnees> FGestionClientDonnees;
  Intf<IInformationsMachineAEtats> FInformations;
  Intf<IGestionnaireLoginClient> FLogin;
};

// The update client's machine: its four states; started on the first. The
// data client's events queue the next states: a server announcement accepted
// queues Connecte, the loss of the link Deconnecte.
class TMachineAEtatsClientPourMaj : public TMachineAEtatsClientNorvel {
 public:
  explicit TMachineAEtatsClientPourMaj(Intf<IInformationsMachineAEtats> informations)
      : TMachineAEtatsClientNorvel(std::move(informations), nullptr) {}
  ~TMachineAEtatsClientPourMaj() override;
  void Demarrer(const Intf<IGestionClientDonnees>& gestionClientDonnees) override;
  void ArreterMachine() override;

 protected:
  void CreerEtats() override;
  // A link that cannot even start (no address or port memorised, a port
  // that is not one) fails at once: traced as a network error (EINVAL) in
  // "TracesMaJ", and Deconnecte is queued so that the program ends.
  void FaireSeConnecter() override;

 private:
  void SurHostServeur(TypeDefinitionProtocole protocole, const TEnvoiHostServeur& host, int32_t identConnexion);
  void SurActivationTcp(bool actif);
  void Desabonner();
  TGestionnaireInvocateursMultiples* FAbonne = nullptr;
};

}  // namespace kc
