// The launcher: the states both web-service machines share and the
// launcher's own, with fake clients and windows; its registrations and their
// removal, in order (with a window, the skins and the image cache at their
// places; without one, neither); the label of a planning's service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/JournalEvenements.h"
#include "app/MessagesSimples.h"
#include "app/ServicesApplication.h"
#include "modes/ModeLanceur.h"
#include "modes/ParametresServiceWeb.h"
#include "clientserver/session/GestionIdleClient.h"
#include "clientserver/session/GestionReponseLogin.h"
#include "clientserver/session/InitialisateurContexte.h"
#include "clientserver/session/MessagesEvenementsReseau.h"
#include "clientserver/session/ParametresConnexionServiceNT.h"
#include "clientserver/session/TraitementDiffere.h"
#include "core/object/ObservateurExtensions.h"
#include "netbase/BaseUtilisateurs.h"
#include "netbase/GestionCacheNetBase.h"
#include "netbase/ListeNetBases.h"
#include "output/impression/CiblesRapport.h"
#include "tests/clientserver/session/SessionEssai.h"
#include "tests/commun/Essais.h"
#include "tests/modes/EnregistrementsEssai.h"
#include "ui/base/ApplicationGraphique.h"
#include "ui/controls/Curseurs.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/Hint.h"
#include "ui/controls/PanelTitre.h"
#include "ui/controls/dialogs/FichePatience.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/skin/ChargementGraphiques.h"
#include "ui/controls/skin/GestionCacheImages.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/widgets/messages/GestionMessageSimpleSkin.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/windows/EcranClientModeLanceur.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_modes_mode_lanceur {

using namespace kc;
using essai_session::TClientDonneesEssai;
using essai_session::TClientLicencesEssai;
using Lignes = std::vector<std::string>;

namespace {

// Log shared by the links, windows, messages, lock and login fakes, so that one list shows their
// relative order. Tests that compare it whole clear it first.
Lignes gAppels;

// Writes the set in a fixed order, UDP before TCP, whatever the order of insertion: "UDP+TCP",
// "UDP", "TCP". An empty set gives an empty text, which leaves two spaces in a row in the lines
// built from it.
std::string Protocoles(TypeEnsembleProtocoles p) {
  std::string s;
  if (p.Contient(UDP)) s += "UDP";
  if (p.Contient(TCP)) s += s.empty() ? "TCP" : "+TCP";
  return s;
}

// A link that only records what is asked of it.
class TClientEssai : public TNvClientDonnees {
 public:
  // The name opens the link's lines, since the data link and the controller link write to the same
  // log.
  explicit TClientEssai(std::string nom) : FNom(std::move(nom)) {}
  bool Activer(TypeContexteActivation& c, bool) override {
    gAppels.push_back(FNom + " activé " + Protocoles(c.Protocoles));
    return true;
  }
  bool Desactiver(TypeContexteDesactivation& c, bool) override {
    // Closing both protocols for reason 0 with the client check gives "données désactivé UDP+TCP
    // motif 0 vérifié". With no protocol listed and reason 1 it gives "données désactivé  motif 1
    // vérifié", double space included.
    gAppels.push_back(FNom + " désactivé " + Protocoles(c.Protocoles) + " motif " + std::to_string(c.Motif) +
                      (c.VerifierClients ? " vérifié" : ""));
    return true;
  }

 private:
  std::string FNom;
};

class TLicencesEssai : public TClientLicencesEssai {
 public:
  using TClientLicencesEssai::TClientLicencesEssai;
  // Read at the call, so a row can refuse the controller after the bench is built. The machine
  // then goes to the suspension without activating the link.
  bool GetAccesRefuse() override { return Refuse; }
  bool Refuse = false;
};

class TFenetresEssai : public TImplemente<TObjetInterfacable, IFenetresMachineEtatServiceWeb> {
 public:
  TFenetresEssai() : TImplemente(true) {}
  void AfficherFenetres(uint8_t a, uint8_t b, uint8_t c) override {
    // The bytes are promoted to int and written side by side: AfficherFenetres(2, 0, 2) becomes
    // "fenêtres 202".
    gAppels.push_back("fenêtres " + std::to_string(a) + std::to_string(b) + std::to_string(c));
  }
  void FermerLoginServeur() override { gAppels.push_back("login serveur fermé"); }
};

// Stands for the display of network events. By default no question is pending; a row sets
// EnAttente and Reponse to play a disconnection message and the user's answer.
class TMessagesEssai : public TImplemente<TObjetInterfacable, IGestionMessagesEvenementsReseau> {
 public:
  TMessagesEssai() : TImplemente(true) {}
  bool AfficherMessage(TypeGenreMessageReseau genre) override {
    gAppels.push_back("message réseau " + std::to_string(genre));
    return false;
  }
  bool AfficherMessageAvecQuestion(TypeGenreMessageReseau, int32_t& reponse) override {
    // With nothing pending the answer is left untouched and nothing is logged, so the caller has
    // to look at the returned value before it reads `reponse`.
    if (!EnAttente) return false;
    gAppels.push_back("question réseau");
    reponse = Reponse;
    return true;
  }
  void AjouterMessage(TypeGenreMessageReseau, const std::string&, const std::string&) override {}
  bool RequeteToujoursFausse() override { return false; }
  bool EnAttente = false;
  int32_t Reponse = mrNo;
};

// Keeps the lock in a flag and logs every setting, even one that changes nothing. The control that
// relocks after a delay is reduced to its start and stop lines.
class TVerrouEssai : public TImplemente<TObjetInterfacable, IVerrouillageAdministrationAuthentification> {
 public:
  TVerrouEssai() : TImplemente(true) {}
  bool EstVerrouille() override { return FVerrou; }
  void SetVerrouille(bool v) override {
    FVerrou = v;
    gAppels.push_back(v ? "verrouillé" : "déverrouillé");
  }
  // Goes through the setter so that a direct lock appears in the log too.
  void Verrouiller() override { SetVerrouille(true); }
  int32_t GetDelai() override { return 0; }
  void SetDelai(int32_t) override {}
  void ActiverControle(bool actif) override { gAppels.push_back(actif ? "contrôle activé" : "contrôle arrêté"); }
  TDateTime GetEcheance() override { return {}; }
  Intf<IInvocateurMultiple<TEvenementNotificationChangementVerrouillageIU::Methode>> GetInvocateurNotification()
      override {
    return nullptr;
  }

 private:
  // Starts locked, so the "déverrouillé" expected on reaching the logged states is a real change.
  bool FVerrou = true;
};

// Records the login request in place of the session's fake and accepts it at once.
class TLoginCompteur : public essai_session::TLoginEssai {
 public:
  TypeResultatReponseLogin SeLoguer(const TypeLoginChiffre& login, const TypeMotDePasseChiffre&,
                                    const TypeLoginChiffre& etendu, const TypeMotDePasseChiffre&, uint8_t genre,
                                    TypeStatutConnexion statut, bool option) override {
    // Both logins come first, then three values without separators: "login donnees/controleur 030"
    // means kind 0, status 3 and option false. The passwords are not logged.
    gAppels.push_back("login " + login.GetValeurEnClair() + "/" + etendu.GetValeurEnClair() + " " +
                      std::to_string(genre) + std::to_string(statut) + std::to_string(option));
    return LoginOk;
  }
};

// The launcher's machine with its state opened to the tests and the controller check replaced by a
// flag; the steps themselves are the production code.
class TMachineEssai : public TImplMachineEtatServiceWebModeLanceur {
 public:
  using TImplMachineEtatServiceWebModeLanceur::TImplMachineEtatServiceWebModeLanceur;
  // Enters `etat` at the next step, from another state.
  void Preparer(TypeEtatClient etat) {
    // EHC_EnEdition cannot start from itself, or the step would not be a change of state, so it is
    // approached from EHC_Logue.
    FEtat = etat == EHC_EnEdition ? EHC_Logue : EHC_EnEdition;
    FFile = {etat};
  }
  bool Controle = true;
  // Returns a reference to the protected flag, so a row can assign it.
  bool& LoginAuto() { return FLoginAutomatique; }

 protected:
  bool VerifierClientControleur() override {
    gAppels.push_back("vérification contrôleur");
    return Controle;
  }
};

// Builds a launcher machine on fakes and keeps hold of them for the rows. One registry entry is
// made here, the network messages, and the destructor removes it.
struct TBanc {
  TBanc() : env("mode_lanceur") {
    donnees = std::make_unique<TClientEssai>("données");
    controleur = std::make_unique<TClientEssai>("contrôleur");
    moduleDonnees = NouvelleInterface<IGestionClientDonnees, TClientDonneesEssai>(donnees.get());
    // Kept as an interface, but the object behind it is a TLicencesEssai: a row that refuses the
    // controller casts it back to that class.
    moduleLicences = Intf<IGestionClientLicences>(static_cast<IGestionClientLicences*>(Nouveau<TLicencesEssai>(controleur.get())));
    informations = NouvelleInterface<IInformationsMachineAEtats, TInformationsMachineAEtats>();
    // The two logins have different names so the login line shows which one is sent as the plain
    // login and which one as the extended login.
    informations->SetLogin(essai_session::Login("donnees"));
    informations->SetLoginEtendu(essai_session::Login("controleur"));
    machine = Intf<IMachineEtatClients>(static_cast<IMachineEtatClients*>(Nouveau<TMachineEssai>(
        moduleDonnees, moduleLicences, NouvelleInterface<IVerrouillageAdministrationAuthentification, TVerrouEssai>(),
        Intf<IGestionnaireLoginClient>(static_cast<IGestionnaireLoginClient*>(Nouveau<TLoginCompteur>())),
        informations, nullptr)));
    M().SetFenetres(NouvelleInterface<IFenetresMachineEtatServiceWeb, TFenetresEssai>());
    // Reads the pointer at each call. It is null until a row calls Parametres, and this is the
    // case "2 sans paramètres" covers.
    M().SetSourceParametresReseau([this]() -> TParametresReseauClientKc* { return parametres.get(); });
    // Held by its concrete class so the rows can set its fields; the registry gets the same object
    // through its interface.
    messages = Intf<TMessagesEssai>(Nouveau<TMessagesEssai>());
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionMessagesEvenementsReseau::IID,
                                                       Intf<IInterface>(static_cast<IGestionMessagesEvenementsReseau*>(messages.get())));
  }
  // The registry is process-wide: without this removal the next bench or test would still find
  // these messages.
  ~TBanc() { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionMessagesEvenementsReseau::IID); }
  TMachineEssai& M() { return *static_cast<TMachineEssai*>(machine.get()); }
  // Replaces the settings as a whole. With `complets` false both ports are empty, which the
  // machine treats like missing settings: it goes to the suspension instead of connecting.
  void Parametres(TypeModeConnexion mode, bool udp, bool complets = true) {
    parametres = std::make_unique<TParametresReseauClientKc>(GS_Fichier, TClientsParametresReseau{});
    parametres->SetModeConnexion(mode);
    // Chooses how the controller is looked for: true leads to "contrôleur activé UDP", false to
    // "contrôleur activé TCP".
    parametres->GetParametresConnexionAuServeur().SetRechercheUdpActivee(udp);
    parametres->GetParametresConnexionAuServeur().SetPortTcpServeur(complets ? "5000" : "");
    parametres->GetParametresConnexionAuServeur().SetPortUdpServeur(complets ? "5001" : "");
  }

  // First member, so the session environment is set up before the fakes and taken down after them.
  essai_session::TEnvironnementSession env;
  // Declared before the modules, which were given the raw pointers, so the links are destroyed
  // after them.
  std::unique_ptr<TClientEssai> donnees, controleur;
  Intf<IGestionClientDonnees> moduleDonnees;
  Intf<IGestionClientLicences> moduleLicences;
  Intf<IInformationsMachineAEtats> informations;
  Intf<IMachineEtatClients> machine;
  Intf<TMessagesEssai> messages;
  // Empty at the start, and declared after the machine although the machine's source refers to it:
  // the source is meant for steps, which run while the whole bench is alive.
  std::unique_ptr<TParametresReseauClientKc> parametres;
};

}  // namespace

TEST(MachineEtatLanceur, RowsOfTheStatesWithFakeClientsAndWindows) {
  // A row gives the state entered, an optional preparation, the queue left after the step and the
  // whole log. The log is compared exactly, so a call too many fails the row as well.
  struct Cas {
    const char* nom;
    TypeEtatClient etat;
    std::function<void(TBanc&)> preparer;
    TypeSuiteEtatsClient file;
    Lignes appels;
  } cas[] = {
      {"0 suspend la recherche", EHC_SuspendreRechercheControleur, nullptr, {EHC_RechercheControleurSuspendue},
       {"fenêtres 100", "contrôleur désactivé UDP+TCP motif 0 vérifié", "données désactivé UDP+TCP motif 0 vérifié",
        "message réseau 0"}},
      {"2 : message de déconnexion, Non", EHC_DeconnecteDuControleur,
       [](TBanc& b) {
         // The answer stays at its default, mrNo: the machine asks the question, shows no window
         // and goes to the suspension.
         b.messages->EnAttente = true;
         // Complete direct settings, the same as in the next row, so the user's answer alone makes
         // the difference between the two.
         b.Parametres(MC_Direct, false);
       },
       {EHC_SuspendreRechercheControleur}, {"question réseau"}},
      {"2 : message de déconnexion, Oui", EHC_DeconnecteDuControleur,
       [](TBanc& b) {
         b.messages->EnAttente = true;
         // After a Yes the state carries on as if no message had been pending: it shows the
         // windows, then selects the server as in "2 direct".
         b.messages->Reponse = mrYes;
         b.Parametres(MC_Direct, false);
       },
       {EHC_ServeurSelectionne}, {"question réseau", "fenêtres 100"}},
      {"2 sans paramètres", EHC_DeconnecteDuControleur, nullptr, {EHC_SuspendreRechercheControleur}, {"fenêtres 100"}},
      {"2 paramètres incomplets", EHC_DeconnecteDuControleur, [](TBanc& b) { b.Parametres(MC_Direct, false, false); },
       {EHC_SuspendreRechercheControleur}, {"fenêtres 100"}},
      {"2 direct", EHC_DeconnecteDuControleur, [](TBanc& b) { b.Parametres(MC_Direct, false); },
       {EHC_ServeurSelectionne}, {"fenêtres 100"}},
      {"2 direct, données refusées", EHC_DeconnecteDuControleur,
       [](TBanc& b) {
         b.Parametres(MC_Direct, false);
         // The bench created this object, so its class is known and the cast back is valid. In
         // direct mode it is the data link's refusal that counts.
         static_cast<TClientDonneesEssai*>(b.moduleDonnees.get())->AccesRefuse = true;
       },
       {EHC_SuspendreRechercheControleur}, {"fenêtres 100"}},
      {"2 contrôleur refusé", EHC_DeconnecteDuControleur,
       [](TBanc& b) {
         b.Parametres(MC_ParControleur, true);
         // The controller's refusal is tested in the mode that goes through it. No "contrôleur
         // activé" line is expected, so the refusal is seen before the link is opened.
         static_cast<TLicencesEssai*>(b.moduleLicences.get())->Refuse = true;
       },
       {EHC_SuspendreRechercheControleur}, {"fenêtres 100"}},
      {"2 contrôleur en UDP", EHC_DeconnecteDuControleur, [](TBanc& b) { b.Parametres(MC_ParControleur, true); },
       {EHC_EnRechercheDuControleur}, {"fenêtres 100", "contrôleur activé UDP"}},
      {"2 contrôleur en TCP", EHC_DeconnecteDuControleur, [](TBanc& b) { b.Parametres(MC_ParControleur, false); },
       {EHC_EnRechercheDuControleur}, {"fenêtres 100", "contrôleur activé TCP"}},
      {"4", EHC_ControleurTrouve, nullptr, {}, {"fenêtres 100"}},
      {"7 contrôle réussi", EHC_ConnexionControleurPrete, nullptr, {EHC_ALoguerAuControleur},
       {"fenêtres 100", "vérification contrôleur"}},
      {"7 contrôle en échec", EHC_ConnexionControleurPrete, [](TBanc& b) { b.M().Controle = false; }, {},
       {"fenêtres 100", "vérification contrôleur"}},
      {"20", EHC_ServeurSelectionne, nullptr, {EHC_EnCoursDeConnexionAuServeur},
       {"fenêtres 100", "données activé TCP"}},
      {"11 : l'administrateur saisit le login", EHC_ALoguerAuControleur, [](TBanc& b) { b.M().LoginAuto() = true; },
       {EHC_EnCoursDeSaisieDuLoginControleur}, {"fenêtres 201"}},
      {"13", EHC_LoginControleurSaisi, nullptr, {EHC_EnCoursDeLoginAuControleur},
       {"fenêtres 202", "login donnees/controleur 030"}},
      {"15", EHC_LoginControleurAccepte, nullptr, {EHC_LogueAuControleur},
       {"fenêtres 100", "déverrouillé", "contrôle activé", "login serveur fermé"}},
      {"23 automatique", EHC_ConnexionServeurPrete, [](TBanc& b) { b.M().LoginAuto() = true; },
       {EHC_EnCoursDeSaisieDuLogin, EHC_LoginSaisi}, {"vérification contrôleur", "fenêtres 100"}},
      {"23 saisie", EHC_ConnexionServeurPrete, nullptr, {EHC_EnCoursDeSaisieDuLogin},
       {"vérification contrôleur", "fenêtres 210"}},
      {"23 contrôle en échec", EHC_ConnexionServeurPrete, [](TBanc& b) { b.M().Controle = false; },
       {EHC_EnCoursDeSaisieDuLogin}, {"vérification contrôleur"}},
      {"25", EHC_LoginSaisi, nullptr, {EHC_EnCoursDeLogin}, {"fenêtres 200", "login donnees/controleur 030"}},
      {"27 : aucune base chargée", EHC_Logue, nullptr, {EHC_EnEdition},
       {"fenêtres 100", "déverrouillé", "contrôle activé"}},
      {"30 : rien", EHC_EnEdition, nullptr, {}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new bench per row, since a step leaves its mark on the machine, the lock and the settings.
    TBanc banc;
    if (c.preparer) c.preparer(banc);
    banc.M().Preparer(c.etat);
    // Cleared once the bench and the row's preparation are done, so the log holds the step's own
    // calls.
    gAppels.clear();
    EXPECT_FALSE(banc.M().Avancer());  // a state was entered
    EXPECT_EQ(banc.M().GetEtat(), c.etat);
    EXPECT_EQ(banc.M().File(), c.file);
    EXPECT_EQ(gAppels, c.appels);
  }
}

TEST(MachineEtatLanceur, StepActsOnlyOnEnteringExceptOn8And30) {
  TBanc banc;
  banc.M().Preparer(EHC_ControleurTrouve);
  banc.M().Avancer();
  // Drops what entering the state logged, so the second step's silence can be checked.
  gAppels.clear();
  EXPECT_TRUE(banc.M().Avancer());  // nothing entered: no action
  EXPECT_EQ(gAppels, Lignes{});
}

// --- the application object -------------------------------------------------------

namespace {

using essai_modes_enregistrements::Filtrer;
using essai_modes_enregistrements::TEnregistrement;
using essai_modes_enregistrements::VerifierRetraits;

// The launcher itself, with its client modules built on links supplied by the test, so that no
// network is opened. The rest of its start and end is the production sequence.
class TLanceurEssai : public TApplicationServiceWebModeLanceur {
 public:
  using TApplicationServiceWebModeLanceur::TApplicationServiceWebModeLanceur;
  // The tests that watch the links set both pointers before Execute; the others leave them null.
  // The launcher does not own them.
  TNvClientDonnees* Donnees = nullptr;
  TNvClient* Controleur = nullptr;

 protected:
  TModulesClients CreerModulesClients() override {
    return {NouvelleInterface<IGestionClientDonnees, TClientDonneesEssai>(Donnees),
            Intf<IGestionClientLicences>(static_cast<IGestionClientLicences*>(Nouveau<TClientLicencesEssai>(Controleur)))};
  }
};

// Gives each test its own data folder, its own settings and an environment without a display. A
// test that wants a window puts the platform variable back for itself.
class ModeLanceur : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Racine());
    // The guards are optional members because the variables must be set here and released in
    // TearDown, before the folder they name is deleted.
    dossiers.emplace("KC_DOSSIERS_DONNEES", Racine());
    machine.emplace("KC_REGLAGES_MACHINE", Racine() + "/machine");
    utilisateur.emplace("KC_REGLAGES_UTILISATEUR", Racine() + "/utilisateur");
    // No display, whatever the machine running the tests has: the launcher
    // ends before its window.
    for (const char* nom : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "INVOCATION_ID", "NOTIFY_SOCKET"})
      affichage.emplace_back(std::make_unique<essai::TGardeEnv>(nom, std::nullopt));
  }
  void TearDown() override {
    // Comes first: the observer writes to a vector local to the test's body, which is gone by now,
    // and the finalizations below touch the registry.
    DefinirObservateurExtensions(nullptr);
    dossiers.reset();
    machine.reset();
    utilisateur.reset();
    affichage.clear();
    std::error_code ec;
    // The overload with an error code reports a failed deletion without throwing, so the two
    // finalizations below still run.
    std::filesystem::remove_all(Racine(), ec);
    TServicesApplication::Finaliser();
    // The singletons of one test must not be found by the next, which counts on registrations
    // being made afresh.
    TSingletonDictionnaireExtensions::Finaliser();
  }
  // The process number keeps test programs that run at the same time out of each other's folder.
  static std::string Racine() { return testing::TempDir() + "kc_mode_lanceur_" + std::to_string(getpid()); }
  std::optional<essai::TGardeEnv> dossiers, machine, utilisateur;
  std::vector<std::unique_ptr<essai::TGardeEnv>> affichage;
};

}  // namespace

// Runs the launcher from start to end without a display and checks the two sequences an observer
// noted. The order matters because a registered object may look up those registered before it.
TEST_F(ModeLanceur, RegistrationsAreMadeAndRemovedInOrder) {
  std::vector<TEnregistrement> vus;
  // Called for each addition (true) and each removal (false). The calls are kept in one vector, so
  // their order is that of the run.
  DefinirObservateurExtensions([&](bool ajout, const TGUID& g) { vus.push_back({ajout, g}); });
  // Declared before the launcher, so the links are still there while it is destroyed.
  TClientEssai donnees("données"), controleur("contrôleur");
  TLanceurEssai app(CreerInformationApplication(), nullptr);
  app.Donnees = &donnees;
  app.Controleur = &controleur;
  ::setenv("RelanceParSvcMaj", "1", 1);
  // Runs the mode through, removals included, so what follows looks at the traces left and not at
  // a running launcher.
  app.Execute();
  // The variable was set just before the run; the launcher has to take it out of its environment
  // so that it does not stay for what comes after.
  EXPECT_EQ(::getenv("RelanceParSvcMaj"), nullptr);
  EXPECT_EQ(app.CodeDeSortie(), TApplicationServiceWebModeLanceur::kCodeSortieSansFenetres);

  // Registration order to keep. The list is compared with the additions filtered on the same
  // identifiers, so another registration may come between two of these, but none of them may move.
  const std::vector<TGUID> ajouts = {IGestionMessagesEvenementsReseau::IID,
                                     IVerrouillageAdministrationAuthentification::IID,
                                     IUtilisateurConnecte::IID,
                                     IGestionClientLicences::IID,
                                     IGestionClientDonnees::IID,
                                     IParametresConnexionServiceNTClient::IID,
                                     IGestionBaseUtilisateurs::IID,
                                     IGestionNetBaseUtilisateurs::IID,
                                     IInstanciateurParametresServiceNT::IID,
                                     IGestionUtilisateurConnecte::IID,
                                     IGestionnaireLoginClient::IID,
                                     IInformationsMachineAEtats::IID,
                                     IMachineEtatClients::IID,
                                     IInitialisateurContexte::IID,
                                     IGestionTraitementDiffere::IID,
                                     IGestionReponseLogin::IID};
  EXPECT_EQ(Filtrer(vus, true, ajouts), ajouts);
  // The launcher opens no base: no list of network bases, no base cache, no
  // web-service settings; without windows, no skins nor image cache.
  for (const TGUID& jamais : {IListeNetBases::IID, IGestionCacheNetBase::IID, IGestionParametresServiceWeb::IID,
                              ui::IGestionSkin::IID, ui::IGestionCacheImages::IID})
    EXPECT_TRUE(Filtrer(vus, true, {jamais}).empty()) << jamais.ToString();
  // Not the plain reverse of the additions. IGestionnaireLoginClient goes before
  // IInformationsMachineAEtats, IGestionBaseUtilisateurs before IGestionNetBaseUtilisateurs, and
  // the lock before IUtilisateurConnecte, the same way round as they were registered. Replacing
  // the removals by a reversed loop would fail here.
  const std::vector<TGUID> retraits = {IGestionReponseLogin::IID,
                                       IGestionTraitementDiffere::IID,
                                       IInitialisateurContexte::IID,
                                       IMachineEtatClients::IID,
                                       IGestionnaireLoginClient::IID,
                                       IInformationsMachineAEtats::IID,
                                       IGestionUtilisateurConnecte::IID,
                                       IInstanciateurParametresServiceNT::IID,
                                       IGestionBaseUtilisateurs::IID,
                                       IGestionNetBaseUtilisateurs::IID,
                                       IParametresConnexionServiceNTClient::IID,
                                       IGestionClientDonnees::IID,
                                       IGestionClientLicences::IID,
                                       IVerrouillageAdministrationAuthentification::IID,
                                       IUtilisateurConnecte::IID,
                                       IGestionMessagesEvenementsReseau::IID};
  VerifierRetraits(vus, retraits);
  // The links are closed silently when the launcher ends.
  EXPECT_NE(std::find(gAppels.begin(), gAppels.end(), "données désactivé  motif 1 vérifié"), gAppels.end());
  // The two spaces are deliberate: the launcher closes the link with no protocol named, and an
  // empty set is written as an empty text.
  EXPECT_NE(std::find(gAppels.begin(), gAppels.end(), "contrôleur désactivé  motif 1 vérifié"), gAppels.end());
}

// Without a display it may use, the launcher ends with code 2 once its
// registrations are made, and never creates the application object: no
// display at all, a display no server answers on, systemd's variables with a
// display named.
TEST_F(ModeLanceur, EndsWithoutWindowsWhereNoDisplayMayBeUsed) {
  // The variables a row adds to the environment SetUp has emptied, so the first row, with none,
  // has no display at all.
  struct Cas {
    const char* nom;
    std::vector<std::pair<const char*, const char*>> variables;
  };
  // A display number no server listens on.
  int mort = 4242;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(mort))) ++mort;
  // The rows keep pointers into this string, so it must stay alive and unchanged as long as the
  // table.
  const std::string morte = ":" + std::to_string(mort);
  const std::vector<Cas> cas = {
      {"no display", {}},
      {"a display no server answers on", {{"DISPLAY", morte.c_str()}}},
      {"systemd's invocation", {{"DISPLAY", morte.c_str()}, {"INVOCATION_ID", "0123456789abcdef0123456789abcdef"}}},
      {"systemd's notification socket", {{"DISPLAY", ":0"}, {"NOTIFY_SOCKET", "/run/systemd/notify"}}},
      {"Wayland under systemd", {{"WAYLAND_DISPLAY", "wayland-0"}, {"INVOCATION_ID", "0123456789abcdef"}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Declared before the launcher, so the variables keep their values until it has been
    // destroyed.
    std::vector<std::unique_ptr<essai::TGardeEnv>> gardes;
    for (const auto& [nom, valeur] : c.variables) gardes.emplace_back(std::make_unique<essai::TGardeEnv>(nom, valeur));
    TLanceurEssai app(CreerInformationApplication(), nullptr);
    app.Execute();
    EXPECT_EQ(app.CodeDeSortie(), TApplicationServiceWebModeLanceur::kCodeSortieSansFenetres);
    // No window and no application object: the decision is made before either is created, so a
    // server without a display does not fail on it.
    EXPECT_EQ(app.Ecran(), nullptr);
    EXPECT_FALSE(ui::ApplicationGraphiqueCreee());
  }
}

// A launcher whose window opens (offscreen) and is closed at once, which
// notes what the registry holds while it runs.
using TReferenceClasseHint = ui::TReferenceClasse;

// Its fields are snapshots. Execute undoes the registrations before it returns, so the test could
// not look at them afterwards; they are taken at the end of Initialize and in LancerApplication,
// then compared by the test.
class TLanceurFenetreEssai : public TLanceurEssai {
 public:
  using TLanceurEssai::TLanceurEssai;
  bool ApplicationApresInitialize = false;
  bool CurseursApresInitialize = false;
  // Stays empty if no skin management is registered, which tells a missing registry entry from a
  // wrong set of colours.
  std::optional<ui::TJeuxCouleurs> JeuCle4;
  std::vector<std::string> NomsSkin0;
  // The treated pictures as the cache gives them, and their base squares.
  std::vector<std::pair<QImage, QImage>> Traitees;
  // The hint manager once the mode started: its default class, and whether
  // it ate a tooltip event (it filters the application's events).
  bool HintManagerApresInitialize = false;
  // The message handlers on the stack once started, the top one skinned.
  size_t GestionnairesMessages = 0;
  bool GestionnaireSkin = false;
  TReferenceClasseHint DefautHint = nullptr;
  TReferenceClasseHint HintListe = nullptr;
  bool InfoBulleMangee = false;
  // What the message display showed: the fiche's caption, text line and trace.
  std::string CaptionMessage, TitreMessage, TraceMessage, NomApplication;
  // The report targets' save dialog and folder opening, once started.
  bool DialogueFichiersInstalle = false;
  bool OuvertureDossierInstallee = false;

  // Runs the real initialization first, then notes what it has put in place. Taken earlier, these
  // readings would all miss.
  void Initialize() override {
    TLanceurEssai::Initialize();
    DialogueFichiersInstalle = EnregistrerLeFichierSousInstalle() != nullptr;
    // The qualifier is needed: inside the class the field of the same name hides the function.
    OuvertureDossierInstallee = kc::OuvertureDossierInstallee() != nullptr;
    ApplicationApresInitialize = ui::ApplicationGraphiqueCreee();
    CurseursApresInitialize = ui::CurseursEnregistres();
    HintManagerApresInitialize = GetHintManager() != nullptr;
    // The count and the skinned top are specific to this class, not to the interface. If another
    // stack were registered, the fields would keep 0 and false, and the test would fail.
    if (auto* pile = dynamic_cast<TPileGestionMessageSimple*>(
            TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>().get())) {
      GestionnairesMessages = pile->Nombre();
      GestionnaireSkin = dynamic_cast<ui::TGestionMessageSimpleSkin*>(pile->Sommet().get()) != nullptr;
    }
  }
  // Works while the launcher is running: it reads the hints, skins and pictures, lets a message
  // appear and be closed, then closes the window so that Execute can end.
  void LancerApplication() override {
    TLanceurEssai::LancerApplication();
    if (ui::THintManager* hints = GetHintManager()) {
      DefautHint = hints->FDefautTypeHint;
      // The table goes by Qt meta-object, so the class of hint is found from the control's class
      // without creating a list.
      HintListe = hints->FAssociationClasseHint.GetValeur(&ui::TVespraStringList::staticMetaObject);
      QWidget controle;
      QHelpEvent bulle(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
      // Sent by hand to a widget that is never shown, so the event passes through the
      // application's filters without a mouse or a real tooltip delay.
      InfoBulleMangee = QApplication::sendEvent(&controle, &bulle);
    }
    if (auto skins = TSingletonDictionnaireExtensions::TryGet<ui::IGestionSkin>()) {
      ui::TJeuxCouleurs jeu;
      // Asks by key for an entry that belongs to no numbered skin, and copies it before the skins
      // are removed.
      skins->GetJeuCouleurs(4, jeu);
      JeuCle4 = jeu;
    }
    for (const char* nom : {"CoursFixe", "MaximumDemiJourParSemaine", "MotifAbsenceInjustifie"})
      Traitees.emplace_back(ui::GetImageEnCache(nom, nullptr, false)->Image(), QImage());
    // Matched with the names above by position: "CoursFixe" with "CarreOrange16",
    // "MaximumDemiJourParSemaine" with "DiagFicheCoursMauveDemi", "MotifAbsenceInjustifie" with
    // "AbsProfMotifPersonnel". The two lists have to change together.
    const char* bases[] = {"CarreOrange16", "DiagFicheCoursMauveDemi", "AbsProfMotifPersonnel"};
    for (size_t i = 0; i < Traitees.size(); ++i)
      Traitees[i].second = ui::ChargerGraphic(ui::ClassePngImage, bases[i])->Image();
    // A message shows in a wait window until it is closed (hiding it ends the wait).
    NomApplication = FInformation->GetNomApplication();
    // Has to be queued before the message is shown, because that call does not return until the
    // window is hidden. The timer fires inside the wait, reads the window and hides it.
    QTimer::singleShot(0, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* fiche = dynamic_cast<ui::TFichePatience*>(w); fiche && fiche->isVisible()) {
          // The texts are copied before the window is hidden, since hiding it lets the waiting
          // call go on and dispose of it.
          CaptionMessage = fiche->Titre()->Caption();
          TitreMessage = fiche->PanelTexte()->Caption();
          TraceMessage = fiche->Trace();
          fiche->hide();
        }
    });
    AfficherMessage("Erreur Base de données", "La base est verrouillée.");
    // Without this the launcher would stay in its event loop and the test would not end.
    Ecran()->Fermer();
  }
};

// With a display (offscreen here), the application object exists before the
// registrations: the image cache comes after the journals, the skins after
// the network-event display; both go at their places, then the
// application object.
TEST_F(ModeLanceur, WithAWindowTheSkinsAndTheImageCacheAreRegisteredInOrder) {
  // Puts back, for this test, one of the variables SetUp removed. The offscreen platform gives Qt
  // windows without a screen. Declared before the launcher, the guard outlives it.
  essai::TGardeEnv plateforme("QT_QPA_PLATFORM", "offscreen");
  std::vector<TEnregistrement> vus;
  DefinirObservateurExtensions([&](bool ajout, const TGUID& g) { vus.push_back({ajout, g}); });
  TClientEssai donnees("données"), controleur("contrôleur");
  TLanceurFenetreEssai app(CreerInformationApplication(), nullptr);
  app.Donnees = &donnees;
  app.Controleur = &controleur;
  app.Execute();
  // A normal end gives 0, as opposed to kCodeSortieSansFenetres for a launcher that found no
  // display.
  EXPECT_EQ(app.CodeDeSortie(), 0);
  EXPECT_TRUE(app.ApplicationApresInitialize);
  EXPECT_TRUE(app.CurseursApresInitialize);  // filled when the application object was made
  EXPECT_FALSE(ui::ApplicationGraphiqueCreee());  // gone after the removals
  // The hint manager: created at Initialize, the balloon its default,
  // filtering the application's events once started, freed at Finalize.
  EXPECT_TRUE(app.HintManagerApresInitialize);
  // Every message of the mode is a message box.
  EXPECT_EQ(app.GestionnairesMessages, 1u);
  EXPECT_TRUE(app.GestionnaireSkin);
  EXPECT_EQ(app.DefautHint, &ui::TNvHintBulle::staticMetaObject);
  EXPECT_EQ(app.HintListe, &ui::TNvHintArrondiBlanc::staticMetaObject);
  // Shows that the manager's filter is in place on the application, beyond the mere existence of
  // the manager.
  EXPECT_TRUE(app.InfoBulleMangee);
  EXPECT_EQ(app.GetHintManager(), nullptr);
  // With windows, a message waits in a wait window for the user.
  ASSERT_FALSE(app.NomApplication.empty());
  // The assertion above rules out two empty texts passing for a match.
  EXPECT_EQ(app.CaptionMessage, app.NomApplication);
  EXPECT_EQ(app.TitreMessage, "Erreur Base de données");
  // The trace holds the message's text and then a closing line, each ended by a line break.
  EXPECT_EQ(app.TraceMessage, "La base est verrouillée.\nFin de traitement\n");
  // The report targets' hooks: installed with the windows, removed at the end.
  EXPECT_TRUE(app.DialogueFichiersInstalle);
  EXPECT_TRUE(app.OuvertureDossierInstallee);
  // The hooks are process-wide; one left installed would call into windows that no longer exist.
  EXPECT_EQ(EnregistrerLeFichierSousInstalle(), nullptr);
  EXPECT_EQ(OuvertureDossierInstallee(), nullptr);

  // Just the entries that a window adds and their neighbours: the image cache falls between the
  // journals and the network messages, the skins between the network messages and the lock. The
  // other test checks the remaining order.
  const std::vector<TGUID> ajouts = {IJournauxEvenements::IID, ui::IGestionCacheImages::IID,
                                     IGestionMessagesEvenementsReseau::IID, ui::IGestionSkin::IID,
                                     IVerrouillageAdministrationAuthentification::IID};
  EXPECT_EQ(Filtrer(vus, true, ajouts), ajouts);
  // The four entries shared with the list above leave in the reverse order: skins, network
  // messages, image cache, journals. What draws goes before the pictures it draws with.
  const std::vector<TGUID> retraits = {IUtilisateurConnecte::IID, ui::IGestionSkin::IID,
                                       IGestionMessagesEvenementsReseau::IID, ui::IGestionCacheImages::IID,
                                       IJournauxEvenements::IID};
  VerifierRetraits(vus, retraits);
  // Key 4 holds "Caramel" though no skin bears that number.
  ASSERT_TRUE(app.JeuCle4.has_value());
  EXPECT_EQ(*app.JeuCle4, ui::JeuCouleursCaramel());
  // The treatments are registered: each picture is its base square, of the
  // same size, with a letter written on it.
  ASSERT_EQ(app.Traitees.size(), 3u);
  // The base is checked first: an image that failed to load, or a tiny one, would make the
  // comparisons below pass or fail for the wrong reason.
  for (const auto& [traitee, base] : app.Traitees) {
    EXPECT_FALSE(base.isNull());
    EXPECT_GT(base.width(), 2);
    EXPECT_EQ(traitee.size(), base.size());
    // Both go to the same format first, so the difference found lies in the pixels and not in how
    // they are stored.
    EXPECT_NE(traitee.convertToFormat(QImage::Format_ARGB32), base.convertToFormat(QImage::Format_ARGB32));
  }
}

// The first launcher is still in scope when the second one runs, though its own Execute has
// returned. The second must reach the usual end without a display and not be turned away as a
// duplicate.
TEST_F(ModeLanceur, TwoLaunchersMayRunAtOnce) {
  TLanceurEssai a(CreerInformationApplication(), nullptr);
  a.Execute();
  TLanceurEssai b(CreerInformationApplication(), nullptr);
  b.Execute();
  EXPECT_EQ(b.CodeDeSortie(), TApplicationServiceWebModeLanceur::kCodeSortieSansFenetres);
}

// --- the label of a planning's service --------------------------------------------------

TEST_F(ModeLanceur, ServiceLabelOfAPlanning) {
  auto information = CreerInformationApplication();
  const std::string guid = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
  // Without users base: the GUID.
  EXPECT_EQ(CreerParametresServiceNT(information, nullptr, guid)->Titre(),
            "Service Web KC" + TypeVersion(information->GetVersion(), 2).EnChaine("") + " " + guid);

  // A real users base created for the test, so the title is built from stored records and not from
  // a fake's answers.
  auto gestion = NouvelleInterface<IGestionBaseUtilisateurs, TGestionBaseUtilisateurs>(
      NouvelleInterface<IInstanciateurBaseUTI, TInstanciateurBaseUTIKCClient>(2), "", std::function<std::string()>(),
      nullptr);
  gestion->CreerBase();
  Intf<IGestionNetBaseUtilisateurs> net;
  // Asks the same object for its second interface, the one the service's settings take.
  ASSERT_TRUE(Supports(gestion, net));
  // "Service Web KC" has 14 characters and the short version three, so position 17 is the space
  // after the version. A version text of another length would shift this cut.
  EXPECT_EQ(CreerParametresServiceNT(information, net, "")->Titre().substr(17), " en cours de dev");
  // A planning the users base does not know.
  auto inconnu = CreerParametresServiceNT(information, net, guid);
  // The identifier, the command line and the dependencies are available although the planning is
  // unknown; the title alone needs the record and raises the error below.
  EXPECT_EQ(inconnu->Identifiant().substr(0, 8), "SVCWEBKC");
  // The leading space belongs to the text, and the GUID is quoted as a single argument.
  EXPECT_EQ(inconnu->LigneDeCommande(), " -Serveur \"" + guid + "\"");
  EXPECT_EQ(inconnu->Dependances(), std::vector<std::string>{"HTTP"});
  try {
    inconnu->Titre();
    // Reached only if the title was built without an exception, which would hide a missing
    // planning behind a false label.
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TParametresServicesNTServeurDonnees : Serveur secondaire introuvable");
  }
  // Known: the data server's system name, then the published name when there is one.
  TBaseXiUTI* base = gestion->GetBaseXiUTI();
  TypeServeurDonnees serveur;
  serveur.GUID = "{AAAAAAAA-0000-0000-0000-000000000001}";
  serveur.NomSysteme = "SRV1";
  // The data server is created first because the planning's record refers to it by the number
  // returned here.
  const uint32_t numeroServeur = base->XiServeurDonnees()->Creer(serveur);
  TypeServeurSecondaire secondaire;
  secondaire.GUID = guid;
  secondaire.NumeroServeurDonnees = numeroServeur;
  secondaire.Genre = TypeGenreServeurSecondaire::GSS_ServeurServiceWeb;
  const uint32_t numero = base->XiServeurSecondaire()->Creer(secondaire);
  // The same object that failed above now succeeds: the title is looked up at each call, so a
  // record created later is taken into account.
  const std::string titre = inconnu->Titre();
  // The search starts at 15 to skip the spaces at 7 and 11 inside "Service Web KC". With a version
  // of three characters it finds the one at 17, and the rest, from 18, is "SRV1".
  EXPECT_EQ(titre.substr(titre.find(' ', 15) + 1), "SRV1");
  secondaire.NomPublie = "Planning 2026";
  // The published name reaches the base with this call; changing the local record alone is not
  // enough.
  base->XiServeurSecondaire()->Modifier(numero, secondaire);
  const std::string titre2 = inconnu->Titre();
  // The published name is added after the system name and does not replace it.
  EXPECT_EQ(titre2.substr(titre2.find(' ', 15) + 1), "SRV1 - Planning 2026");
}

}  // namespace essai_modes_mode_lanceur
