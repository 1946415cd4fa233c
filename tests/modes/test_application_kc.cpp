// The product's application layers: what they register and remove, the
// all-users data folder left as it is, the critical stop, the single-instance
// lock across processes, the XML self-test and the text of a result.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "app/Dossiers.h"
#include "app/JournalEvenements.h"
#include "app/MessagesSimples.h"
#include "app/ServicesApplication.h"
#include "modes/ApplicationKC.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "core/object/DictionnaireExtensions.h"
#include "platform/Fichiers.h"
#include "tests/commun/Essais.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_modes_application_kc {

using namespace kc;

namespace {

std::vector<std::string> gMessages;

class TGestionnaireEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  int AfficherMessage(bool, const std::string& message, const std::string& titre, uint8_t, uint16_t boutons,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    gMessages.push_back(titre + "|" + message);
    return ReponseSansAffichage(boutons);
  }
  int AfficherMessageAvecDelai(const std::string&, const std::string&, uint32_t, uint8_t, uint16_t, uint8_t,
                               uint8_t) override {
    return mrNone;
  }
  bool MessageEnCours() override { return false; }
};

class TApplicationEssai : public TApplicationKCBase {
 public:
  using TApplicationKCBase::TApplicationKCBase;
  std::function<void(TApplicationEssai&)> AuLancement;
  std::vector<std::string> Vus;
  size_t GestionnairesMessages = 99;

  void LancerApplication() override {
    TApplicationKCBase::LancerApplication();
    // What the layers registered, seen from the running mode.
    if (TSingletonDictionnaireExtensions::TryGet<IGestionnaireInterlocuteurs>()) Vus.push_back("interlocuteurs");
    if (TSingletonDictionnaireExtensions::TryGet<IModeCommit>()) Vus.push_back("mode commit");
    if (auto pile = TSingletonDictionnaireExtensions::TryGet<IPileGestionMessageSimple>()) {
      Vus.push_back("pile");
      // Headless, no handler: messages go to standard error.
      if (auto* p = dynamic_cast<TPileGestionMessageSimple*>(pile.get())) GestionnairesMessages = p->Nombre();
    }
    if (TSingletonDictionnaireExtensions::TryGet<IJournauxEvenements>()) Vus.push_back("journaux");
    TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>()->Empiler(
        Intf<IGestionMessageSimple>(Nouveau<TGestionnaireEssai>()));
    if (AuLancement)
      AuLancement(*this);
    else
      TApplicationNorvelVcl::Terminer();
  }
};

class ApplicationKC : public ::testing::Test {
 protected:
  void SetUp() override {
    dossiers.emplace("KC_DOSSIERS_DONNEES", Racine());
    gMessages.clear();
  }
  void TearDown() override {
    dossiers.reset();
    std::error_code ec;
    std::filesystem::remove_all(Racine(), ec);
    TServicesApplication::Finaliser();
    TSingletonDictionnaireExtensions::Finaliser();
  }
  static std::string Racine() { return testing::TempDir() + "kc_application_kc_" + std::to_string(getpid()); }
  static std::string DossierCommun() { return Racine() + "/commun/Norvel"; }
  std::optional<essai::TGardeEnv> dossiers;
};

}  // namespace

TEST_F(ApplicationKC, LayersRegisterTheirComponentsAndRemoveThem) {
  TApplicationEssai app(CreerInformationApplication(), nullptr);
  app.Execute();
  EXPECT_EQ(app.Vus, (std::vector<std::string>{"interlocuteurs", "mode commit", "pile", "journaux"}));
  EXPECT_EQ(app.GestionnairesMessages, 0u);
  for (const TGUID& g : {IGestionnaireInterlocuteurs::IID, IModeCommit::IID, IPileGestionMessageSimple::IID,
                         IJournauxEvenements::IID}) {
    Intf<IInterface> reste;
    EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGetNonType(g, reste)) << g.ToString();
  }
}

// The all-users data folder keeps the rights it was installed with: a start
// gives nobody more.
TEST_F(ApplicationKC, StartLeavesTheAllUsersFolderModeUnchanged) {
  std::filesystem::create_directories(DossierCommun());
  ASSERT_EQ(::chmod(DossierCommun().c_str(), 0700), 0);
  TApplicationEssai app(CreerInformationApplication(), nullptr);
  app.Execute();
  struct stat st {};
  ASSERT_EQ(::stat(DossierCommun().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST_F(ApplicationKC, CriticalStopWritesItsJournalEntryAndEndsTheProgram) {
  struct Cas {
    std::string message;
    std::vector<std::string> montres;
  } cas[] = {
      {"", {}},
      {"Ce dernier n'existe plus sur le contrôleur.", {"Lancement|Ce dernier n'existe plus sur le contrôleur."}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.message);
    gMessages.clear();
    std::string journal;
    TApplicationEssai app(CreerInformationApplication(), nullptr);
    app.AuLancement = [&](TApplicationEssai& a) {
      a.AfficherErreurCritiqueEtTerminerApplication("Lancement", c.message);
      journal = TSingletonDictionnaireExtensions::Get<IJournauxEvenements>()->GetNomFichier(IJournauxEvenements::kJournalHTML);
    };
    // Execute comes back: the stop ended the main loop, as a failure.
    app.Execute();
    EXPECT_EQ(gMessages, c.montres);
    EXPECT_EQ(app.CodeDeSortie(), TApplicationKC::kCodeSortieArretCritique);
    EXPECT_NE(TApplicationKC::kCodeSortieArretCritique, 0);
    // The event's line of the HTML journal.
    const std::string contenu = platform::LireFichier(journal);
    const size_t debut = contenu.rfind("AjouterEvenement (");
    ASSERT_NE(debut, std::string::npos) << contenu.substr(contenu.size() > 400 ? contenu.size() - 400 : 0);
    const std::string ligne = contenu.substr(debut, contenu.find("</SCRIPT>", debut) - debut);
    EXPECT_NE(ligne.find("\"Application\", \"Informations\", \"Arrêt de l\\'application\""), std::string::npos)
        << ligne;
    EXPECT_NE(ligne.find("Arrêt de l\\'application pour erreur critique (\\\"Lancement\\\", \\\""),
              std::string::npos)
        << ligne;
    EXPECT_EQ(ligne.find("existe plus") != std::string::npos, !c.message.empty()) << ligne;
  }
}

// A child process that takes the single instance of `planning` (after
// `preparer`), says whether another instance held it ('o') or not ('n'),
// then waits to be killed. Answers the child's pid and what it said.
std::pair<pid_t, char> TenirInstance(const std::string& planning, const std::function<void()>& preparer = nullptr) {
  int tube[2];
  if (pipe(tube) != 0) return {-1, 0};
  const pid_t pid = fork();
  if (pid == 0) {
    close(tube[0]);
    if (preparer) preparer();
    const char r = AutreInstanceEnCours(planning, "") ? 'o' : 'n';
    if (write(tube[1], &r, 1) != 1) _exit(3);
    pause();
    _exit(0);
  }
  close(tube[1]);
  char r = 0;
  if (pid < 0 || read(tube[0], &r, 1) != 1) r = 0;
  close(tube[0]);
  return {pid, r};
}

// The service's sandbox gives it a private temporary folder and no runtime
// folder: the lock lives in the all-users data folder, so a service and an
// administrator's run of one planning still see each other.
TEST_F(ApplicationKC, SingleInstanceIgnoresTemporaryAndRuntimeFolders) {
  TApplicationEssai app(CreerInformationApplication(), nullptr);
  const std::string racine = essai::DossierEssais() + "instance-env-" + std::to_string(getpid());
  for (const char* d : {"/a/tmp", "/a/run", "/b/tmp"}) std::filesystem::create_directories(racine + d);
  const auto [pid, r] = TenirInstance("{PLANNING-ENV}", [&] {
    setenv("TMPDIR", (racine + "/a/tmp").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (racine + "/a/run").c_str(), 1);
  });
  ASSERT_GT(pid, 0);
  EXPECT_EQ(r, 'n');
  {
    essai::TGardeEnv tmp("TMPDIR", racine + "/b/tmp");
    essai::TGardeEnv run("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_TRUE(AutreInstanceEnCours("{PLANNING-ENV}", ""));
  }
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  int statut = 0;
  ASSERT_EQ(waitpid(pid, &statut, 0), pid);
}

TEST_F(ApplicationKC, SingleInstanceAcrossProcesses) {
  TApplicationEssai app(CreerInformationApplication(), nullptr);
  // The holder: takes the instance of planning A, says so, and waits.
  const auto [pid, r] = TenirInstance("{PLANNING-A}");
  ASSERT_GT(pid, 0);
  EXPECT_EQ(r, 'n');
  EXPECT_TRUE(AutreInstanceEnCours("{PLANNING-A}", ""));   // same planning: refused
  EXPECT_FALSE(AutreInstanceEnCours("{PLANNING-B}", ""));  // another planning runs
  // The holder killed without any chance to clean up: the lock goes with it.
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  int statut = 0;
  ASSERT_EQ(waitpid(pid, &statut, 0), pid);
  EXPECT_FALSE(AutreInstanceEnCours("{PLANNING-A}", ""));
  // This process holds it now: another attempt from here is another instance.
  EXPECT_TRUE(AutreInstanceEnCours("{PLANNING-A}", ""));
}

TEST_F(ApplicationKC, AcquiringWithAttempts) {
  TApplicationEssai app(CreerInformationApplication(), nullptr);
  const std::string fichier = FichierInstanceUnique("Essais");
  EXPECT_FALSE(app.AcquerirInstanceUnique("Essais", "", 0));
  EXPECT_FALSE(std::filesystem::exists(fichier));
  EXPECT_TRUE(app.AcquerirInstanceUnique("Essais", "", 1));
  EXPECT_TRUE(std::filesystem::exists(fichier));
  // The first name is taken: the second attempt gets "Essais2".
  EXPECT_TRUE(app.AcquerirInstanceUnique("Essais", "", 2));
  EXPECT_TRUE(std::filesystem::exists(FichierInstanceUnique("Essais2")));
  EXPECT_FALSE(app.AcquerirInstanceUnique("Essais", "", 2));
}

TEST_F(ApplicationKC, LockFileNamesNeverMeetAndStayInTheAllUsersFolder) {
  TApplicationEssai app(CreerInformationApplication(), nullptr);
  const std::string a = FichierInstanceUnique("a/b");
  const std::string b = FichierInstanceUnique("a_b");
  const std::string c = FichierInstanceUnique("../x");
  EXPECT_NE(a, b);
  for (const std::string& f : {a, b, c, FichierInstanceUnique(std::string(300, 'x'))}) {
    EXPECT_EQ(std::filesystem::path(f).parent_path().string(), DossierCommun()) << f;
    EXPECT_LE(std::filesystem::path(f).filename().string().size(), 255u);
  }
}

TEST_F(ApplicationKC, UnwritableLockFolderIsAClearError) {
  TApplicationEssai app(CreerInformationApplication(), nullptr);
  // A file where the all-users folder should be: nothing can be created in it.
  std::filesystem::remove_all(DossierCommun());
  std::filesystem::create_directories(Racine() + "/commun");
  std::ofstream(DossierCommun()) << "x";
  try {
    AutreInstanceEnCours("P", "");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Impossible de créer le fichier de verrou d'instance"), std::string::npos)
        << e.what();
  }
}

TEST_F(ApplicationKC, XmlSelfTestPasses) {
  TApplicationEssai app(CreerInformationApplication(), nullptr);
  EXPECT_NO_THROW(app.VerifierMSXML());
}

TEST(ModeModification, SubscribersAreCalledUntilTheyLeave) {
  int appels = 0;
  const int ticket = AbonnerChangementModeModification([&] { ++appels; });
  SignalerChangementModeModification(true);
  SignalerChangementModeModification(false);
  DesabonnerChangementModeModification(ticket);
  SignalerChangementModeModification(true);
  EXPECT_EQ(appels, 2);
}

}  // namespace essai_modes_application_kc
