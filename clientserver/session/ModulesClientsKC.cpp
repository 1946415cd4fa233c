/*
 * Owns and drives the client's two network links, one to the data server and one to the
 * controller. Both modules share a base that configures a link, subscribes to its error and
 * version events and turns them into messages, while each adds its own connection handlers. The
 * handlers mostly ask the state machine for a new state, clear the connected user and have windows
 * closed. Once logged in, the data module also downloads the base, reads it and announces it as
 * loaded. The other services are looked up at each use and may be absent, in which case that step
 * is skipped.
 */
#include "clientserver/session/ModulesClientsKC.h"

#include "app/InformationApplication.h"
#include "app/MessagesSimples.h"
#include "app/parametres/ParametresConnexion.h"
#include "app/parametres/ParametresReseau.h"
#include "app/TransfertFlux.h"
#include "core/object/Progression.h"
#include "platform/BouclePrincipale.h"
#include "clientserver/session/CompatibiliteApplications.h"
#include "clientserver/session/FenetresServeur.h"
#include "clientserver/session/GestionIdleClient.h"
#include "clientserver/session/LoginClient.h"
#include "clientserver/session/MachineEtatClients.h"
#include "clientserver/session/ModeExclusif.h"
#include "clientserver/session/VerrouillageAdmin.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/Stream.h"
#include "core/text/Format.h"
#include "netbase/NetBase.h"
#include "netbase/UtilitairesTransfertBase.h"

namespace kc {

namespace {

// Not owned: each constructor records itself here, and the destructor clears the pointer when it
// still designates that instance.
TModuleClientDonneesKC* gModuleDonnees = nullptr;
TModuleClientLicencesKC* gModuleLicences = nullptr;

constexpr const char* kDesignationServiceWeb = "Service web KALEIDOCHRONE";
constexpr const char* kImpossibleChargerBase = "Impossible de charger la base";
constexpr const char* kConnexionImpossible = "Connexion impossible";
constexpr const char* kParametresIncorrects = "Paramètres de connexion incorrects";
// Shown by both modules, for a disconnection by the administrator as well as for a stop of the
// server function.
constexpr const char* kInterrompueParAdministrateur =
    "Votre connexion a été interrompue par l'administrateur système.";
// The %s receives kDesignationServiceWeb in both modules, not the application's name.
constexpr const char* kPasAutorise = "Vous n'êtes pas autorisé à lancer %s depuis cette machine.";

// The lookup is made again at every call, so a service registered or removed during the session is
// taken into account. Null means not registered, and callers must test for it.
template <class I>
Intf<I> ExtensionModule() {
  Intf<I> i;
  if (!TSingletonDictionnaireExtensions::TryGet(i)) return nullptr;
  return i;
}

Intf<IFenetresServeur> FenetresDuServeur() { return ExtensionModule<IFenetresServeur>(); }

void RafraichirFenetrePrincipale() {
  if (auto f = FenetresDuServeur()) f->RafraichirFenetrePrincipale();
}

void FermerAutresFenetres() {
  if (auto f = FenetresDuServeur()) f->FermerAutresFenetres();
}

void SortirSiEnSaisie(bool abandonner) {
  if (auto f = FenetresDuServeur()) f->SortirSiEnSaisie(abandonner);
}

// The deactivation of a link on the modules' behalf: both protocols, no
// reason, clients checked, waiting for the end.
void DesactiverLien(TNvClient& client) {
  // Both protocols go in one request, so that neither UDP nor TCP stays active on a link given up.
  TypeContexteDesactivation d;
  d.Init({UDP, TCP}, MDA_Aucun, true);
  client.Desactiver(d, false);
}

// The fallback keeps the message texts complete when no application information is registered.
std::string NomApplication() {
  if (auto info = ExtensionModule<IInformationApplication>()) return info->GetNomApplication();
  return "KALEIDOCHRONE";
}

std::string DesignationProduit() {
  if (auto info = ExtensionModule<IInformationApplication>()) return info->GetDesignation();
  return "KALEIDOCHRONE";
}

// A local static is built on first use, so the test can be set from other static initialisation
// without depending on its order.
std::function<bool()>& TestLanceSurDisqueDistant() {
  static std::function<bool()> test;
  return test;
}

// No test defined counts as "not remote". The emptiness check comes first because calling an empty
// std::function raises.
bool LanceSurDisqueDistant() { return TestLanceSurDisqueDistant() && TestLanceSurDisqueDistant()(); }

}  // namespace

// Giving an empty function brings back the default answer, false.
void DefinirTestLanceSurDisqueDistant(std::function<bool()> test) { TestLanceSurDisqueDistant() = std::move(test); }

// ---- TModuleClientKC ----

TModuleClientKC::TModuleClientKC(TGestionnaireInvocateursMultiples* gestionnaireEvenements,
                                 Intf<IGestionMessagesEvenementsReseau> afficheurMessages)
    : FGestionnaireEvenements(gestionnaireEvenements), FAfficheurMessages(std::move(afficheurMessages)) {}

// Both constructors call this before subscribing to the link. The two links get the same ports and
// address, so nothing here distinguishes the server from the controller; SurHostServeur does that
// once the other side has identified itself.
void TModuleClientKC::Configurer(TNvClient& client, TypeGenreProcess genreApplication) {
  client.SetNomApplication("KC");
  client.SetPortUdpDistant("49300");
  client.SetPortTcpDistant("49300");
  client.SetGenreApplication(genreApplication);
  client.SetGenreProduit(PNV_KC);
  client.SetKeepAlive(true);
  // The callback captures nothing and looks up the application information when it runs, so it
  // does not depend on the module's lifetime. Without that information the version keeps its
  // default value.
  client.SurVerifierCompatibilite = [](const TEnvoiHostServeur& host, TypeModeDeconnexionApplicatif& cause) {
    TIdentiteApplication identite;
    if (auto info = ExtensionModule<IInformationApplication>()) identite.Version = info->GetVersion();
    identite.Pays = PaysDistribution();
    identite.ControlerPays = true;
    uint8_t raison = 0;
    // Products not assigned and this product (mask 17), three numbers compared.
    const TypeCompatibiliteApplications r = TesterCompatibilite(host, 3, 17, raison, identite);
    // Zero means that the test gave no reason: the cause supplied by the caller is then left as it
    // was.
    if (raison) cause = static_cast<TypeModeDeconnexionApplicatif>(raison);
    return r;
  };
  client.SetAdresseDistant("127.0.0.1");
  client.SetConnexionAutomatique(true);
}

// Adding and removing go through this one list, so a subscription added here is also removed by
// the destructors. A handler left behind would be called on a destroyed module.
void TModuleClientKC::Abonner(TNvClient& client, bool abonner) {
  TGestionnaireInvocateursMultiples* g = client.GetGestionnaireInvocateurs();
  // Generic because each event has its own invoker and method types.
  auto faire = [abonner](auto invocateur, auto methode) {
    if (abonner)
      invocateur->Ajouter(methode);
    else
      invocateur->Retirer(methode);
  };
  faire(g->GetInvocateurDe<TEvenementMauvaisFormatEchangeDonnees>(),
        TEvenementMauvaisFormatEchangeDonnees::Methode{this, &TModuleClientKC::SurMauvaisFormat});
  faire(g->GetInvocateurDe<TEvenementVersionServeurIncompatible>(),
        TEvenementVersionServeurIncompatible::Methode{this, &TModuleClientKC::SurVersionIncompatible});
  faire(g->GetInvocateurDe<TEvenementMettreAJour>(),
        TEvenementMettreAJour::Methode{this, &TModuleClientKC::SurMettreAJour});
  faire(g->GetInvocateurDe<TEvenementErreurSocketTCP>(),
        TEvenementErreurSocketTCP::Methode{this, &TModuleClientKC::SurErreurSocket});
}

// Without a state machine the request is dropped, so callers must not count on the state having
// changed.
void TModuleClientKC::Demander(TypeEtatClient etat) {
  if (auto m = ExtensionModule<IMachineEtatClients>()) m->Demander(etat);
}

// Without a machine the answer is the suspended-search request, which gives the comparisons in the
// disconnection handlers a defined value.
TypeEtatClient TModuleClientKC::EtatCourant() {
  auto m = ExtensionModule<IMachineEtatClients>();
  return m ? m->GetEtat() : EHC_SuspendreRechercheControleur;
}

// Queues the message and returns without waiting for the user, unlike AfficherPendant. Without a
// message displayer the text is lost.
void TModuleClientKC::Enfiler(const std::string& message, const std::string& titre) {
  if (FAfficheurMessages) FAfficheurMessages->AjouterMessage(GM_Deconnexion, message, titre);
}

// The delay is given in seconds and converted to milliseconds: 5 becomes 5000.
void TModuleClientKC::AfficherPendant(const std::string& message, const std::string& titre, uint32_t secondes) {
  AfficherMessageAvecDelai(message, titre, secondes * 1000, kmErreur, kbOk, 0, 0);
}

void TModuleClientKC::OublierUtilisateurConnecte() {
  if (auto u = ExtensionModule<IGestionUtilisateurConnecte>()) u->Reinitialiser();
}

void TModuleClientKC::SurErreurSocket(platform::TEvenementErreurSocket genre, int, int32_t, const std::string&,
                                      const std::string&) {
  // The link already closed the socket (not on a send error) and cleared the code.
  std::string texte;
  // A failed connection and a failed address search share one text, and ConseilConnexion treats
  // the two alike as well.
  switch (genre) {
    case platform::TEvenementErreurSocket::General: texte = "Erreur générale"; break;
    case platform::TEvenementErreurSocket::Envoi: texte = "Erreur d'envoi"; break;
    case platform::TEvenementErreurSocket::Reception: texte = "Erreur de lecture"; break;
    case platform::TEvenementErreurSocket::Deconnexion: texte = "Erreur fermeture de connexion"; break;
    case platform::TEvenementErreurSocket::Acceptation: texte = "Problème acceptation connexion cliente"; break;
    case platform::TEvenementErreurSocket::Connexion:
    case platform::TEvenementErreurSocket::Recherche: texte = kConnexionImpossible; break;
    default: texte = "Erreur inconnue"; break;
  }
  std::string message = Format("Une erreur réseau est survenue (\"%s\" sur le socket \"%s\").",
                               {texte, Lien().GetAdresseDistant()}) +
                        "\r\n" + "Vérifier les paramètres de communication et l'état des applications.";
  // The advice brings its own leading line break, so an empty one leaves the message unchanged.
  message += ConseilConnexion(genre);
  Enfiler(message, "");
}

// The refusal flag is raised so that the link is not retried automatically against a server that
// would be found incompatible again.
void TModuleClientKC::SurVersionIncompatible(const TEnvoiHost& host, TypeModeDeconnexionApplicatif cause) {
  FAccesRefuse = true;
  std::string distante = host.StrVersion();
  std::string locale;
  if (auto info = ExtensionModule<IInformationApplication>()) locale = info->TexteVersion(4, 0);
  // When the distributions differ, the two version numbers may be identical; the country codes are
  // added to show what differs.
  if (cause == MDA_DistributionsIncompatibles) {
    locale += std::string(" - ") + CodePaysDistribution(PaysDistribution());
    distante += std::string(" - ") + CodePaysDistribution(host.PaysDeDistribution());
  }
  // The local version comes first, the remote one second. The incompatibility itself is stated in
  // the title.
  Enfiler(locale + "\r\n" + distante, "Les 2 applications sont incompatibles");
}

void TModuleClientKC::SurMettreAJour(const TEnvoiHost& host, TypeCompatibiliteApplications compatibilite,
                                     bool& reussie) {
  // Set before the early exits, so that each of them reports that no update was made.
  reussie = false;
  // The flag turns away a second update event that arrives while a proposal is still running.
  if (LanceSurDisqueDistant() || FMiseAJourEnCours) return;
  auto client = ExtensionModule<IClientSvcMajSecondaire>();
  if (!client) return;
  FMiseAJourEnCours = true;
  // Lowers the flag on every way out, including an exception from ProposerVersion; a flag left up
  // would block later updates for the life of the module.
  struct TFin {
    bool& drapeau;
    ~TFin() { drapeau = false; }
  } fin{FMiseAJourEnCours};
  // These three results make the update optional; any other result is passed on as not optional.
  const bool optionnelle = compatibilite == CA_MiseAJourInutile || compatibilite == CA_MiseAJourPossible ||
                           compatibilite == CA_VersionsCompatibles;
  reussie = client->ProposerVersion(host.Version(), optionnelle, true);
}

void TModuleClientKC::SurMauvaisFormat(const TAdresseSocket&, const std::string&, const std::string&) {
  // Each module supplies its own sentence with one %s, filled here with the product's designation.
  AfficherPendant(Format(TexteMauvaisFormat(), {DesignationProduit()}), kConnexionImpossible, 5);
}

// ---- TModuleClientDonneesKC ----

TModuleClientDonneesKC::TModuleClientDonneesKC(TGestionnaireInvocateursMultiples* gestionnaireEvenements,
                                               Intf<IGestionMessagesEvenementsReseau> afficheurMessages,
                                               TypeGenreProcess genreApplication)
    : TImplemente(gestionnaireEvenements, std::move(afficheurMessages)),
      FClient(std::make_unique<TNvClientDonnees>()) {
  Configurer(*FClient, genreApplication);
  // The callback captures this module, so the destructor must clear it before the link is
  // released.
  FClient->SurReceptionHostServeurH = [this](int32_t ident, const TEnvoiHostServeur& host) {
    return SurHostServeur(ident, host);
  };
  Abonner(*FClient, true);
  TGestionnaireInvocateursMultiples* g = FClient->GetGestionnaireInvocateurs();
  g->GetInvocateurDe<TEvenementChangementActivationTcp>()->Ajouter({this, &TModuleClientDonneesKC::SurDesactivationTcp});
  g->GetInvocateurDe<TEvenementConnexionServeur>()->Ajouter({this, &TModuleClientDonneesKC::SurConnexion});
  g->GetInvocateurDe<TEvenementDeconnexionServeur>()->Ajouter({this, &TModuleClientDonneesKC::SurDeconnexion});
  g->GetInvocateurDe<TEvenementDeconnexionApplicatif>()->Ajouter(
      {this, &TModuleClientDonneesKC::SurDeconnexionApplicatif});
  gModuleDonnees = this;
}

// Undoes the constructor: handlers and host callback go first, the link last, so that nothing the
// link signals while being destroyed reaches a module that is going away.
TModuleClientDonneesKC::~TModuleClientDonneesKC() {
  TGestionnaireInvocateursMultiples* g = FClient->GetGestionnaireInvocateurs();
  g->GetInvocateurDe<TEvenementChangementActivationTcp>()->Retirer({this, &TModuleClientDonneesKC::SurDesactivationTcp});
  g->GetInvocateurDe<TEvenementConnexionServeur>()->Retirer({this, &TModuleClientDonneesKC::SurConnexion});
  g->GetInvocateurDe<TEvenementDeconnexionServeur>()->Retirer({this, &TModuleClientDonneesKC::SurDeconnexion});
  g->GetInvocateurDe<TEvenementDeconnexionApplicatif>()->Retirer(
      {this, &TModuleClientDonneesKC::SurDeconnexionApplicatif});
  Abonner(*FClient, false);
  FClient->SurReceptionHostServeurH = nullptr;
  FClient.reset();
  // If another module was created meanwhile, Instance must go on returning that one.
  if (gModuleDonnees == this) gModuleDonnees = nullptr;
}

TModuleClientDonneesKC* TModuleClientDonneesKC::Instance() { return gModuleDonnees; }

std::string TModuleClientDonneesKC::TexteMauvaisFormat() const {
  return "Le serveur choisi n'est pas compatible avec un %s.";
}

// The advice is to connect directly, so it is given for a failure to reach the server and left out
// when the settings are already in direct mode.
std::string TModuleClientDonneesKC::ConseilConnexion(platform::TEvenementErreurSocket genre) {
  if (genre != platform::TEvenementErreurSocket::Connexion && genre != platform::TEvenementErreurSocket::Recherche)
    return {};
  // Both the source and the settings it returns may be missing. The mode is then unknown and the
  // advice is still given.
  TParametresReseauClientKc* parametres = FSourceParametresReseau ? FSourceParametresReseau() : nullptr;
  if (parametres && parametres->GetModeConnexion() == MC_Direct) return {};
  return "\r\n" + Format("Pour une connexion depuis l'extérieur du réseau de l'établissement, configurer votre %s "
                         "pour qu'il se connecte directement au serveur.",
                         {"service web"});
}

void TModuleClientDonneesKC::SurDesactivationTcp(bool actif) {
  if (actif) return;
  // Once the main loop has ended the program is closing, and the windows are no longer to be
  // driven from here.
  if (platform::TBouclePrincipale::Instance().Termine()) return;
  // The entry in progress is ended before the forms are closed. The argument is true here, whereas
  // the controller's disconnection passes false.
  SortirSiEnSaisie(true);
  FermerAutresFenetres();
}

void TModuleClientDonneesKC::SurConnexion(bool, int32_t, int32_t) { Demander(EHC_ConnecteAuServeur); }

// Losing the data link asks for the same state as losing the controller. The request depends on
// the current state, but the identifier and the user are cleared in either case, since they belong
// to the lost connection.
void TModuleClientDonneesKC::SurDeconnexion(bool, int32_t, int32_t) {
  if (EtatCourant() > EHC_RechercheControleurSuspendue) Demander(EHC_DeconnecteDuControleur);
  SetIdentServeurDonneesCourant(0);
  OublierUtilisateurConnecte();
  if (auto f = ExtensionModule<IFenetrePrincipaleServiceWeb>()) f->RafraichirEtat();
}

bool TModuleClientDonneesKC::SurHostServeur(int32_t, const TEnvoiHostServeur& host) {
  // A non-zero data server identifier shows that a data server answered; zero is taken as the
  // controller, meaning that the address or port is wrong. The controller's module makes the
  // opposite test.
  if (host.IdentServeurDonnees() != 0) {
    Demander(EHC_ConnexionServeurPrete);
    FNomFichierBase = host.NomFichier();
    FIdentifiantBase = host.IdentifiantBase();
    if (auto f = FenetresDuServeur()) {
      std::string nom = FNomFichierBase;
      const size_t point = nom.rfind('.');
      // Drops the last extension, provided the dot belongs to the file name: "bases/ecole.x" gives
      // "bases/ecole", while "bases.v2/ecole" is kept because a separator follows the dot. The
      // folder part stays in the name.
      if (point != std::string::npos && nom.find_first_of("/\\", point) == std::string::npos) nom.erase(point);
      f->SetNomBaseIdentification(nom);
    }
  } else {
    Enfiler(Format("%s est paramétré pour se connecter au serveur mais l'adresse IP et le n° de port renseignés "
                   "correspondent au contrôleur.",
                   {NomApplication()}),
            kParametresIncorrects);
    // SurDeconnexion decides by the current state alone, so the suspension is asked for before the
    // link is closed.
    Demander(EHC_SuspendreRechercheControleur);
    DesactiverLien(*FClient);
  }
  return true;
}

// The session is cleared and the forms are closed whatever the reason; the reason then selects the
// message and whether the access counts as refused. Messages are queued here, whereas the
// controller's module shows them for a set time.
void TModuleClientDonneesKC::SurDeconnexionApplicatif(int32_t, TypeModeDeconnexionApplicatif mode, TDateTime duree) {
  SetIdentServeurDonneesCourant(0);
  OublierUtilisateurConnecte();
  if (auto idle = ExtensionModule<IGestionIdleClient>()) idle->FermerSaisiesEtFiches(true);
  switch (mode) {
    case MDA_DeconnexionParAdministrateur:
      FAccesRefuse = true;
      Enfiler(kInterrompueParAdministrateur, "");
      break;
    // Same text as for the administrator, but the access is not marked as refused: a stopped
    // server may come back, so automatic reconnection stays possible.
    case MDA_ArretFonctionServeur: Enfiler(kInterrompueParAdministrateur, ""); break;
    case MDA_AdresseIpInterdite:
      FAccesRefuse = true;
      // A forbidden address has two meanings, told apart by the end of suspension recorded under
      // MDA_AdresseIpBlacklistee. After a 15-minute suspension received at 10:00, a refusal at
      // 10:05 is reported as a suspension, and one at 10:15 or later as a forbidden address.
      if (MaintenantBoucle().Valeur() >= FDateFinSuspension.Valeur())
        Enfiler("La connexion à la base n'est pas autorisée à partir de ce poste. Son adresse IP est interdite.",
                "Accès à la base interdit !");
      else
        Enfiler("Vous avez dépassé le nombre de mauvaises identifications autorisées. Votre accès à la base est "
                "momentanément suspendu.\r\nVeuillez patienter avant de vous reconnecter.",
                "Accès à la base suspendu !");
      break;
    case MDA_AdresseIpInterditeACeTypeDeClient:
      FAccesRefuse = true;
      Enfiler(Format(kPasAutorise, {kDesignationServiceWeb}), "");
      break;
    case MDA_AdresseIpBlacklistee:
      FAccesRefuse = true;
      // The server sends a duration; it is turned into a local end time, which the
      // MDA_AdresseIpInterdite case compares with the same clock.
      FDateFinSuspension = TDateTime(MaintenantBoucle().Valeur() + duree.Valeur());
      Enfiler("Vous avez dépassé le nombre de mauvaises identifications autorisées. Votre accès à la base est "
              "momentanément suspendu.\r\nVeuillez patienter avant de vous reconnecter.",
              "Accès à la base suspendu !");
      break;
    case MDA_ServeurNonConnecteAuControleur:
      FAccesRefuse = true;
      Enfiler("Le serveur étant déconnecté de son contrôleur, il n'accepte plus de nouvelles connexions",
              kConnexionImpossible);
      break;
    default: break;
  }
}

// Downloads into memory, then reads the base from there. Failures signalled with Exception do not
// leave this method: they are shown or queued, and the state machine is sent back to an earlier
// state. The caller therefore learns the outcome from the state, not from a return value.
void TModuleClientDonneesKC::ChargerBase(TNetBase* base, const TTelechargementBase& telecharger) {
  Intf<IFenetresServeur> fenetres = FenetresDuServeur();
  Intf<IGestionIdleClient> idle = ExtensionModule<IGestionIdleClient>();
  TMemoryStream fluxBase, fluxParametres;
  // Restores idle processing, the progress window and the update lock. It is declared inside the
  // try block, so it runs before the catch body: the error message appears with the progress
  // window closed and the lock released.
  struct TFin {
    Intf<IGestionIdleClient>& idle;
    Intf<IFenetresServeur>& fenetres;
    TNvClientDonnees& client;
    ~TFin() {
      // An exception leaving a destructor during unwinding would end the program, so nothing may
      // escape.
      try {
        if (idle) idle->Activer(true);
        if (fenetres) fenetres->FermerProgression();
        // The lock may not have been taken yet, for instance when opening the progress window
        // raised.
        if (client.MaJBaseVerrouillee()) client.DeverrouillerMaJBase();
      } catch (...) {
      }
    }
  };
  try {
    TFin fin{idle, fenetres, *FClient};
    Intf<IProgression> progression = fenetres ? fenetres->AfficherProgression("") : nullptr;
    if (idle) idle->Activer(false);
    // Held for the download and the reading, so that base updates do not mix with a base only
    // partly read.
    FClient->VerrouillerMaJBase();
    // Without a connected user the kind and both references stay 0 and the product stays PNV_KC.
    TDemandeTelechargementBase demande;
    if (auto u = ExtensionModule<IGestionUtilisateurConnecte>()) {
      demande.GenreConnexion = u->GetGenreUtilisateur();
      demande.Reference1 = u->GetIdentUtilisateur();
      demande.Reference2 = u->GetIdentEtendu();
    }
    if (!telecharger) throw Exception("Aucun téléchargeur de base");
    telecharger(progression.get(), demande, fluxBase, fluxParametres);
    if (!base) throw Exception("Aucune base à charger");
    // There is no progress object when no windows are registered, so each use must allow for null.
    if (progression) {
      progression->SetMessage("Lecture de la base...");
      progression->SetValeurMax(10);
    }
    // The download leaves the streams positioned where writing ended; reading has to start from
    // the beginning.
    fluxBase.SetPosition(0);
    fluxParametres.SetPosition(0);
    TPossede<TCustomFormateur> formateurBase(
        Nouveau<TBinaryFormatterWithSize>(TEncodage::UTF8(), false, &fluxBase));
    // The parameters use the plain binary formatter, the one EnvoyerParametresUtilisateur writes
    // with, while the base uses the variant with sizes. Changing the format on one side only would
    // break the exchange.
    TPossede<TCustomFormateur> formateurParametres(
        Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &fluxParametres));
    std::string entete;
    // The header must be consumed here, because LireBaseDepuisStream continues from the position
    // that follows it.
    formateurBase->LireString(entete);
    // Any header text is accepted; an empty one is no base.
    if (entete.empty()) throw Exception("La base reçue n'a pas d'en-tête.");
    Intf<IResultat> erreurs;
    // An empty parameter stream is passed as null, so that the base is read without user
    // parameters instead of from a stream with no content.
    base->LireBaseDepuisStream(formateurBase.get(), fluxParametres.GetSize() > 0 ? formateurParametres.get() : nullptr,
                              progression.get(), erreurs);
    // Reading reports errors through a result object; raising turns them into the same path as a
    // failed download. A result that is not an error does not stop the loading.
    if (erreurs && erreurs->EstErreur()) throw Exception(erreurs->GetMessage());
  } catch (const Exception& e) {
    // With the link still up, the user is logged out and the state returns to the point where the
    // server is ready for a new login. With the link down there is no session to close there, so
    // the message is queued and the logged-out state is requested.
    if (FClient->TcpActif()) {
      if (auto login = ExtensionModule<IGestionnaireLoginClient>()) {
        // A failed logout must not replace the loading error, which is the one the user needs to
        // see.
        try {
          login->SeDeloguer();
        } catch (const std::exception&) {
        }
      }
      MessageInformation(e.Message(), kImpossibleChargerBase);
      Demander(EHC_ConnexionServeurPrete);
    } else {
      Demander(EHC_DelogueDuControleur);
      Enfiler(e.Message(), kImpossibleChargerBase);
    }
    return;
  }
  // Loaded. The exclusive-mode state resumes its notifications; when it
  // cannot (another client's exclusive mode ended with validated changes
  // while they were off, so this copy is stale), the base is asked for again.
  // Without that state the base is taken as it is.
  if (auto etat = ExtensionModule<IConsultationEtatModeExclusif>())
    Demander(etat->Reprendre() ? EHC_BaseChargee : EHC_Logue);
  else
    Demander(EHC_BaseChargee);
}

void TModuleClientDonneesKC::EnvoyerParametresUtilisateur(TNetBase& base) {
  auto transfert = ExtensionModule<IGestionnaireTransfertFluxClient>();
  if (!transfert) return;
  TMemoryStream flux;
  {
    // The inner block destroys the formatter before the stream is rewound and handed over, so that
    // it no longer works on the stream being sent.
    TPossede<TCustomFormateur> formateur(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    Intf<IResultat> erreurs;
    base.EcrireParametresUtilisateurs(formateur.get(), erreurs);
  }
  flux.SetPosition(0);
  TPossede<TInfosFluxParametresUtilisateur> description(Nouveau<TInfosFluxParametresUtilisateur>());
  description->FProduit = PNV_KC;
  // Tells the receiver whose parameters these are; without a connected user the description keeps
  // its default identity.
  if (auto u = ExtensionModule<IGestionUtilisateurConnecte>()) {
    description->FGenreUtilisateur = u->GetGenreUtilisateur();
    description->FIdentUtilisateur = u->GetIdentUtilisateur();
    description->FIdentEtendu = u->GetIdentEtendu();
  }
  transfert->Envoyer(description.get(), kGenreInterlocuteurTransfertBase, flux, nullptr, kOptionTransfertBase);
}

// ---- TModuleClientLicencesKC ----

TModuleClientLicencesKC::TModuleClientLicencesKC(TGestionnaireInvocateursMultiples* gestionnaireEvenements,
                                                 Intf<IGestionMessagesEvenementsReseau> afficheurMessages,
                                                 TypeGenreProcess genreApplication)
    : TImplemente(gestionnaireEvenements, std::move(afficheurMessages)),
      FClient(std::make_unique<TNvClient>()),
      FTimerRecherche(kDureeRecherche, [this] { SurTimerRecherche(); }) {
  // Like any window timer, it runs from its creation.
  FTimerRecherche.SetActif(true);
  Configurer(*FClient, genreApplication);
  // As in the data module, the callback holds this module and is cleared in the destructor.
  FClient->SurReceptionHostServeurH = [this](int32_t ident, const TEnvoiHostServeur& host) {
    return SurHostServeur(ident, host);
  };
  TGestionnaireInvocateursMultiples* g = FClient->GetGestionnaireInvocateurs();
  g->GetInvocateurDe<TEvenementQueryDesactivation>()->Ajouter({this, &TModuleClientLicencesKC::SurQueryDesactivation});
  Abonner(*FClient, true);
  g->GetInvocateurDe<TEvenementChangementActivationUdp>()->Ajouter({this, &TModuleClientLicencesKC::SurActivationUdp});
  g->GetInvocateurDe<TEvenementChangementActivationTcp>()->Ajouter({this, &TModuleClientLicencesKC::SurActivationTcp});
  g->GetInvocateurDe<TEvenementConnexionServeur>()->Ajouter({this, &TModuleClientLicencesKC::SurConnexion});
  g->GetInvocateurDe<TEvenementDeconnexionServeur>()->Ajouter({this, &TModuleClientLicencesKC::SurDeconnexion});
  g->GetInvocateurDe<TEvenementDeconnexionApplicatif>()->Ajouter(
      {this, &TModuleClientLicencesKC::SurDeconnexionApplicatif});
  // The lock is kept as a member so that the destructor unsubscribes from the same object, even if
  // the registration has changed since.
  FVerrou = ExtensionModule<IVerrouillageAdministrationAuthentification>();
  if (FVerrou) FVerrou->GetInvocateurNotification()->Ajouter({this, &TModuleClientLicencesKC::SurVerrouillage});
  gModuleLicences = this;
}

TModuleClientLicencesKC::~TModuleClientLicencesKC() {
  if (FVerrou) FVerrou->GetInvocateurNotification()->Retirer({this, &TModuleClientLicencesKC::SurVerrouillage});
  TGestionnaireInvocateursMultiples* g = FClient->GetGestionnaireInvocateurs();
  g->GetInvocateurDe<TEvenementQueryDesactivation>()->Retirer({this, &TModuleClientLicencesKC::SurQueryDesactivation});
  g->GetInvocateurDe<TEvenementChangementActivationUdp>()->Retirer({this, &TModuleClientLicencesKC::SurActivationUdp});
  g->GetInvocateurDe<TEvenementChangementActivationTcp>()->Retirer({this, &TModuleClientLicencesKC::SurActivationTcp});
  g->GetInvocateurDe<TEvenementConnexionServeur>()->Retirer({this, &TModuleClientLicencesKC::SurConnexion});
  g->GetInvocateurDe<TEvenementDeconnexionServeur>()->Retirer({this, &TModuleClientLicencesKC::SurDeconnexion});
  g->GetInvocateurDe<TEvenementDeconnexionApplicatif>()->Retirer(
      {this, &TModuleClientLicencesKC::SurDeconnexionApplicatif});
  Abonner(*FClient, false);
  // The timer's callback uses FClient, so it must be stopped before the link is released below.
  FTimerRecherche.SetActif(false);
  FClient->SurReceptionHostServeurH = nullptr;
  FClient.reset();
  if (gModuleLicences == this) gModuleLicences = nullptr;
}

TModuleClientLicencesKC* TModuleClientLicencesKC::Instance() { return gModuleLicences; }

std::string TModuleClientLicencesKC::TexteMauvaisFormat() const {
  return "Le contrôleur choisi n'est pas compatible avec un %s.";
}

void TModuleClientLicencesKC::DemarrerTimerRecherche() {
  // Switching it on while it runs does not restart its count.
  if (!FTimerRecherche.Actif()) FTimerRecherche.SetActif(true);
}

// Fires once: the timer stops itself before the links close, so the next activation finds it off
// and starts a full new period.
void TModuleClientLicencesKC::SurTimerRecherche() {
  FTimerRecherche.SetActif(false);
  Desactiver();
}

void TModuleClientLicencesKC::Desactiver() {
  TypeContexteDesactivation d;
  d.Init({UDP, TCP}, MDA_Aucun, true);
  FClient->Desactiver(d, false);
}

// A UDP activation starts the search period; a deactivation leaves a running timer alone.
void TModuleClientLicencesKC::SurActivationUdp(bool actif) {
  RafraichirFenetrePrincipale();
  if (actif) DemarrerTimerRecherche();
}

void TModuleClientLicencesKC::SurActivationTcp(bool actif) {
  if (actif) {
    // A new connection begins with no closure asked for, so losing it later is treated as
    // unexpected by SurDeconnexion.
    FDesactivationDemandee = false;
    RafraichirFenetrePrincipale();
    DemarrerTimerRecherche();
    Demander(EHC_ControleurTrouve);
  } else {
    RafraichirFenetrePrincipale();
    FermerAutresFenetres();
  }
}

void TModuleClientLicencesKC::SurConnexion(bool, int32_t, int32_t) { Demander(EHC_ConnecteAuControleur); }

// The user is forgotten in every case, but the disconnected state is requested only for a loss
// that was not asked for. When SurQueryDesactivation has announced the closure, as for one made by
// the search timer, the state is left to whoever asked for it.
void TModuleClientLicencesKC::SurDeconnexion(bool, int32_t, int32_t) {
  OublierUtilisateurConnecte();
  if (!FDesactivationDemandee && EtatCourant() > EHC_RechercheControleurSuspendue)
    Demander(EHC_DeconnecteDuControleur);
}

bool TModuleClientLicencesKC::SurHostServeur(int32_t, const TEnvoiHostServeur& host) {
  // The reverse of the data module's test: a non-zero identifier means that a data server answered
  // at the controller's address.
  if (host.IdentServeurDonnees() != 0) {
    Enfiler(Format("%s est paramétré pour se connecter au contrôleur mais l'adresse IP et le n° de port renseignés "
                   "correspondent au serveur.",
                   {NomApplication()}),
            kParametresIncorrects);
    // The suspension must be requested even when closing the link fails, or the search could go on
    // with settings known to be wrong. The exception is then passed on to the caller.
    try {
      Desactiver();
    } catch (...) {
      Demander(EHC_SuspendreRechercheControleur);
      throw;
    }
    Demander(EHC_SuspendreRechercheControleur);
  } else {
    Demander(EHC_ConnexionControleurPrete);
  }
  return true;
}

// The reason is shown first, then the session is dismantled for every reason, including those
// without a message. The refusal flag and the end of suspension are this module's own, separate
// from those of the data link.
void TModuleClientLicencesKC::SurDeconnexionApplicatif(int32_t, TypeModeDeconnexionApplicatif mode, TDateTime duree) {
  SortirSiEnSaisie(false);
  switch (mode) {
    case MDA_DeconnexionParAdministrateur:
      // The search is suspended through the state machine here, where the data module raises its
      // refusal flag for the same reason.
      Demander(EHC_SuspendreRechercheControleur);
      AfficherPendant(kInterrompueParAdministrateur, "", 5);
      break;
    case MDA_ArretFonctionServeur: AfficherPendant(kInterrompueParAdministrateur, "", 5); break;
    case MDA_AdresseIpInterdite:
      FAccesRefuse = true;
      // Same rule as on the data link: before the recorded end the refusal is shown as a
      // suspension, for 10 seconds; from that time on as a forbidden address, for 5.
      if (MaintenantBoucle().Valeur() >= FDateFinSuspension.Valeur())
        AfficherPendant("La connexion au Contrôleur n'est pas autorisée à partir de ce poste. Son adresse IP est "
                        "interdite.",
                        "Accès au Contrôleur interdit !", 5);
      else
        AfficherPendant("Vous avez dépassé le nombre de mauvaises identifications autorisées. Votre accès au "
                        "Contrôleur est momentanément suspendu.\r\nVeuillez patienter avant de vous reconnecter.",
                        "Accès au Contrôleur suspendu !", 10);
      break;
    case MDA_AdresseIpInterditeACeTypeDeClient:
      FAccesRefuse = true;
      AfficherPendant(Format(kPasAutorise, {kDesignationServiceWeb}), "", 5);
      break;
    case MDA_AdresseIpBlacklistee:
      FAccesRefuse = true;
      FDateFinSuspension = TDateTime(MaintenantBoucle().Valeur() + duree.Valeur());
      AfficherPendant("Vous avez dépassé le nombre de mauvaises identifications autorisées. Votre accès au "
                      "Contrôleur est momentanément suspendu.\r\nVeuillez patienter avant de vous reconnecter.",
                      "Accès au Contrôleur suspendu !", 10);
      break;
    default: break;
  }
  // The base is closed while the server identifier and the connected user are still known. The
  // answer is not used: the clearing below goes on even if the closing was declined.
  if (auto fenetres = ExtensionModule<IFenetresSessionClient>()) fenetres->FermerBaseAfficheeAvecConfirmation();
  SetIdentServeurDonneesCourant(0);
  OublierUtilisateurConnecte();
  FermerAutresFenetres();
}

// Stays set until the next TCP activation, so that a disconnection arriving well after the request
// is still recognised as wanted.
void TModuleClientLicencesKC::SurQueryDesactivation(const TypeContexteDesactivation&) {
  FDesactivationDemandee = true;
}

// Reacts when the lock is set, not when it is released, and only in the state
// EHC_LogueAuControleur. The logged-out state is requested even when no login manager is
// registered to perform the logout.
void TModuleClientLicencesKC::SurVerrouillage(bool verrou) {
  if (!verrou || EtatCourant() != EHC_LogueAuControleur) return;
  if (auto login = ExtensionModule<IGestionnaireLoginClient>()) login->SeDeloguer();
  Demander(EHC_DelogueDuControleur);
}

}  // namespace kc
