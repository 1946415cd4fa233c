/*
 * Drives a client's connection through queued states. The idle service calls Executer, which
 * enters the state at the front of the queue or, when none can be entered, polls the current one.
 * A request such as SeConnecter asks the current state for permission and then calls its Faire
 * method, which acts on the data client. The update client runs through this on its own: its first
 * state connects, a server announcement over TCP queues the connected state, that state
 * disconnects, and the loss of the link queues the last state, which ends the main loop.
 */
#include "clientserver/session/MachineAEtatsClient.h"

#include <cerrno>
#include <filesystem>

#include "clientserver/transport/CommunicationIp.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/NiveauxTraces.h"
#include "core/text/Format.h"
#include "platform/BouclePrincipale.h"
#include "platform/Chemins.h"

namespace kc {

namespace {

// The executable's name without its extension prefixes the trace file, so "Client.exe" gives
// "Client.MachineAEtats.Traces". An empty path falls back to "ServiceWeb".
std::string FichierTraceMachine() {
  std::filesystem::path executable(platform::CheminExecutable());
  const std::string nom = executable.empty() ? std::string("ServiceWeb") : executable.stem().string();
  return CheminFichierTraceDebug(nom + ".MachineAEtats.Traces");
}

// A null state gives an empty name: the first transition after a start is traced this way, since
// there is no state to leave.
std::string Nom(const TEtatConnexionClient* etat) { return etat ? etat->NomClasse() : ""; }

}  // namespace

// ---- the update client's states

bool TEtatClientPourMaJRechercheDeServeursSuspendue::SurIdle() {
  // Without shared values the trace shows an empty address and port instead of dereferencing null.
  const Intf<IInformationsMachineAEtats>& infos = FMachine->Informations();
  TTraceSimple::FormatterEtTracer(kNomTraceMaJ, "Tentative de connexion au Serveur : %s:%s",
                                  {infos ? infos->GetAdresse() : std::string(), infos ? infos->GetPort() : std::string()},
                                  1);
  FMachine->SeConnecter();
  return false;
}

// Queues no state itself. The disconnected state follows when the data client reports the TCP link
// inactive to SurActivationTcp.
bool TEtatClientPourMaJConnecte::SurIdle() {
  FMachine->SeDeconnecter();
  return false;
}

bool TEtatClientPourMaJDeconnecte::SurIdle() {
  platform::TBouclePrincipale::Instance().DemanderFin();
  return true;
}

// ---- the idle service

bool outils::TServiceIdleClient::ExecuterService() { return FMachine->Executer(); }

// ---- the generic machine

TMachineAEtatsClient::TMachineAEtatsClient() : TObjetInterfacable(true) {
  // An empty path leaves FTrace null, and Tracer then ignores its lines.
  const std::string fichier = FichierTraceMachine();
  if (!fichier.empty()) {
    FTrace = std::make_unique<TTraceSimple>(kNomTraceMachineAEtats, fichier, false, 1, false);
    FTrace->Activer(LireNiveauTrace("EtatsClient"));
  }
  Tracer("Traces des changements d'état :");
  // The service holds a bare pointer to this machine, hence its removal in the destructor. It may
  // run before the states exist: Executer returns at once while FDemarree is false.
  FServiceIdle = Intf<IServiceNorvel>(static_cast<IServiceNorvel*>(Nouveau<outils::TServiceIdleClient>(this)));
  TServicesApplication::Ajouter(FServiceIdle, dsiIdle, psiIndifferent, true);
}

TMachineAEtatsClient::~TMachineAEtatsClient() {
  // The service goes first so that no idle step reaches a machine being destroyed. The queue is
  // cleared before FEtats because its entries point to states that FEtats owns.
  TServicesApplication::Enlever(FServiceIdle);
  FFile.clear();
  FEtats.clear();
  // Freed already when the process-wide list of traces was (end of program).
  if (FTrace && !TTraceSimple::Inscrite(FTrace.get())) (void)FTrace.release();
}

// CreerEtats is pure virtual here, so the constructor cannot call it; by now the derived object is
// complete. FEtatsCrees stops DemarrerSur from creating the states a second time.
void TMachineAEtatsClient::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  CreerEtats();
  FEtatsCrees = true;
}

void TMachineAEtatsClient::Tracer(const std::string& ligne) {
  if (FTrace) FTrace->Tracer(ligne, 1);
}

// The state is queued, not entered: the first Executer that can make a transition enters it.
// FEtatCourant is reset so that the state left by an earlier run does not get a second SurDepart.
void TMachineAEtatsClient::DemarrerSur(TEtatConnexionClient* etat) {
  if (FDemarree) throw Exception(kMsgMachineDejaEnMarche);
  if (!FEtatsCrees) {
    CreerEtats();
    FEtatsCrees = true;
  }
  FEtatCourant = nullptr;
  Empiler(etat);
  FDemarree = true;
  FEnPause = false;
  Tracer(Format("Démarrage de la machine à états sur l'état \"%s\"", {Nom(etat)}));
}

// The pause blocks transitions and polling but not Empiler, so states queued meanwhile wait for
// ReprendreMachine.
void TMachineAEtatsClient::SuspendreMachine() {
  if (!FDemarree) throw Exception(kMsgMachineNonDemarree);
  FEnPause = true;
}

void TMachineAEtatsClient::ReprendreMachine() {
  if (!FDemarree) throw Exception(kMsgMachineNonDemarree);
  FEnPause = false;
}

// FDemarree is cleared before SurDepart, so a state that stops the machine again from there
// returns at once. The null argument tells the state that no other follows. FEtatCourant is kept,
// and EtatCourant still gives the last state after the stop.
void TMachineAEtatsClient::ArreterMachine() {
  if (!FDemarree) return;
  FDemarree = false;
  // As in a transition, a state's exception does not stop the machine.
  if (FEtatCourant) {
    try {
      FEtatCourant->SurDepart(nullptr);
    } catch (const std::exception&) {
    }
  }
}

// The comparison is with the last entry alone. With [A, B], adding B changes nothing while adding
// A gives [A, B, A]. The current state is not compared, so it can be queued and entered again. A
// null state, as TrouverEtat returns for a class not in the list, is ignored.
void TMachineAEtatsClient::Empiler(TEtatConnexionClient* etat) {
  if (!etat || (!FFile.empty() && FFile.back() == etat)) return;
  FFile.push_back(etat);
  std::string pile = "[";
  for (size_t i = 0; i < FFile.size(); ++i) {
    if (i) pile += ", ";
    pile += Nom(FFile[i]);
  }
  pile += "]";
  Tracer(Format("Ajout d'un nouvel état (%s). Pile : %s", {Nom(etat), pile}));
}

// Enters one state per call. The queue and FEtatCourant are updated before the two handlers run,
// so a handler sees the new current state and can queue further ones. A standard exception from
// either handler is swallowed and the transition stands.
bool TMachineAEtatsClient::Transiter() {
  if (!FDemarree || FEnPause || FFile.empty() || !PeutTransiter()) return false;
  TEtatConnexionClient* nouvel = FFile.front();
  FFile.erase(FFile.begin());
  TEtatConnexionClient* ancien = FEtatCourant;
  FEtatCourant = nouvel;
  if (ancien) {
    try {
      ancien->SurDepart(nouvel);
    } catch (const std::exception&) {
    }
  }
  Tracer(Format("Transition de l'état \"%s\" à l'état \"%s\"", {Nom(ancien), Nom(nouvel)}));
  try {
    nouvel->SurArrivee(ancien);
  } catch (const std::exception&) {
  }
  return true;
}

// The result is the reverse of Transiter's: false asks for another round. With A current and [B,
// C] queued, the first call enters B, the second enters C and the third polls C, if nothing else
// is queued or held back. When PeutTransiter refuses, the current state is polled although the
// queue is not empty.
bool TMachineAEtatsClient::Executer() {
  if (!FDemarree || FEnPause) return true;
  if (Transiter()) return false;
  return FEtatCourant ? FEtatCourant->SurIdle() : true;
}

// ---- the machine bound to the data client

TMachineAEtatsClientNorvel::TMachineAEtatsClientNorvel(Intf<IInformationsMachineAEtats> informations,
                                                       Intf<IGestionnaireLoginClient> login)
    : FInformations(std::move(informations)), FLogin(std::move(login)) {}

void TMachineAEtatsClientNorvel::Demarrer(const Intf<IGestionClientDonnees>& gestionClientDonnees) {
  FGestionClientDonnees = gestionClientDonnees;
  // TrouverEtat matches by dynamic_cast, so a derived state such as the update client's is found
  // through this base class.
  DemarrerSur(TrouverEtat<TEtatRechercheDeServeursSuspendue>());
}

// The data client is let go before the base class calls SurDepart, so a request made from that
// handler finds Client() null.
void TMachineAEtatsClientNorvel::ArreterMachine() {
  FGestionClientDonnees = nullptr;
  TMachineAEtatsClient::ArreterMachine();
}

// Without a data client there is no answer to wait for, and transitions are allowed.
bool TMachineAEtatsClientNorvel::PeutTransiter() {
  TNvClientDonnees* client = Client();
  return !client || client->NombreOrdresEnAttente() == 0;
}

// Checks no permission itself; RechercherOuSeConnecter does so beforehand. Both links are taken
// down, then UDP alone is activated, and the search state is queued only if that succeeded.
bool TMachineAEtatsClientNorvel::RechercherServeurs() {
  TNvClientDonnees* client = Client();
  if (!client) return false;
  TypeContexteDesactivation d;
  d.Init({UDP, TCP}, MDA_Silencieux, true);
  client->Desactiver(d, true);
  TypeContexteActivation a;
  a.Init({UDP}, false, false);
  const bool active = client->Activer(a, false);
  if (active) PasserEnRechercheDeServeurs();
  return active;
}

bool TMachineAEtatsClientNorvel::DemanderInfosProfilsServeurs() {
  TNvClientDonnees* client = Client();
  return client && client->ClientTcp() && client->ClientTcp()->DemanderInfosProfilsServeurs();
}

bool TMachineAEtatsClientNorvel::RechercherOuSeConnecter() {
  if (ConnexionDirecte()) return SeConnecter();
  TEtatConnexionClientNorvel* etat = EtatNorvel();
  return etat && etat->OnPeutRechercherServeurs() && RechercherServeurs();
}

bool TMachineAEtatsClientNorvel::SuspendreRechercheServeurs() {
  TEtatConnexionClientNorvel* etat = EtatNorvel();
  if (!etat || !etat->OnPeutSuspendreRechercheServeurs()) return false;
  FaireSuspendreRechercheServeurs();
  return true;
}

// True means that the current state allowed the request and it was passed on, not that the link is
// up. While connecting, TEtatEnCoursDeConnexion refuses, so a second request returns false. The
// requests below follow the same pattern.
bool TMachineAEtatsClientNorvel::SeConnecter() {
  TEtatConnexionClientNorvel* etat = EtatNorvel();
  if (!etat || !etat->OnPeutSeConnecter()) return false;
  FaireSeConnecter();
  return true;
}

bool TMachineAEtatsClientNorvel::SeDeconnecter() {
  TEtatConnexionClientNorvel* etat = EtatNorvel();
  if (!etat || !etat->OnPeutSeDeconnecter()) return false;
  FaireSeDeconnecter();
  return true;
}

bool TMachineAEtatsClientNorvel::SeLoguer(TypeStatutConnexion statut, bool option) {
  TEtatConnexionClientNorvel* etat = EtatNorvel();
  if (!etat || !etat->OnPeutSeLoguer()) return false;
  FaireSeLoguer(statut, option);
  return true;
}

bool TMachineAEtatsClientNorvel::SeDeloguer() {
  TEtatConnexionClientNorvel* etat = EtatNorvel();
  if (!etat || !etat->OnPeutSeDeloguer()) return false;
  FaireSeDeloguer();
  return true;
}

bool TMachineAEtatsClientNorvel::Activer() {
  TEtatConnexionClientNorvel* etat = EtatNorvel();
  if (!etat || !etat->OnPeutActiver()) return false;
  FaireActiver();
  return true;
}

bool TMachineAEtatsClientNorvel::Desactiver() {
  TEtatConnexionClientNorvel* etat = EtatNorvel();
  if (!etat || !etat->OnPeutDesactiver()) return false;
  FaireDesactiver();
  return true;
}

void TMachineAEtatsClientNorvel::FaireSeConnecter() {
  // Queued before the link is started, so that a state queued by an event during ConnecterTcp
  // comes after it.
  Empiler(TrouverEtat<TEtatEnCoursDeConnexion>());
  TNvClientDonnees* client = Client();
  if (!client || !FInformations) return;
  const TypeVersion version = FInformations->GetVersion();
  if (!version.Numeros.empty()) client->SetVersionApplication(version);
  client->ConnecterTcp(FInformations->GetAdresse(), FInformations->GetPort());
}

void TMachineAEtatsClientNorvel::FaireSeDeconnecter() {
  TNvClientDonnees* client = Client();
  if (!client) return;
  TypeContexteDesactivation d;
  d.Init({UDP, TCP}, MDA_Aucun, true);
  client->Desactiver(d, false);
}

// Without a login manager, as in the update client, nothing is sent, though SeLoguer still returns
// true if the state allowed it.
void TMachineAEtatsClientNorvel::FaireSeLoguer(TypeStatutConnexion statut, bool option) {
  if (!FLogin || !FInformations) return;
  FLogin->SeLoguer(FInformations->GetLogin(), FInformations->GetMotDePasse(), FInformations->GetLoginEtendu(),
                   FInformations->GetMotDePasseEtendu(), FInformations->GetModeDeLogin(), statut, option);
}

// ---- the update client's machine

TMachineAEtatsClientPourMaj::~TMachineAEtatsClientPourMaj() { Desabonner(); }

void TMachineAEtatsClientPourMaj::FaireSeConnecter() {
  TMachineAEtatsClientNorvel::FaireSeConnecter();
  TNvClientDonnees* client = Client();
  // A link still inactive straight after the call has failed. The queue then holds the connecting
  // state followed by the disconnected one; if an event already queued the latter, Empiler drops
  // the repeat.
  if (!client || client->TcpActif()) return;
  TTraceSimple::FormatterEtTracer(kNomTraceMaJ, "Échec de la connexion au Serveur (Erreur réseau #%d)", {EINVAL}, 1);
  PasserDeconnecte();
}

// Passer calls for states not created here, such as PasserLogue, find null and queue nothing.
void TMachineAEtatsClientPourMaj::CreerEtats() {
  AjouterEtat<TEtatClientPourMaJRechercheDeServeursSuspendue>(this);
  AjouterEtat<TEtatClientPourMaJEnCoursDeConnexion>(this);
  AjouterEtat<TEtatClientPourMaJConnecte>(this);
  AjouterEtat<TEtatClientPourMaJDeconnecte>(this);
}

void TMachineAEtatsClientPourMaj::Demarrer(const Intf<IGestionClientDonnees>& gestionClientDonnees) {
  // The base class comes first because Client() needs the reference it stores. Desabonner then
  // drops any earlier subscription, so the handlers are not added twice.
  TMachineAEtatsClientNorvel::Demarrer(gestionClientDonnees);
  Desabonner();
  TNvClientDonnees* client = Client();
  if (!client) return;
  FAbonne = client->GetGestionnaireInvocateurs();
  FAbonne->GetInvocateurDe<TEvenementReceptionHostServeur>()->Ajouter(
      {this, &TMachineAEtatsClientPourMaj::SurHostServeur});
  FAbonne->GetInvocateurDe<TEvenementChangementActivationTcp>()->Ajouter(
      {this, &TMachineAEtatsClientPourMaj::SurActivationTcp});
}

void TMachineAEtatsClientPourMaj::ArreterMachine() {
  // FAbonne is a bare pointer obtained from the data client, so it is used before the base class
  // releases its reference to that client.
  Desabonner();
  TMachineAEtatsClientNorvel::ArreterMachine();
}

// Can be called repeatedly, since FAbonne is null once unsubscribed. The object and method pairs
// must match those added in Demarrer.
void TMachineAEtatsClientPourMaj::Desabonner() {
  if (!FAbonne) return;
  FAbonne->GetInvocateurDe<TEvenementReceptionHostServeur>()->Retirer(
      {this, &TMachineAEtatsClientPourMaj::SurHostServeur});
  FAbonne->GetInvocateurDe<TEvenementChangementActivationTcp>()->Retirer(
      {this, &TMachineAEtatsClientPourMaj::SurActivationTcp});
  FAbonne = nullptr;
}

void TMachineAEtatsClientPourMaj::SurHostServeur(TypeDefinitionProtocole protocole, const TEnvoiHostServeur&,
                                                 int32_t) {
  // Announcements received over another protocol, such as UDP, do not count as a connection.
  if (protocole == TCP) PasserConnecte();
}

void TMachineAEtatsClientPourMaj::SurActivationTcp(bool actif) {
  // An active link queues nothing: the connected state waits for the server's announcement.
  if (!actif) PasserDeconnecte();
}

}  // namespace kc
