// The server mode's application object: its registrations and their removal
// in order (never the skins nor the image cache: it shows no window), the end
// of the mode, the single-instance check, the unattended
// login and, run as a service, the relay of the update service's stop to the
// administration programs; the web service's controller: its refusals, captions,
// request threads and the start of the HTTP server on the published planning.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/Dossiers.h"
#include "app/JournalEvenements.h"
#include "app/LigneDeCommande.h"
#include "app/MessagesSimples.h"
#include "app/ParametresServiceNT.h"
#include "app/ServiceNTNorvel.h"
#include "app/ServicesApplication.h"
#include "modes/ModeServeur.h"
#include "modes/ParametresConnexionClientKC.h"
#include "modes/ParametresServiceWeb.h"
#include "core/settings/Registre.h"
#include "platform/Environnement.h"
#include "webservice/ServeurHttpSvcW.h"
#include "app/parametres/PersistanceParametres.h"
#include "clientserver/session/ModeExclusif.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/orders/ServiceTransfertFlux.h"
#include "clientserver/session/GestionIdleClient.h"
#include "clientserver/session/GestionReponseLogin.h"
#include "clientserver/session/InitialisateurContexte.h"
#include "clientserver/session/MemorisationServeurPourMaj.h"
#include "clientserver/session/MessagesEvenementsReseau.h"
#include "clientserver/session/ParametresConnexionServiceNT.h"
#include "clientserver/session/RapportErreur.h"
#include "clientserver/session/RecuperateurConfiguration.h"
#include "clientserver/session/TraitementDiffere.h"
#include "clientserver/session/UtilisateurConnecte.h"
#include "core/object/ObservateurExtensions.h"
#include "platform/BouclePrincipale.h"
#include "netbase/GestionCacheNetBase.h"
#include "netbase/ListeNetBases.h"
#include "ui/base/ApplicationGraphique.h"
#include "ui/controls/skin/GestionCacheImages.h"
#include "ui/controls/skin/GestionSkin.h"
#include "tests/clientserver/session/SessionEssai.h"
#include "tests/commun/Essais.h"
#include "tests/modes/EnregistrementsEssai.h"
#include "tests/tools/BoucleOisive.h"
#include "tests/tools/NotifieurMiseAJourEssai.h"
#include "output/impression/DefinitionImpression.h"
#include "tools/AdministrationADistance.h"
#include "tools/CanalLocal.h"
#include "tools/ClientSvcMaj.h"
#include "tools/InterlocuteursCanalLocal.h"
#include "tools/ClientSvcMajPropositions.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_modes_mode_serveur {

using namespace kc;
using essai_session::TClientDonneesEssai;
using essai_session::TClientLicencesEssai;

namespace {

// Shared by the links of a test: Desactiver appends to it, so the order of the entries is the
// order of the calls. It is a process-wide global, hence the clearing in the fixture's SetUp.
std::vector<std::string> gAppels;

// A link that records its deactivations.
class TLienEssai : public TNvClientDonnees {
 public:
  explicit TLienEssai(std::string nom) : FNom(std::move(nom)) {}
  bool Activer(TypeContexteActivation&, bool) override { return true; }
  bool Desactiver(TypeContexteDesactivation& c, bool) override {
    // The entry is written before the raise below, so a link that fails still leaves its trace.
    // With Motif 1 and VerifierClients set, the link named "données" records "données désactivé
    // motif 1 vérifié".
    gAppels.push_back(FNom + " désactivé motif " + std::to_string(c.Motif) + (c.VerifierClients ? " vérifié" : ""));
    if (Lever) throw Exception("refus");
    return true;
  }
  // Set by a test before Execute to make this link raise from Desactiver; the other links keep
  // returning true.
  bool Lever = false;

 private:
  std::string FNom;
};

// Message handler that displays nothing: it stores "title|message" and answers at once with what
// ReponseSansAffichage gives for the buttons, so a question cannot block a test. A message without
// a title is stored with a leading "|", as the single-instance test expects.
class TMessagesEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TMessagesEssai() : TImplemente(true) {}
  int AfficherMessage(bool, const std::string& message, const std::string& titre, uint8_t, uint16_t boutons,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    Vus.push_back(titre + "|" + message);
    return ReponseSansAffichage(boutons);
  }
  int AfficherMessageAvecDelai(const std::string& message, const std::string& titre, uint32_t, uint8_t,
                               uint16_t boutons, uint8_t, uint8_t) override {
    Vus.push_back(titre + "|" + message);
    return ReponseSansAffichage(boutons);
  }
  bool MessageEnCours() override { return false; }
  std::vector<std::string> Vus;
};

// Application under test with its links, message display and search replaced. Donnees and
// Controleur point to locals of the test and must be set before Execute, since CreerModulesClients
// passes them on. The remaining fields are filled during the run and read by the test afterwards.
class TServeurEssai : public TApplicationServiceWebModeServeur {
 public:
  using TApplicationServiceWebModeServeur::TApplicationServiceWebModeServeur;
  TLienEssai* Donnees = nullptr;
  TLienEssai* Controleur = nullptr;
  // Messages passed to the application's own AfficherMessage. Those sent through the handler stack
  // land in Affiches instead, so a test that expects silence in both ways has to look at both.
  std::vector<std::string> Messages;
  // What the state machine holds once the mode started.
  std::optional<bool> LoginAutomatique;
  // Stays empty if the search is not reached, and becomes "(aucun)" if it is reached but reading
  // the login raises; the two cases can thus be told apart.
  std::string LoginInformations;
  uint8_t ModeDeLogin = 0;
  // Kinds found at the start of the search, in the order probed. It stays empty when the mode
  // stops earlier, which the refusal tests use as their sign that the search was not reached.
  std::vector<uint32_t> Interlocuteurs;

  void AfficherMessage(const std::string& titre, const std::string& message) override {
    Messages.push_back(titre + "|" + message);
  }
  // The messages shown through the handler stack once it exists.
  // Whether a hint manager existed once initialised (never: no windows).
  bool HintManager = false;
  void Initialize() override {
    // The base class runs first because the hint manager and the handler stack are looked up just
    // after it. If no stack is registered by then, TryGet gives null and Affiches is simply not
    // pushed.
    TApplicationServiceWebModeServeur::Initialize();
    HintManager = GetHintManager() != nullptr;
    if (auto pile = TSingletonDictionnaireExtensions::TryGet<IPileGestionMessageSimple>())
      pile->Empiler(Intf<IGestionMessageSimple>(Affiches.get()));
  }
  // Held by the application object rather than by the stack alone, so the test can still read Vus
  // once Execute has returned and the extensions are removed.
  Intf<TMessagesEssai> Affiches{Nouveau<TMessagesEssai>()};

 protected:
  // Gives the mode a data client and a licence client built on the test's links, which is how the
  // end of the mode reaches TLienEssai::Desactiver and fills gAppels.
  TModulesClients CreerModulesClients() override {
    return {NouvelleInterface<IGestionClientDonnees, TClientDonneesEssai>(Donnees),
            Intf<IGestionClientLicences>(static_cast<IGestionClientLicences*>(Nouveau<TClientLicencesEssai>(Controleur)))};
  }
  // The machine is not driven here: the loop ends at once.
  void LancerRecherche() override {
    // Each extension is looked up separately, and a missing one leaves its fields as they were.
    // LoginAutomatique therefore stays without a value, which differs from a machine that answers
    // false.
    if (auto m = TSingletonDictionnaireExtensions::TryGet<IMachineEtatClients>()) LoginAutomatique = m->GetLoginAutomatique();
    if (auto i = TSingletonDictionnaireExtensions::TryGet<IInformationsMachineAEtats>()) {
      // Reading the login may raise; the exception is caught here so that the login mode just
      // after is still recorded and the loop still ends.
      try {
        LoginInformations = i->GetLogin().GetValeurEnClair();
      } catch (const Exception&) {
        LoginInformations = "(aucun)";
      }
      ModeDeLogin = i->GetModeDeLogin();
    }
    if (auto g = TSingletonDictionnaireExtensions::TryGet<IGestionnaireInterlocuteurs>())
      for (uint32_t genre : {1u, 2u, 4u, 8u}) {
        // A kind counts only if the manager returns true and also hands back a non-null
        // interlocutor. The reference is fresh for each kind, so one found earlier cannot make a
        // later kind look present.
        Intf<IInterlocuteur> i;
        if (g->TryGetInterlocuteur(genre, i) && i) Interlocuteurs.push_back(genre);
      }
    // Replaces the real search: the end is requested straight away, so Execute goes on to the
    // removals and the stopping of the links without any server to connect to.
    TApplicationNorvelVcl::Terminer();
  }
};

// A server run as a service that, once started, connects an administration
// program to its pipe, then is stopped by the update service: the program's
// notices of a stop for an update are counted.
class TServeurArretMajEssai : public TServeurEssai {
 public:
  using TServeurEssai::TServeurEssai;
  bool Connecte = false;
  // Incremented through the address given to the notifier in Relayer, so it must outlive that
  // notifier's use; as a member of the application it does.
  int Arrets = 0;

 protected:
  // Takes the place of the parent's version, so Interlocuteurs and the login fields stay unset
  // here. The end is requested even when Relayer gives up early, otherwise Execute would keep
  // running.
  void LancerRecherche() override {
    Relayer();
    TApplicationNorvelVcl::Terminer();
  }

 private:
  // Plays both outside parties within the server's own process: it opens the client end of the
  // administration pipe, waits for the link, then calls the stop that the update service would ask
  // for and waits for the notice to come back.
  void Relayer() {
    auto service = TSingletonDictionnaireExtensions::TryGet<IParametresServicesNT>();
    auto basNiveau = TSingletonDictionnaireExtensions::TryGet<IClientBasNiveauSvcMaj>();
    // The cast reaches the concrete class on which ArretPourMaj is called below. If the service
    // parameters or this class are missing, the method returns with Connecte still false and the
    // test fails on that, without a null dereference.
    auto* clientMaj = dynamic_cast<TClientBasNiveauSvcMaj*>(basNiveau.get());
    if (!service || !clientMaj) return;
    Intf<IInformationApplication> information = CreerInformationApplication();
    // The name has to match the one the server listens on, so it is built from the running
    // application's own product name, country code and service identifier. Any difference would
    // leave the program without a server and Connecte false.
    const std::string tube = NomTubeAdministration(information->GetNomProduit(), "SERVICEWEB",
                                                   information->GetCodePays(), service->Identifiant());
    TRegleAcces regle;
    // Both ends of the pipe live in this process, so its effective user is the one to list in the
    // access rule.
    regle.Utilisateurs.push_back(::geteuid());
    const TReglagesCanauxLocaux reglages = TReglagesCanauxLocaux::Machine();
    Intf<IInterlocuteurLocalServiceCommunication> admin = CreerInterlocuteurLocalServiceCommunication(
        1, CreerPointDAttacheClient(tube, false, regle, reglages), 128, reglages);
    // The notifier is put in place before the interlocutor is activated, so that no notice can
    // come in ahead of it.
    Nouveau<essai::TNotifieurMiseAJourEssai>(&admin->ListeProxiesLocale(), &Arrets);
    admin->SetActif(true);
    // The loop has to turn while waiting, because the server's side of the connection is served by
    // the same process. The wait ends as soon as one distant interlocutor is known.
    Connecte = essai::TournerOisif([&] { return !admin->InterlocuteursDistants().empty(); });
    if (Connecte) {
      bool relancer = false;
      clientMaj->ArretPourMaj(relancer);
      // The result is not kept: if no notice comes, Arrets stays at 0 and the test's comparison
      // with 1 reports it.
      essai::TournerOisif([&] { return Arrets > 0; });
    }
    // Done whether or not the connection succeeded, so that the client end is closed before the
    // application ends.
    admin->SetActif(false);
  }
};

using essai_modes_enregistrements::Filtrer;
using essai_modes_enregistrements::TEnregistrement;
using essai_modes_enregistrements::VerifierRetraits;

// Gives each test its own settings folders and command line, then finalises the process-wide
// singletons. The tests build several applications in one process, so what one leaves behind would
// be found by the next.
class ModeServeur : public ::testing::Test {
 protected:
  void SetUp() override {
    gAppels.clear();
    std::filesystem::create_directories(Racine());
    // The guards are optionals so that they can be set here and outlive SetUp; TearDown ends them
    // explicitly with reset. All three folders lie under Racine, which is removed in one go.
    dossiers.emplace("KC_DOSSIERS_DONNEES", Racine());
    machine.emplace("KC_REGLAGES_MACHINE", Racine() + "/machine");
    utilisateur.emplace("KC_REGLAGES_UTILISATEUR", Racine() + "/utilisateur");
    // The command line decides how the mode runs: "ServiceWeb" alone is interactive, and tests
    // that want a service add "-svc" before building the application.
    TLigneDeCommande::DefinirParametres({"ServiceWeb"});
  }
  void TearDown() override {
    // The observer must go first: the tests' observers capture a local vector by reference, and
    // that vector is gone by now. A removal reported by the finalisations below would write into
    // it.
    DefinirObservateurExtensions(nullptr);
    ::unsetenv("RelanceParSvcMaj");
    TLigneDeCommande::DefinirParametres({"ServiceWeb"});
    dossiers.reset();
    machine.reset();
    utilisateur.reset();
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal, so the finalisations
    // that follow still run.
    std::filesystem::remove_all(Racine(), ec);
    TSingletonServiceNTNorvel::Finaliser();
    TServicesApplication::Finaliser();
    TSingletonDictionnaireExtensions::Finaliser();
  }
  // The process id keeps test processes running at the same time out of each other's folders, and
  // TearDown of one from deleting the files of another.
  static std::string Racine() { return testing::TempDir() + "kc_mode_serveur_" + std::to_string(getpid()); }
  // A planning name of its own per test: the instance lock stays with the
  // test process.
  static std::string Planning(const char* suffixe) {
    // Ten hexadecimal digits and the final null. With the two-character suffix they fill the
    // twelve digits of a GUID's last group: process 4660 (0x1234) and "01" give
    // "{5E0C2B6A-0000-4000-8000-000000123401}". A suffix of another length would no longer form a
    // GUID, and the mode would refuse it.
    char pid[11];
    std::snprintf(pid, sizeof pid, "%010X", static_cast<unsigned>(getpid()));
    return std::string("{5E0C2B6A-0000-4000-8000-") + pid + suffixe + "}";
  }
  std::optional<essai::TGardeEnv> dossiers, machine, utilisateur;
};

TEST_F(ModeServeur, RegistrationsAreMadeAndRemovedInOrder) {
  std::vector<TEnregistrement> vus;
  // Installed before the application is built, so that a registration made as early as its
  // constructor would be seen as well.
  DefinirObservateurExtensions([&](bool ajout, const TGUID& g) { vus.push_back({ajout, g}); });
  TLienEssai donnees("données"), controleur("contrôleur");
  donnees.Lever = true;  // a link that fails to stop does not stop the end
  TServeurEssai app(CreerInformationApplication(), CreerContexteExecution(Planning("01")));
  app.Donnees = &donnees;
  app.Controleur = &controleur;
  // Runs the whole life of the mode, from initialisation through the shortened search to the end,
  // so vus then holds the additions and the removals together.
  app.Execute();
  EXPECT_EQ(app.CodeDeSortie(), 0);
  // The streamed part is evaluated only when the expectation fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(app.Messages.empty()) << app.Messages.front();

  // The expected additions in their exact order. The same list serves as the filter, so
  // registrations outside it do not disturb the comparison, while moving or dropping one of these
  // breaks it.
  const std::vector<TGUID> ajouts = {IListeNetBases::IID,
                                     IInstanciateurGestionNetBaseAffichee::IID,
                                     IGestionParametresServiceWeb::IID,
                                     IGestionMessagesEvenementsReseau::IID,
                                     IVerrouillageAdministrationAuthentification::IID,
                                     IUtilisateurConnecte::IID,
                                     IGestionClientLicences::IID,
                                     IGestionClientDonnees::IID,
                                     IGestionBaseUtilisateurs::IID,
                                     IGestionNetBaseUtilisateurs::IID,
                                     IParametresServicesNT::IID,
                                     IGestionnaireLoginClient::IID,
                                     IParametresConnexionServiceNTClient::IID,
                                     IGestionUtilisateurConnecte::IID,
                                     IDefinitionImpression::IID,
                                     IDefinitionImpressionKC::IID,
                                     IInformationsMachineAEtats::IID,
                                     IMachineEtatClients::IID,
                                     IStockageConnexionServeurPourMaj::IID,
                                     IGestionMemorisationServeurPourMaj::IID,
                                     IGestionParametresConnexionClientKC::IID,
                                     IInitialisateurContexte::IID,
                                     IGestionCacheNetBase::IID,
                                     IGestionTraitementDiffere::IID,
                                     IClientBasNiveauSvcMaj::IID,
                                     IClientSvcMaj::IID,
                                     IClientSvcMajSecondaire::IID,
                                     IGestionReponseLogin::IID,
                                     IFenetrePrincipaleServiceWeb::IID,
                                     IManipulationEtatModeExclusif::IID,
                                     IConsultationEtatModeExclusif::IID,
                                     IGestionRapportErreur::IID,
                                     IGestionIdleClient::IID};
  EXPECT_EQ(Filtrer(vus, true, ajouts), ajouts);

  // Not simply the additions reversed: IFenetrePrincipaleServiceWeb goes before
  // IGestionRapportErreur although it was added before it too. The list also holds interfaces
  // absent from the additions above, such as IServiceTransfertFlux and
  // IPersistanceParametresApplicatif.
  const std::vector<TGUID> retraits = {IGestionIdleClient::IID,
                                       IFenetrePrincipaleServiceWeb::IID,
                                       IGestionRapportErreur::IID,
                                       IClientSvcMaj::IID,
                                       IClientSvcMajSecondaire::IID,
                                       IClientBasNiveauSvcMaj::IID,
                                       IConsultationEtatModeExclusif::IID,
                                       IManipulationEtatModeExclusif::IID,
                                       IGestionTraitementDiffere::IID,
                                       IGestionCacheNetBase::IID,
                                       IGestionReponseLogin::IID,
                                       IGestionMemorisationServeurPourMaj::IID,
                                       IStockageConnexionServeurPourMaj::IID,
                                       IMachineEtatClients::IID,
                                       IInformationsMachineAEtats::IID,
                                       IGestionnaireTransfertFluxClient::IID,
                                       IServiceTransfertFlux::IID,
                                       IDefinitionImpressionKC::IID,
                                       IDefinitionImpression::IID,
                                       IGestionUtilisateurConnecte::IID,
                                       IGestionParametresConnexionClientKC::IID,
                                       IParametresConnexionServiceNTClient::IID,
                                       IGestionnaireLoginClient::IID,
                                       IParametresServicesNT::IID,
                                       IGestionBaseUtilisateurs::IID,
                                       IGestionNetBaseUtilisateurs::IID,
                                       IGestionParametresServiceWeb::IID,
                                       IInitialisateurContexte::IID,
                                       IGestionClientDonnees::IID,
                                       IGestionClientLicences::IID,
                                       IVerrouillageAdministrationAuthentification::IID,
                                       IUtilisateurConnecte::IID,
                                       IGestionMessagesEvenementsReseau::IID,
                                       IPersistanceParametresApplicatif::IID,
                                       IInstanciateurGestionNetBaseAffichee::IID,
                                       IListeNetBases::IID};
  VerifierRetraits(vus, retraits);
  // The interlocutors of kinds 1, 2, 4 and 8; both links stopped silently
  // at the end, data link first, even when it raises.
  EXPECT_EQ(app.Interlocuteurs, (std::vector<uint32_t>{1, 2, 4, 8}));
  // The first entry comes from the link that raises, the second from the one stopped after it;
  // finding both shows that the exception did not cut the sequence short.
  const std::vector<std::string> fin = {"données désactivé motif 1 vérifié", "contrôleur désactivé motif 1 vérifié"};
  EXPECT_EQ(gAppels, fin);
  // Interactive, without restart by the update service: no unattended login.
  EXPECT_EQ(app.LoginAutomatique, std::optional<bool>(false));
  EXPECT_EQ(app.ModeDeLogin, 0);
}

// The server never shows windows: even where a display could be used, it
// makes no application object, hence neither the skins, the image cache nor
// the hint manager, interactive or as a service (-svc).
TEST_F(ModeServeur, NeitherSkinsNorImageCacheEvenWithADisplay) {
  // Qt's offscreen platform needs no real screen, so a graphical application could be created
  // here. Its absence then comes from the mode's choice and not from the machine running the test.
  essai::TGardeEnv plateforme("QT_QPA_PLATFORM", "offscreen");
  essai::TGardeEnv display("DISPLAY", ":0");
  const struct {
    const char* nom;
    std::vector<std::string> ligne;
    // A planning for each case, since the instance lock of the first would otherwise stop the
    // second.
    const char* planning;
  } cas[] = {{"interactive", {"ServiceWeb"}, "07"}, {"-svc", {"ServiceWeb", "-svc"}, "08"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TLigneDeCommande::DefinirParametres(c.ligne);
    std::vector<TEnregistrement> vus;
    DefinirObservateurExtensions([&](bool ajout, const TGUID& g) { vus.push_back({ajout, g}); });
    TLienEssai donnees("données"), controleur("contrôleur");
    TServeurEssai app(CreerInformationApplication(), CreerContexteExecution(Planning(c.planning)));
    app.Donnees = &donnees;
    app.Controleur = &controleur;
    app.Execute();
    // Detached inside the loop because vus ends with this iteration while the observer is
    // process-wide.
    DefinirObservateurExtensions(nullptr);
    // It ran its course: its components were there.
    ASSERT_EQ(Filtrer(vus, true, {IGestionMessagesEvenementsReseau::IID, IJournauxEvenements::IID}).size(), 2u);
    EXPECT_EQ(Filtrer(vus, true, {ui::IGestionSkin::IID, ui::IGestionCacheImages::IID}), std::vector<TGUID>{});
    EXPECT_FALSE(app.HintManager);
    EXPECT_FALSE(ui::ApplicationGraphiqueCreee());
    // Clears the service object between the cases, so that the "-svc" run does not start with the
    // one left by the interactive run.
    TSingletonServiceNTNorvel::Finaliser();
  }
}

TEST_F(ModeServeur, RestartedByTheUpdateServiceLogsInWithTheStoredLoginThenClearsTheVariable) {
  struct Cas {
    const char* loginStocke;  // null: nothing stored
    bool automatique;
  } cas[] = {{nullptr, false}, {"demo", true}};
  int n = 0;
  for (const Cas& c : cas) {
    // The first case takes "02" and the second "03", so the credentials stored for one cannot be
    // read by the other, nor its lock stop it.
    const std::string planning = Planning(n++ ? "03" : "02");
    TServeurEssai app(CreerInformationApplication(), CreerContexteExecution(planning));
    if (c.loginStocke) {
      // The stored credentials, in the planning's settings file the mode reads.
      auto information = CreerInformationApplication();
      // The folder is worked out from a context with the same planning as the application's, so
      // the file is written where the mode will look for it. This must be finished before Execute.
      Intf<IContexteExecution> contexte = CreerContexteExecution(planning);
      Intf<IDossierSpecial> dossiersPlanning =
          NouvelleInterface<IDossierSpecial, TDossierSpecial>(information, contexte.get());
      std::string dossier;
      dossiersPlanning->DossierDuContexte(contexte.get(), dossier);
      std::filesystem::create_directories(dossier);
      // The file is named after the application, which is why app is built before the credentials
      // are stored.
      auto persistance = NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
          dossier + "/" + app.Nom() + ".xcfg", Intf<IRecuperateurConfiguration>());
      TParametresConnexionServiceNTClient stockes(persistance, 0, {}, nullptr, true);
      stockes.SetLogin(essai_session::Login(c.loginStocke));
      stockes.SetMotDePasse(essai_session::MotDePasse("secret"));
    }
    ::setenv("RelanceParSvcMaj", "1", 1);
    TLienEssai donnees("données"), controleur("contrôleur");
    app.Donnees = &donnees;
    app.Controleur = &controleur;
    app.Execute();
    // A null result means the variable is gone, not merely empty. It was set just before Execute,
    // so the mode itself removed it.
    EXPECT_EQ(::getenv("RelanceParSvcMaj"), nullptr);
    // Compared as an optional so that a run that did not reach the search, and left no value,
    // fails in both cases instead of passing for false.
    EXPECT_EQ(app.LoginAutomatique, std::optional<bool>(c.automatique)) << (c.loginStocke ? c.loginStocke : "vide");
    // The same login mode is expected with and without stored credentials, against 0 for an
    // ordinary interactive start; only the automatic login depends on what is stored.
    EXPECT_EQ(app.ModeDeLogin, 3);
    if (c.loginStocke) EXPECT_EQ(app.LoginInformations, c.loginStocke);
  }
}

// Run as a service, the server relays the update service's stop request to
// the administration programs connected to its pipe, once.
TEST_F(ModeServeur, AsAServiceTheUpdateServicesStopIsRelayedToTheAdministrationPrograms) {
  // The sockets of the pipes in a short folder of the process's: their
  // paths stay within the system's bound.
  essai::TGardeEnv canaux("KC_CANAUX_LOCAUX", essai::DossierEssais() + "canaux-maj");
  TLigneDeCommande::DefinirParametres({"ServiceWeb", "-svc"});
  TLienEssai donnees("données"), controleur("contrôleur");
  // The derived application does its work in LancerRecherche, so the connection, the stop request
  // and the notice all take place inside Execute, while the server's pipe is open.
  TServeurArretMajEssai app(CreerInformationApplication(), CreerContexteExecution(Planning("05")));
  app.Donnees = &donnees;
  app.Controleur = &controleur;
  app.Execute();
  EXPECT_TRUE(app.Connecte) << "the administration program reached the server's pipe";
  // Exactly one: the wait in Relayer ends at the first notice, and a second one arriving before
  // the end would make this fail.
  EXPECT_EQ(app.Arrets, 1);
  EXPECT_TRUE(app.Messages.empty()) << app.Messages.front();
  EXPECT_TRUE(app.Affiches->Vus.empty()) << app.Affiches->Vus.front();
}

// A planning named otherwise than by a GUID stops the mode before it makes
// any of its components: no settings, no clients, no search.
TEST_F(ModeServeur, APlanningThatIsNotAGuidStopsTheModeBeforeAnyComponent) {
  const std::string guid = Planning("06");
  // Three refused forms: a plain word, the GUID without its braces (36 characters taken from
  // position 1 of the 38), and the GUID with one closing brace too many.
  for (const std::string& planning : {std::string("P"), guid.substr(1, 36), guid + "}"}) {
    SCOPED_TRACE(planning);
    std::vector<TEnregistrement> vus;
    DefinirObservateurExtensions([&](bool ajout, const TGUID& g) { vus.push_back({ajout, g}); });
    TLienEssai donnees("données"), controleur("contrôleur");
    TServeurEssai app(CreerInformationApplication(), CreerContexteExecution(planning));
    app.Donnees = &donnees;
    app.Controleur = &controleur;
    app.Execute();
    DefinirObservateurExtensions(nullptr);
    EXPECT_EQ(app.CodeDeSortie(), TApplicationServiceWebModeServeur::kCodeSortiePlanningRefuse);
    EXPECT_EQ(Filtrer(vus, true,
                      {IListeNetBases::IID, IGestionParametresServiceWeb::IID, IGestionClientDonnees::IID,
                       IParametresServicesNT::IID, IMachineEtatClients::IID}),
              std::vector<TGUID>{});
    EXPECT_TRUE(app.Interlocuteurs.empty());
    // No value at all, rather than false, shows that the state machine was not even consulted.
    EXPECT_FALSE(app.LoginAutomatique.has_value());
    // The links were not handed to any client, so there is nothing to deactivate when the mode
    // ends.
    EXPECT_TRUE(gAppels.empty()) << gAppels.front();
    TSingletonServiceNTNorvel::Finaliser();
  }
  EXPECT_TRUE(TApplicationServiceWebModeServeur::EstNomDePlanning(guid));
  // The hexadecimal digits are accepted in lower case as well as in upper case.
  EXPECT_TRUE(TApplicationServiceWebModeServeur::EstNomDePlanning("{5e0c2b6a-0000-4000-8000-00000000000a}"));
}

TEST_F(ModeServeur, ASecondServerOfThePlanningStopsAtTheSingleInstanceCheck) {
  const std::string planning = Planning("04");
  TLienEssai d1("d1"), c1("c1");
  TServeurEssai premier(CreerInformationApplication(), CreerContexteExecution(planning));
  premier.Donnees = &d1;
  premier.Controleur = &c1;
  // This first server has already ended when the others are tried. What stops them is its instance
  // lock, which the process still holds.
  premier.Execute();
  ASSERT_TRUE(premier.Messages.empty());
  // All four kinds found means that the first server passed the instance check and reached its
  // search; otherwise the refusals below would prove nothing.
  ASSERT_EQ(premier.Interlocuteurs.size(), 4u);

  // Interactive: the message; as a service: silent. Neither gets further.
  for (bool service : {false, true}) {
    TLigneDeCommande::DefinirParametres(service ? std::vector<std::string>{"ServiceWeb", "-svc"}
                                                : std::vector<std::string>{"ServiceWeb"});
    TLienEssai d("d"), c("c");
    TServeurEssai second(CreerInformationApplication(), CreerContexteExecution(planning));
    second.Donnees = &d;
    second.Controleur = &c;
    second.Execute();
    EXPECT_TRUE(second.Interlocuteurs.empty());
    // The exit code is the same in both ways of running, so a service that says nothing still
    // reports why it stopped.
    EXPECT_EQ(second.CodeDeSortie(), TApplicationServiceWebModeServeur::kCodeSortieDejaLance);
    EXPECT_TRUE(second.Messages.empty());
    // The notice goes through the handler stack, hence Affiches and not Messages, and it has no
    // title, hence the leading "|". As a service both lists stay empty.
    if (service)
      EXPECT_TRUE(second.Affiches->Vus.empty());
    else
      EXPECT_EQ(second.Affiches->Vus, std::vector<std::string>{"|Ce ServiceWeb KALEIDOCHRONE est déjà lancé sur ce poste."});
    TSingletonServiceNTNorvel::Finaliser();
  }
  // Another planning runs.
  TLigneDeCommande::DefinirParametres({"ServiceWeb"});
  TLienEssai d2("d2"), c2("c2");
  TServeurEssai autre(CreerInformationApplication(), CreerContexteExecution(Planning("05")));
  autre.Donnees = &d2;
  autre.Controleur = &c2;
  autre.Execute();
  EXPECT_TRUE(autre.Messages.empty());
  EXPECT_EQ(autre.Interlocuteurs.size(), 4u);
  // The instance name carries the 12 of the version, without the 0, and the planning. Two
  // plannings therefore get different names, which is what lets the server above run beside the
  // first one's lock.
  EXPECT_EQ(TApplicationServiceWebModeServeur::NomInstance(TypeVersion{12, 0}, "P"), "ServiceWeb KC 12 P");
}

// --- the web service's controller ---------------------------------------------------

class FicheSvcWPrincipal : public ::testing::Test {
 protected:
  void SetUp() override {
    pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>();
    messages = Intf<TMessagesEssai>(Nouveau<TMessagesEssai>());
    pile->Empiler(Intf<IGestionMessageSimple>(messages.get()));
    // The controller finds the stack through this dictionary. The fixture keeps its own references
    // to the stack and the handler, so messages can still be read whatever the dictionary
    // releases.
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  }
  void TearDown() override {
    TServicesApplication::Finaliser();
    TSingletonDictionnaireExtensions::Finaliser();
  }
  Intf<IPileGestionMessageSimple> pile;
  Intf<TMessagesEssai> messages;
};

TEST_F(FicheSvcWPrincipal, WithoutItsPublishedPlanningTheWebServiceStaysStopped) {
  auto ecran = Intf<TEcranClientSansFenetre>(Nouveau<TEcranClientSansFenetre>());
  auto fiche = Intf<TFicheSvcWPrincipal>(Nouveau<TFicheSvcWPrincipal>(ecran));
  // The caption names the action the button offers, not the current state, and it is already set
  // when the controller is built.
  EXPECT_EQ(ecran->LibelleDemarrerArreter, "Démarrer le Service web");
  // No users base: the planning of the context is not found.
  fiche->DemarrerServiceWeb();
  EXPECT_FALSE(fiche->EstDemarre());
  EXPECT_EQ(messages->Vus,
            std::vector<std::string>{"Démarrage du Service web impossible|La publication associée est introuvable."});
  EXPECT_EQ(ecran->LibelleDemarrerArreter, "Démarrer le Service web");
}

TEST_F(FicheSvcWPrincipal, TheAdministratorsCommandAsksWhoActs) {
  auto ecran = Intf<TEcranClientSansFenetre>(Nouveau<TEcranClientSansFenetre>());
  auto fiche = Intf<TFicheSvcWPrincipal>(Nouveau<TFicheSvcWPrincipal>(ecran));
  // Nobody connected: refused with the rights message, nothing started.
  fiche->DemarrerArreter();
  // DemarrerArreter looks at the connected user before anything else, so the message is about
  // rights and not about the missing publication that DemarrerServiceWeb reports in the test
  // above.
  EXPECT_FALSE(fiche->EstDemarre());
  EXPECT_FALSE(fiche->DemarreParAdministrateur());
  EXPECT_EQ(messages->Vus, std::vector<std::string>{"Accès impossible !|Vos droits sont insuffisants."});
  // The refusal leaves the screen as it was: with nothing started, the planning can still be
  // chosen.
  EXPECT_TRUE(ecran->ChoixPlanningActif);
}

TEST_F(FicheSvcWPrincipal, CaptionsFollowTheServersStartAndStop) {
  auto ecran = Intf<TEcranClientSansFenetre>(Nouveau<TEcranClientSansFenetre>());
  auto fiche = Intf<TFicheSvcWPrincipal>(Nouveau<TFicheSvcWPrincipal>(ecran));
  // Port 0 lets the system pick a free port, so the test does not collide with another server on
  // the machine.
  fiche->Serveur().SetUrl("http://127.0.0.1:0/kc/");
  // The server is started directly, since DemarrerServiceWeb would refuse without a published
  // planning. Only the link between the server's state and the captions is tested here.
  fiche->Serveur().SetActif(true);
  ASSERT_TRUE(fiche->EstDemarre());
  // The server reports its start from the main loop.
  platform::TBouclePrincipale& boucle = platform::TBouclePrincipale::Instance();
  auto ancien = boucle.SurInactivite;
  // Idle handling is what carries the server's report to the controller, so the loop has to call
  // the application services when it has nothing else to do. The loop is a process-wide instance,
  // hence the previous handler saved above and put back afterwards.
  boucle.SurInactivite = [] { return TServicesApplication::Invoquer(dsiIdle); };
  // The timer does nothing itself: it wakes the loop so that TraiterMessage returns and the
  // caption and the time limit are checked again even when no other message comes.
  const uint64_t tic = boucle.AjouterMinuterie(std::chrono::milliseconds(5), [] {}, true);
  // A limit of 20 seconds turns a start that is not reported into a failed expectation instead of
  // an endless wait. The steady clock is not affected by a change of the system time.
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ecran->LibelleDemarrerArreter != "Arrêter le Service web" && std::chrono::steady_clock::now() < fin)
    boucle.TraiterMessage();
  boucle.SupprimerMinuterie(tic);
  boucle.SurInactivite = ancien;
  EXPECT_EQ(ecran->LibelleDemarrerArreter, "Arrêter le Service web");
  const int avant = ecran->Rafraichissements;
  // Unlike the start, the stop is visible as soon as the call returns: the caption is checked
  // without turning the loop again.
  fiche->ArreterServiceWeb();
  EXPECT_FALSE(fiche->EstDemarre());
  EXPECT_EQ(ecran->LibelleDemarrerArreter, "Démarrer le Service web");
  EXPECT_GT(ecran->Rafraichissements, avant);
}

// The request threads: one per processor the process may use when the
// machine setting "FilsRequetes" is absent, before and after a start; a
// setting of 0 to 256 replaces the count at the start, one outside keeps it.
TEST_F(FicheSvcWPrincipal, RequestThreadsOnePerUsableProcessorUnlessTheMachineSettingGivesTheirCount) {
  // The machine settings of this process only, none stored yet.
  const std::string dossier = essai::DossierEssais() + "reglages-fils-requetes";
  essai::TGardeEnv machine("KC_REGLAGES_MACHINE", dossier);
  const unsigned parDefaut = platform::ProcesseursUtilisables();
  ASSERT_GE(parDefaut, 1u);
  auto ecran = Intf<TEcranClientSansFenetre>(Nouveau<TEcranClientSansFenetre>());
  auto fiche = Intf<TFicheSvcWPrincipal>(Nouveau<TFicheSvcWPrincipal>(ecran));
  TServeurHttpSvcW& serveur = fiche->Serveur();
  // Checked before any start, so the default comes from the construction and not from reading the
  // setting.
  EXPECT_EQ(serveur.FilsRequetes(), parDefaut);
  serveur.SetUrl("http://127.0.0.1:0/kc/");

  core::TRegistre registre;
  registre.Racine = "Software\\Norvel\\Kaleidochrone\\Service web";
  // The order of the rows matters. The absent case comes first because no row deletes the setting
  // once written, and the values out of range, 257 and -2, come before the valid ones so that the
  // count they keep is still the default.
  const struct {
    std::optional<int32_t> Reglage;  // none: the setting absent
    unsigned Attendu;
  } cas[] = {{std::nullopt, parDefaut}, {257, parDefaut}, {-2, parDefaut}, {0, 0}, {3, 3}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Reglage ? std::to_string(*c.Reglage) : "absent");
    // For the absent case, reading with the fallback -7 and getting -7 back proves that nothing is
    // stored.
    if (c.Reglage) ASSERT_TRUE(registre.EcrireEntierHKLM("FilsRequetes", *c.Reglage));
    else ASSERT_EQ(registre.LireEntierHKLM("FilsRequetes", -7), -7);
    serveur.SetActif(true);
    ASSERT_TRUE(fiche->EstDemarre());
    EXPECT_EQ(serveur.FilsRequetes(), c.Attendu);
    // The setting is read when the server starts, so it must be stopped for the next row to take
    // effect.
    serveur.SetActif(false);
  }
  std::error_code ec;
  std::filesystem::remove_all(dossier, ec);
}

TEST_F(FicheSvcWPrincipal, TheScreenKeepsOnlyTheLastWindowSwitch) {
  auto ecran = Intf<TEcranClientSansFenetre>(Nouveau<TEcranClientSansFenetre>());
  // The switches go through the interface, while the last one and the count are read from the
  // screen object itself; both refer to the same object.
  Intf<IFenetresMachineEtatServiceWeb> fenetres(ecran.get());
  EXPECT_EQ(ecran->DerniereBascule, "");
  EXPECT_EQ(ecran->NombreBascules, 0u);
  // A long-running server switches without end: the screen keeps the last
  // switch and the count, never a history that grows with them.
  for (int i = 0; i < 100000; ++i) fenetres->AfficherFenetres(uint8_t(i % 3), uint8_t(i % 2), 1);
  EXPECT_EQ(ecran->DerniereBascule, "011");  // 99999 % 3, 99999 % 2, 1
  EXPECT_EQ(ecran->NombreBascules, 100000u);
  fenetres->FermerLoginServeur();
  // Closing the server login counts as a switch too: it replaces the text and takes the count from
  // 100000 to 100001.
  EXPECT_EQ(ecran->DerniereBascule, "login serveur fermé");
  EXPECT_EQ(ecran->NombreBascules, 100001u);
  fenetres->AfficherFenetres(2, 1, 0);
  // The text is the three arguments written one after the other, so (2, 1, 0) gives "210", and
  // nothing of the login text before it remains.
  EXPECT_EQ(ecran->DerniereBascule, "210");
  EXPECT_EQ(ecran->NombreBascules, 100002u);
}

TEST_F(FicheSvcWPrincipal, ConnectingToAPlanningNotInServiceAsksAndSuspendsOnNo) {
  // No users base: the planning's data server is unknown, the question
  // (unseen: No) suspends the search.
  SupClients::ConnecterServeurDonnees(1);
  // A single entry shows that the answer No ends the matter: the question is not put again and the
  // call returns.
  EXPECT_EQ(messages->Vus, std::vector<std::string>{
                               "Connexion au planning impossible|Ce planning n'est pas en service.\r\nVoulez-vous réessayer ?"});
}

}  // namespace

}  // namespace essai_modes_mode_serveur
