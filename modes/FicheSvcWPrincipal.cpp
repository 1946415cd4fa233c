/*
 * Drives the web service's HTTP server from the administrator's commands and the state machine's
 * requests, and links the client to a data server. A start reads the context's planning in the
 * users base, copies its publication settings to the server, then activates it; the server answers
 * through its callback, which updates the captions and the automatic publication. The service
 * commands install or remove Windows services and then refresh the menu states. The SupClients
 * routines turn a GUID or a number into a data server record, set the client's address and ask the
 * state machine for its next state. Registered collaborators are looked up at each call and tested
 * for null.
 */
#include "modes/FicheSvcWPrincipal.h"

#include "app/MessagesSimples.h"
#include "app/ParametresServiceNT.h"
#include "app/ServiceControlManager.h"
#include "app/ServiceNTNorvel.h"
#include "app/langue/ChainesRessources.h"
#include "modes/ApplicationKC.h"
#include "modes/ParametresServiceWeb.h"
#include "app/parametres/ParametresConnexion.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/session/GestionIdleClient.h"
#include "clientserver/session/InformationsMachineAEtats.h"
#include "clientserver/session/MachineEtatClients.h"
#include "clientserver/session/ParametresConnexionServiceNT.h"
#include "clientserver/session/VerrouillageAdmin.h"
#include "modes/Recensement.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "netbase/GestionBaseUtilisateurs.h"
#include "netbase/ListeNetBases.h"
#include "platform/Environnement.h"
#include "webservice/KcSvcW_soap.h"
#include "webservice/operations/SvcWAdmin.h"

namespace kc {

namespace {

// The texts of the mode.
constexpr const char* kAccesImpossible = "Accès impossible !";
constexpr const char* kArreter = "Arrêter le Service web";
constexpr const char* kArreterPublication = "Il faut arrêter la publication de la base et fermer le planning en cours pour pouvoir choisir un autre planning.";
constexpr const char* kAutorisationsInsuffisantes = "Vous n'avez pas les autorisations suffisantes pour activer cette commande.";
constexpr const char* kChoixAutrePlanning = "Choix d'un autre planning !";
constexpr const char* kConfirmerFermeture = "Pour choisir un autre planning vous devez fermer le planning auquel vous êtes actuellement connecté. Confirmez-vous cette fermeture ?";
constexpr const char* kConnexionImpossible = "Connexion au planning impossible";
constexpr const char* kCreationServiceImpossible = "Création du service Windows impossible";
constexpr const char* kDejaPublie = "Ce planning est déjà publié !";
constexpr const char* kDemarrageImpossible = "Démarrage du Service web impossible";
constexpr const char* kDemarrer = "Démarrer le Service web";
constexpr const char* kDroitsInsuffisants = "Vos droits sont insuffisants.";
constexpr const char* kNecessiteConnexion = "Cette commande nécessite que Service Web KALEIDOCHRONE soit connecté à un Planning.";
constexpr const char* kNecessitePasService_S = "Cette commande nécessite que %0:s ne soit pas démarré en tant que service Windows. Lancez %0:s à partir du menu Démarrer > Programmes > ... et réactivez la commande.";
constexpr const char* kPlanningPasEnService = "Ce planning n'est pas en service.\r\nVoulez-vous réessayer ?";
constexpr const char* kPublicationIntrouvable = "La publication associée est introuvable.";
constexpr const char* kServeurIntrouvable = "Ce Serveur est introuvable.";
constexpr const char* kServiceNTDeclare = "Un service NT est déclaré pour ce Serveur. Démarrer le Service NT !";
constexpr const char* kSuppressionServicesImpossible = "Suppression de services Windows impossible";

using modes::Extension;

// Gives null without a registered manager, so callers have a single pointer to test whether the
// manager or its base is what lacks.
TBaseXiUTI* BaseUtilisateurs() {
  Intf<IGestionBaseUtilisateurs> gestion = Extension<IGestionBaseUtilisateurs>();
  return gestion ? gestion->GetBaseXiUTI() : nullptr;
}

// The published planning of that GUID; false when the users base has none.
bool LirePlanningPublie(const std::string& guid, uint32_t& numero, TypeServeurSecondaire& record) {
  TBaseXiUTI* base = BaseUtilisateurs();
  TXiServeurSecondaire* plannings = base ? base->XiServeurSecondaire() : nullptr;
  // Number 0 means not found, and an empty GUID gives 0 without a search.
  numero = plannings && !guid.empty() ? plannings->ChercherNumeroParGUID(guid) : 0;
  // A nonzero number implies that plannings is not null, so the read needs no test of its own.
  // When the read fails, numero keeps the number found although the result is false.
  return numero && plannings->LireArticle(numero, record);
}

// Without an execution context the name is empty, which LirePlanningPublie treats as not found; a
// start then ends with the message about the missing publication.
std::string PlanningDuContexte() {
  Intf<IContexteExecution> contexte = Extension<IContexteExecution>();
  return contexte ? contexte->GetNom() : std::string();
}

TNvClientDonnees* ClientDonnees() {
  Intf<IGestionClientDonnees> module = Extension<IGestionClientDonnees>();
  return module ? module->GetClient() : nullptr;
}

TNvClient* ClientControleur() {
  Intf<IGestionClientLicences> module = Extension<IGestionClientLicences>();
  return module ? module->GetClient() : nullptr;
}

// A null client is accepted and nothing happens, so callers pass the result of ClientDonnees or
// ClientControleur untested.
void Desactiver(TNvClient* client, TypeEnsembleProtocoles protocoles, bool verifier) {
  if (!client) return;
  TypeContexteDesactivation contexte;
  contexte.Init(protocoles, MDA_Aucun, verifier);
  client->Desactiver(contexte, false);
}

bool DonneesActives() {
  TNvClientDonnees* client = ClientDonnees();
  return client && client->TcpActif();
}

// The planning's service identifier, empty without service parameters.
std::string IdentifiantService() {
  Intf<IParametresServicesNT> parametres = Extension<IParametresServicesNT>();
  return parametres ? parametres->Identifiant() : std::string();
}

// An empty identifier counts as not installed and the service manager is not asked, so a program
// without service parameters is not stopped by this test in DemarrerServiceWeb.
bool ServiceInstalle() {
  const std::string identifiant = IdentifiantService();
  return !identifiant.empty() && TServiceControlManager::ServiceNTEstInstalle(identifiant);
}

// The application object may raise; the name then comes from the resource strings, so a refusal
// message can still be composed.
std::string NomCommercialApplication() {
  try {
    return TApplicationCommuneNorvel::GetApplicationCommuneNorvel().NomCommercial();
  } catch (const std::exception&) {
    return rs::ModeLanceur_RS_NomCommercial();
  }
}

// The removal of services is refused (with its message) while this program
// runs as a service.
bool RefuserSousService() {
  if (!TSingletonServiceNTNorvel::EstLance()) return false;
  // The text uses %0:s twice, and both places are filled by the one argument given here.
  MessageInformation(Format(kNecessitePasService_S, {NomCommercialApplication()}),
                     kSuppressionServicesImpossible);
  return true;
}

}  // namespace

// --- the client window without a screen ------------------------------------------

void TEcranClientSansFenetre::AfficherFenetres(uint8_t fenetreClient, uint8_t identification, uint8_t loginServeur) {
  // Each number is written in decimal and the three are joined in argument order: 1, 0 and 2 are
  // recorded as "102".
  Basculer(std::to_string(fenetreClient) + std::to_string(identification) + std::to_string(loginServeur));
}

// --- the controller of the web service ---------------------------------------------

// The HTTP server's callback: the main window without a counted reference
// (the window owns the server).
class TFicheSvcWPrincipal::TRappel : public TImplemente<TObjetInterfacable, ICallbackServeurHttpSvcW> {
 public:
  // False here, where the window passes true: the callback is not freed by its last reference, so
  // the server can hold an interface on it while FRappel remains its owner. FFiche is a plain
  // pointer, which is why the server must be gone before the window is.
  explicit TRappel(TFicheSvcWPrincipal* fiche) : TImplemente(false), FFiche(fiche) {}
  void ServiceWebDemarre() override { FFiche->SurDemarrage(); }
  void ServiceWebArrete() override { FFiche->SurArret(); }

 private:
  TFicheSvcWPrincipal* FFiche;
};

TFicheSvcWPrincipal::TFicheSvcWPrincipal(Intf<TEcranClientSansFenetre> ecran)
    : TImplemente(true), FEcran(std::move(ecran)), FRappel(Nouveau<TRappel>(this)) {
  // The server receives a reference to FRappel, so it is created after the initializer list has
  // built the callback.
  FServeur.reset(Nouveau<TServeurHttpSvcW>(Intf<ICallbackServeurHttpSvcW>(FRappel.get())));
  // Reads are served on every core the process may use (its affinity and its
  // control groups' quota); changes still run on the main thread.
  FServeur->SetFilsRequetes(platform::ProcesseursUtilisables());
  // The caption names what the command will do next, not the current state: a stopped server shows
  // the start text.
  if (FEcran) FEcran->LibelleDemarrerArreter = kDemarrer;
}

TFicheSvcWPrincipal::~TFicheSvcWPrincipal() {
  if (FServeur && FServeur->EstActif()) {
    try {
      // The stop happens in the destructor's body, while FEcran and FRappel still exist for any
      // callback it causes. An exception leaving a destructor would end the program, hence the
      // catch around it.
      FServeur->SetActif(false);
    } catch (const std::exception&) {
      // The window goes: the listener is dropped with the server.
    }
  }
  // Released explicitly before the members are destroyed, so the server never outlives the
  // callback it refers to, whatever the declaration order becomes.
  FServeur.reset();
}

bool TFicheSvcWPrincipal::EstDemarre() const { return FServeur && FServeur->EstActif(); }

void TFicheSvcWPrincipal::SurDemarrage() {
  if (FEcran) {
    FEcran->Rafraichir();
    FEcran->LibelleDemarrerArreter = kArreter;
  }
  // Outside the test on FEcran: the automatic publication must be recorded even when there is no
  // client window.
  SurServeurDemarre();
}

// May run twice for one stop, from the server's callback and from ArreterServiceWeb. The second
// run sets the same caption again and only adds one to the refresh count.
void TFicheSvcWPrincipal::SurArret() {
  if (!FEcran) return;
  FEcran->Rafraichir();
  FEcran->LibelleDemarrerArreter = kDemarrer;
}

// Only a start flagged as the administrator's turns automatic publication on. A direct call of
// DemarrerServiceWeb does not raise the flag itself, so it does not by itself alter the saved
// choice.
void TFicheSvcWPrincipal::SurServeurDemarre() {
  if (!FDemarreParAdministrateur) return;
  if (Intf<IGestionParametresServiceWeb> p = Extension<IGestionParametresServiceWeb>()) p->SetPublicationAutomatique(true);
}

// One command for both directions, chosen by the server's actual state. Authentication comes
// first, so a refusal changes neither the server nor the settings.
void TFicheSvcWPrincipal::DemarrerArreter() {
  if (!AuthentifierAdministrateur()) return;
  Intf<IMachineEtatClients> machine = Extension<IMachineEtatClients>();
  if (EstDemarre()) {
    ArreterServiceWeb();
    if (machine) {
      // The stop also clears the planning and the automatic login in the state machine.
      machine->SetPlanning("");
      machine->SetLoginAutomatique(false);
    }
    // Choosing a planning is enabled again only once the server is stopped, in line with
    // ChoisirPlanning, which refuses while it runs.
    if (FEcran) FEcran->ChoixPlanningActif = true;
    if (Intf<IGestionParametresServiceWeb> p = Extension<IGestionParametresServiceWeb>())
      p->SetPublicationAutomatique(false);
    FDemarreParAdministrateur = false;
  } else {
    // Must be set before the start: SurServeurDemarre reads it when the server reports that it is
    // running, and with the flag still false the automatic publication would not be saved.
    FDemarreParAdministrateur = true;
    DemarrerServiceWeb();
    if (machine) machine->SetLoginAutomatique(true);
    if (FEcran) FEcran->ChoixPlanningActif = false;
  }
}

void TFicheSvcWPrincipal::DemarrerServiceWeb() {
  // When the planning's service is installed, publishing is left to it: a program not running as a
  // service is refused here, while one that is goes on.
  if (ServiceInstalle() && !TSingletonServiceNTNorvel::EstLance()) {
    MessageErreur(kServiceNTDeclare);
    return;
  }
  if (!PeutUtiliserServiceWeb()) {
    MessageErreur(kAutorisationsInsuffisantes);
    return;
  }
  try {
    // Done at each start and ahead of SetActif, so the interfaces and factories are in place
    // before the first request can arrive.
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    uint32_t numero = 0;
    TypeServeurSecondaire planning;
    // The exception is caught at the end of this same method, so a missing publication is reported
    // like any other failed start and the server is not activated.
    if (!LirePlanningPublie(PlanningDuContexte(), numero, planning))
      throw Exception(kPublicationIntrouvable);
    const TypeParametresPublication& publication = planning.ParametresPublication;
    FServeur->SetUrl(TXiServeurDonnees::GetUrlEcoute(publication));
    FServeur->SetUrlPublique(TXiServeurDonnees::GetAdressePublique(publication));
    // Without a settings manager these three options keep the values the server already has.
    if (Intf<IGestionParametresServiceWeb> p = Extension<IGestionParametresServiceWeb>()) {
      FServeur->SetDiffererErreur401(p->GetDiffererErreur401());
      FServeur->SetAppliquerTailleLimite(p->GetAppliquerTailleLimite());
      FServeur->SetTailleLimite(p->GetTailleLimite());
    }
    // Last step on purpose: the addresses and limits above must be set before the server listens.
    FServeur->SetActif(true);
  } catch (const Exception& e) {
    MessageInformation(e.Message(), kDemarrageImpossible);
  }
}

// Calls SurArret directly, so the caption is right even if no callback comes. There is no catch
// here: a failing stop reaches the caller, and the caption then stays unchanged.
void TFicheSvcWPrincipal::ArreterServiceWeb() {
  FDemarreParAdministrateur = false;
  FServeur->SetActif(false);
  SurArret();
}

void TFicheSvcWPrincipal::CreerServiceWindows() {
  if (!DonneesActives()) {
    MessageInformation(kNecessiteConnexion,
                       kCreationServiceImpossible);
    return;
  }
  if (!PeutUtiliserServiceWeb()) {
    MessageErreur(kAutorisationsInsuffisantes);
    return;
  }
  Intf<IInformationsMachineAEtats> informations = Extension<IInformationsMachineAEtats>();
  // The session's login and password go into the service's connection parameters before the
  // installation. If either interface is unregistered, the copy is skipped and the installation
  // still goes on.
  if (Intf<IParametresConnexionServiceNTClient> connexion = Extension<IParametresConnexionServiceNTClient>();
      connexion && informations) {
    connexion->SetLogin(informations->GetLogin());
    connexion->SetMotDePasse(informations->GetMotDePasse());
  }
  if (Intf<IParametresServicesNT> p = Extension<IParametresServicesNT>()) {
    TServiceControlManager::InstallerServiceNT(p->Identifiant(), p->Titre(), p->Description(), p->Executable(),
                                               p->LigneDeCommande(), p->Groupe(), p->Dependances());
  }
  ActualiserMenusServices();
}

void TFicheSvcWPrincipal::SupprimerServiceWindows() {
  if (RefuserSousService()) return;
  const std::string identifiant = IdentifiantService();
  if (!identifiant.empty()) TServiceControlManager::DesinstallerServiceNT(identifiant);
  ActualiserMenusServices();
}

void TFicheSvcWPrincipal::SupprimerServicesWindowsKC() {
  if (RefuserSousService()) return;
  // The configuration tool's page of services is graphical: the product's
  // services are removed here, with their report shown.
  std::string message;
  TServiceControlManager::DesinstallerServicesNorvel("KC", message);
  if (!message.empty()) MessageInformation(message, "");
  ActualiserMenusServices();
}

// Creating and removing the planning's service exclude each other, and both need a current data
// server. With a current server and the service installed, creation is off and removal on; without
// a current server both are off. The group removal depends only on whether such a service exists.
void TFicheSvcWPrincipal::ActualiserMenusServices() {
  if (!FEcran) return;
  const bool existe = ServiceInstalle();
  const bool courant = GetIdentServeurDonneesCourant() != 0;
  FEcran->CreationServiceActive = courant && !existe;
  FEcran->SuppressionServiceActive = courant && existe;
  FEcran->SuppressionServicesActive = TServiceControlManager::IlExisteUnServiceNorvel("KC", "");
}

// Accepts only a connected user whose number is not 0 and whose login equals the state machine's
// login. A locked administration returns false silently; the other refusals show the message.
bool TFicheSvcWPrincipal::AuthentifierAdministrateur() {
  Intf<IVerrouillageAdministrationAuthentification> verrou = Extension<IVerrouillageAdministrationAuthentification>();
  // No password dialog without a screen: a locked administration refuses.
  if (verrou && verrou->EstVerrouille()) return false;
  Intf<IUtilisateurConnecte> utilisateur = Extension<IUtilisateurConnecte>();
  Intf<IInformationsMachineAEtats> informations = Extension<IInformationsMachineAEtats>();
  if (utilisateur && informations && utilisateur->GetNumeroUtilisateur() != 0) {
    TypeLoginChiffre login;
    utilisateur->GetLogin(login);
    try {
      if (login.MemeValeurQueEnClair(informations->GetLogin().GetValeurEnClair())) return true;
    } catch (const Exception&) {
      // A login that does not unscramble names nobody.
    }
  }
  MessageInformation(kDroitsInsuffisants, kAccesImpossible);
  return false;
}

void TFicheSvcWPrincipal::DefinirIdentifiants(const TypeLoginChiffre& login, const TypeMotDePasseChiffre& motDePasse) {
  FServeur->DefinirIdentifiants(login, motDePasse);
}

void TFicheSvcWPrincipal::Connecter(const std::string& planning) { SupClients::ConnecterPublicationParGUID(planning); }

void TFicheSvcWPrincipal::RafraichirEtat() {
  if (FEcran) FEcran->Rafraichir();
}

TFicheSvcWPrincipal* FicheSvcWPrincipal() {
  Intf<IFenetrePrincipaleServiceWeb> fiche = Extension<IFenetrePrincipaleServiceWeb>();
  // Also null when the registered window is of another class; a null pointer passes through the
  // cast unchanged.
  return dynamic_cast<TFicheSvcWPrincipal*>(fiche.get());
}

// --- the client's support routines -------------------------------------------------

namespace SupClients {

namespace {

// Runs `action` with the client's idle step switched off.
template <class F>
auto SansIdle(F action) {
  Intf<IGestionIdleClient> idle = Extension<IGestionIdleClient>();
  // Activer returns the previous state, which is what gets restored. Nested calls therefore work:
  // the inner one reads false and puts false back, and the outer one restores the original state.
  const bool actif = idle ? idle->Activer(false) : false;
  // Restoring in a destructor covers both a normal return and an exception raised by the action.
  struct Retablir {
    Intf<IGestionIdleClient> idle;
    bool actif;
    ~Retablir() {
      if (idle) idle->Activer(actif);
    }
  } retablir{idle, actif};
  return action();
}

// The current data server's number in the users base; 0 when none.
uint32_t NumeroServeurCourant() {
  // The lookup may raise; this turns that into 0, the value the callers compare with.
  try {
    return ServeurDonneesCourant();
  } catch (const std::exception&) {
    return 0;
  }
}

// Without a registered state machine the request is dropped.
void Demander(TypeEtatClient etat) {
  if (Intf<IMachineEtatClients> machine = Extension<IMachineEtatClients>()) machine->Demander(etat);
}

}  // namespace

// With no current identifier there is nothing to close. With a server number too, the base is
// closed, the planning and identifier are cleared, the link is cut, and the result tells whether
// the client is inactive.
bool FermerPlanningCourant() {
  const uint32_t ident = GetIdentServeurDonneesCourant();
  if (ident == 0) return true;
  TNvClientDonnees* client = ClientDonnees();
  if (NumeroServeurCourant() != 0) {
    FermerBaseAfficheeAvecConfirmation(true);
    if (Intf<IMachineEtatClients> machine = Extension<IMachineEtatClients>()) machine->SetPlanning("");
    SetIdentServeurDonneesCourant(0);
    if (client) {
      TypeContexteDesactivation contexte;
      contexte.Init(TypeEnsembleProtocoles{UDP, TCP}, MDA_Aucun, false);
      client->Desactiver(contexte, false);
    }
    return !client || !client->EstActif();
  }
  // An identifier without a server number: nothing is closed, and only the state of the TCP link
  // decides.
  return !client || !client->TcpActif();
}

void ConnecterServeurDonnees(uint32_t numero) {
  TBaseXiUTI* base = BaseUtilisateurs();
  TXiServeurDonnees* serveurs = base ? base->XiServeurDonnees() : nullptr;
  TypeServeurDonnees serveur;
  if (serveurs && serveurs->LireArticle(numero, serveur) && serveur.Etat == TypeEtatServeur::ES_EnService) {
    Desactiver(ClientControleur(), TypeEnsembleProtocoles{}, true);
    const TypeParametresPublication& p = serveur.ParametresPublication;
    // The listening address comes first, then the first local address, then an empty string. With
    // no listening address and two local ones, the first of the two is used.
    std::string adresse = !p.AdresseIPEcoute.empty()       ? p.AdresseIPEcoute
                          : !p.AdressesIPLocale.empty() ? p.AdressesIPLocale.front()
                                                        : std::string();
    if (TNvClientDonnees* client = ClientDonnees()) client->SetAdresseDistante(adresse);
    Intf<IMachineEtatServeurDonnees> identifiant;
    // The GUID must reach the state machine before the request below, so that it is known when the
    // selected-server state is handled.
    if (Intf<IMachineEtatClients> machine = Extension<IMachineEtatClients>(); machine && Supports(machine, identifiant))
      identifiant->SetIdentifiantServeurDonnees(serveur.GUID);
    Demander(EHC_ServeurSelectionne);
    return;
  }
  // Reached when the base is missing, the number cannot be read or the server is not in service.
  // The idle step stays off while the question is shown.
  const int reponse = SansIdle([] {
    return AfficherMessageAvecDelai(kPlanningPasEnService,
                                    kConnexionImpossible, 10000, kmConfirmation,
                                    kbOui | kbNon, 0, 0);
  });
  // Only an explicit no suspends the search; any other result leads to another try.
  Demander(reponse == mrNo ? EHC_SuspendreRechercheControleur : EHC_PretPourChargerProfil);
}

void ChoisirPlanning(uint32_t numero) {
  TFicheSvcWPrincipal* fiche = FicheSvcWPrincipal();
  if (fiche && fiche->EstDemarre()) {
    // Both branches refuse, since a running server holds its planning; only the message differs,
    // depending on whether the number asked for is the current one.
    if (numero == NumeroServeurCourant())
      MessageInformation(kDejaPublie, "");
    else
      MessageInformation(kArreterPublication, kChoixAutrePlanning);
    return;
  }
  if (GetIdentServeurDonneesCourant() != 0 &&
      MessageConfirmation(kConfirmerFermeture, "") != mrYes)
    return;
  try {
    Desactiver(ClientDonnees(), TypeEnsembleProtocoles{UDP, TCP}, false);
  } catch (const std::exception&) {
    // Choosing another planning goes on whatever the old link did.
  }
  ConnecterServeurDonnees(numero);
}

void ConnecterServeurParGUID(const std::string& guid) {
  TBaseXiUTI* base = BaseUtilisateurs();
  TXiServeurDonnees* serveurs = base ? base->XiServeurDonnees() : nullptr;
  uint32_t numero = 0;
  if (serveurs && !guid.empty()) {
    // The key record has only its GUID filled, the field this index is searched by.
    TypeServeurDonnees cle;
    cle.GUID = guid;
    numero = serveurs->FIndexGUID->ChercherNumero(cle);
  }
  // Number 0 stands for not found and leads to the message below; unlike
  // ConnecterPublicationParGUID, the program then carries on.
  if (numero) return ConnecterServeurDonnees(numero);
  AfficherMessageAvecDelai(kServeurIntrouvable, kConnexionImpossible,
                           10000, kmErreur, kbOk, 0, 0);
}

void ConnecterPublicationParGUID(const std::string& guid) {
  uint32_t numero = 0;
  TypeServeurSecondaire planning;
  // A published planning is only a step: the connection goes to the data server whose number its
  // record holds.
  if (LirePlanningPublie(guid, numero, planning)) return ConnecterServeurDonnees(planning.NumeroServeurDonnees);
  SansIdle([] {
    return AfficherMessageAvecDelai(kPublicationIntrouvable,
                                    kConnexionImpossible, 10000, kmErreur, kbOk, 0, 0);
  });
  // Comes after the message has returned, so the reason is shown before the program ends.
  TApplicationNorvelVcl::Terminer();
}

}  // namespace SupClients

}  // namespace kc
