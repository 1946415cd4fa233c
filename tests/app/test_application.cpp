/*
 * Checks the application frame: the order of its life-cycle calls, the main loop with its services
 * and posted work, and what happens to exceptions, closing notifications and stop signals. A
 * derived application, a message handler and an exception handler add lines to one shared journal,
 * and many tests compare that journal with the exact sequence expected. Services, extensions and
 * the main loop are shared by the whole process, so the fixture empties the first two after each
 * test and a run has to end by itself, through Terminer or a failed start.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/Application.h"
#include "app/Dossiers.h"
#include "app/GestionRapportErreur.h"
#include "app/MessagesSimples.h"
#include "app/ServicesApplication.h"
#include "core/object/DictionnaireExtensions.h"
#include "platform/BouclePrincipale.h"
#include "tests/commun/Essais.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_application {

using namespace kc;
using namespace std::chrono_literals;

namespace {

// Global so that the application, the handlers and posted functions without captures can all write
// to it. SetUp clears it, as do loops that run several cases in one test.
std::vector<std::string> gJournal;

// Records the calls the frame makes and lets a test add its own action at two points. Initialize,
// TerminerApplication and Finalize still do the frame's work; the other overrides replace it, so
// errors are only recorded here.
class TApplicationTest : public TApplicationNorvelVcl {
 public:
  using TApplicationNorvelVcl::TApplicationNorvelVcl;
  std::function<void()> AuInitialize, AuLancement;

  void Initialize() override {
    // The frame is set up before the test's action runs, so an exception from AuInitialize comes
    // after the base work is done.
    TApplicationNorvelVcl::Initialize();
    gJournal.push_back("Initialize");
    if (AuInitialize) AuInitialize();
  }
  void LancerApplication() override {
    gJournal.push_back("LancerApplication");
    if (AuLancement) AuLancement();
  }
  void AvantTerminerApplication() override { gJournal.push_back("AvantTerminerApplication"); }
  void TerminerApplication() override {
    TApplicationNorvelVcl::TerminerApplication();
    gJournal.push_back("TerminerApplication");
  }
  void Finalize() override {
    // Recorded before the base work, so the line is present even if that work raises.
    gJournal.push_back("Finalize");
    TApplicationNorvelVcl::Finalize();
  }
  void SurErreurInitialisation(const std::string& classe, const std::string& message) override {
    gJournal.push_back("SurErreurInitialisation " + classe + " " + message);
  }
  void SurErreurExecution(const std::string& classe, const std::string& message) override {
    gJournal.push_back("SurErreurExecution " + classe + " " + message);
  }
  void GererException(const std::exception& e) override { gJournal.push_back(std::string("GererException ") + e.what()); }
};

// A service that runs a function and answers its result.
class TServiceFonction : public TServiceNorvelNonReentrant {
 public:
  explicit TServiceFonction(std::function<bool()> f) : F(std::move(f)) {}
  std::function<bool()> F;

 protected:
  // For an idle service, false asks for another pass and true says that nothing is left to do.
  bool ExecuterService() override { return F(); }
};

Intf<IServiceNorvel> Service(std::function<bool()> f) {
  return Intf<IServiceNorvel>(Nouveau<TServiceFonction>(std::move(f)));
}

// Records the messages shown.
class TGestionnaireJournal : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  // Only the kind and the text are kept. The answer is worked out from the offered buttons, so
  // nothing waits for a user.
  int AfficherMessage(bool, const std::string& message, const std::string&, uint8_t genre, uint16_t boutons,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    gJournal.push_back("Message " + std::to_string(genre) + " " + message);
    return ReponseSansAffichage(boutons);
  }
  // Messages with a delay leave no trace in the journal.
  int AfficherMessageAvecDelai(const std::string&, const std::string&, uint32_t, uint8_t, uint16_t, uint8_t,
                               uint8_t) override {
    return mrNone;
  }
  bool MessageEnCours() override { return false; }
};

// Gives each test an empty journal, a private folder and a message stack whose handler writes to
// the journal. Messages the frame shows therefore appear between its life-cycle calls, in the
// order they happen.
class Application : public ::testing::Test {
 protected:
  void SetUp() override {
    // The special folders of the applications built here stay in the test's folder.
    dossiers.emplace("KC_DOSSIERS_DONNEES", Dossiers());
    gJournal.clear();
    auto pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(
        Intf<IGestionMessageSimple>(Nouveau<TGestionnaireJournal>()));
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  }
  void TearDown() override {
    dossiers.reset();
    // With an error code the removal does not throw, so the clean-up below still runs if the
    // folder cannot be deleted.
    std::error_code ec;
    std::filesystem::remove_all(Dossiers(), ec);
    TServicesApplication::Finaliser();
    TSingletonDictionnaireExtensions::Finaliser();
  }
  static std::vector<std::string> Journal() { return gJournal; }
  // One folder per test process: ctest runs the tests of this file at once.
  static std::string Dossiers() { return testing::TempDir() + "kc_dossiers_application_" + std::to_string(getpid()); }
  // Optional so that SetUp can create the guard and TearDown can end it before the folder is
  // removed.
  std::optional<essai::TGardeEnv> dossiers;
};

}  // namespace

// An exception of the program's own kind during Initialize is reported and not passed on.
// LancerApplication is skipped, but Finalize still runs and brings the initialization count back
// to 0.
TEST_F(Application, FailedInitializeSkipsRunButFinalizes) {
  TApplicationTest app(nullptr, nullptr);
  app.AuInitialize = [] { throw EConvertError("mauvais"); };
  app.Execute();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Initialize", "SurErreurInitialisation EConvertError mauvais",
                                                 "Finalize"}));
  EXPECT_EQ(app.CompteurInitialisations(), 0);
}

// A standard exception is not reported through SurErreurInitialisation; it leaves Execute, but
// only after Finalize has run.
TEST_F(Application, ForeignExceptionLeavesAfterFinalize) {
  TApplicationTest app(nullptr, nullptr);
  app.AuInitialize = [] { throw std::runtime_error("autre"); };
  EXPECT_THROW(app.Execute(), std::runtime_error);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Initialize", "Finalize"}));
}

TEST_F(Application, TheFrameRegistersAndRemovesItsComponents) {
  auto information = CreerInformationApplication();
  auto contexte = CreerContexteExecution("P");
  {
    TApplicationTest app(information, contexte);
    // Execute has not been called yet, so the constructor is what registers these components.
    EXPECT_EQ(TSingletonDictionnaireExtensions::Get<IContexteExecution>()->GetNom(), "P");
    EXPECT_EQ(TSingletonDictionnaireExtensions::Get<IInformationApplication>()->GetCodeGenre(), "SERVICEWEB");
    EXPECT_TRUE(TSingletonDictionnaireExtensions::TryGet<IDossierSpecial>());
    // Aborting the start ends Execute without entering the loop, so no call to Terminer is needed.
    app.AuLancement = [] { throw EAbort(); };
    app.Execute();
  }
  EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGet<IContexteExecution>());
  EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGet<IInformationApplication>());
  EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGet<IDossierSpecial>());
  EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGet<IListePersistanceParametresApplicatif>());
  // A context without application information is not registered.
  TApplicationTest seul(nullptr, contexte);
  EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGet<IContexteExecution>());
}

// EAbort and an exception with an empty text end the run silently; one with a text is shown first,
// as a message of kind 3. TerminerApplication runs in each case, while AvantTerminerApplication
// does not, since the loop was never entered.
TEST_F(Application, FailedStartEndsTheModeWithOrWithoutMessage) {
  struct Cas {
    std::function<void()> lancement;
    std::vector<std::string> attendu;
  } cas[] = {
      {[] { throw EAbort(); }, {"Initialize", "LancerApplication", "TerminerApplication", "Finalize"}},
      {[] { throw Exception(""); }, {"Initialize", "LancerApplication", "TerminerApplication", "Finalize"}},
      {[] { throw Exception("Refus"); },
       {"Initialize", "LancerApplication", "Message 3 Refus", "TerminerApplication", "Finalize"}},
  };
  for (const Cas& c : cas) {
    gJournal.clear();
    TApplicationTest app(nullptr, nullptr);
    app.AuLancement = c.lancement;
    app.Execute();
    EXPECT_EQ(Journal(), c.attendu);
  }
}

// The service notes how many posted messages were handled each time it runs. Three are posted at
// the start, so it first sees 3; it then posts two more and must next see 5. Seeing 4 would mean
// that it ran between two waiting messages.
TEST_F(Application, MainLoopServicesRunOnlyWhenNoPostedWorkWaits) {
  TApplicationTest app(nullptr, nullptr);
  auto& boucle = platform::TBouclePrincipale::Instance();
  int traites = 0;
  std::vector<int> vus;  // posted messages handled when the service ran
  auto service = Service([&] {
    vus.push_back(traites);
    if (vus.size() == 1) {
      // Two more messages: the service must wait until both are handled.
      boucle.Poster([&] { ++traites; });
      boucle.Poster([&] { ++traites; });
    } else if (vus.size() == 2) {
      TApplicationNorvelVcl::Terminer();
    }
    return true;
  });
  // Added before Execute, so the service is already in place when the loop starts.
  TServicesApplication::Ajouter(service, dsiBouclePrincApp, psiIndifferent, true);
  app.AuLancement = [&] {
    for (int i = 0; i < 3; ++i) boucle.Poster([&] { ++traites; });
  };
  app.Execute();
  // Passes: after the three first messages, after the two next, then the
  // quit; once more after the loop; then the service is stopped.
  ASSERT_GE(vus.size(), 3u);
  EXPECT_EQ(vus[0], 3);
  EXPECT_EQ(vus[1], 5);
  // The function refers to local variables of this test, so the service must no longer run once
  // the test returns.
  EXPECT_FALSE(service->EstActif());
  EXPECT_EQ(gJournal.back(), "Finalize");
}

// Calls 1 and 2 return false and are followed by another pass at once. Call 3 returns true, so the
// loop must sleep until the thread's message arrives, and call 4 comes after it and ends the run.
TEST_F(Application, IdleServicesRunAgainWhileOneHasMoreWorkThenWait) {
  TApplicationTest app(nullptr, nullptr);
  auto& boucle = platform::TBouclePrincipale::Instance();
  int appels = 0;
  bool messageTraite = false;
  // Declared outside the service and joined after Execute, because destroying a thread that is
  // still joinable ends the process.
  std::thread tiers;
  auto idle = Service([&] {
    ++appels;
    if (appels == 3) {
      // All done: the loop must now wait for a message instead of spinning.
      tiers = std::thread([&] {
        std::this_thread::sleep_for(100ms);
        boucle.Poster([&] { messageTraite = true; });
      });
    }
    if (appels == 4) {
      // A loop that kept spinning would make the fourth call during the 100 ms pause, with the
      // flag still false.
      EXPECT_TRUE(messageTraite);  // the idle hook ran again only after the message
      TApplicationNorvelVcl::Terminer();
    }
    return appels != 1 && appels != 2 ? true : false;
  });
  TServicesApplication::Ajouter(idle, dsiIdle, psiIndifferent, true);
  app.Execute();
  tiers.join();
  // Exactly four: unlike a main loop service, an idle service gets no extra pass after the loop.
  EXPECT_EQ(appels, 4);
}

// The three messages are posted before the loop starts and handled in order. The first one raises,
// and "suite" in the journal shows that the next was still handled. Here the loop ends normally,
// so AvantTerminerApplication is called.
TEST_F(Application, ExceptionInTheLoopIsShownAndTheLoopGoesOn) {
  TApplicationTest app(nullptr, nullptr);
  auto& boucle = platform::TBouclePrincipale::Instance();
  app.AuLancement = [&] {
    boucle.Poster([] { throw Exception("dans la boucle"); });
    boucle.Poster([] { gJournal.push_back("suite"); });
    boucle.Poster([] { TApplicationNorvelVcl::Terminer(); });
  };
  app.Execute();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Initialize", "LancerApplication", "GererException dans la boucle",
                                                 "suite", "AvantTerminerApplication", "TerminerApplication",
                                                 "Finalize"}));
}

namespace {
// The frame's own display of GererException, recorded.
class TApplicationAffichage : public TApplicationTest {
 public:
  using TApplicationTest::TApplicationTest;
  // The qualified call goes past the recording version in TApplicationTest, so the frame's own
  // handling is what gets tested.
  void GererException(const std::exception& e) override { TApplicationNorvelVcl::GererException(e); }
  void AfficherMessage(const std::string&, const std::string& message) override {
    gJournal.push_back("Affiche " + message);
  }
};

// An exception handler that records, then fails.
class TGestionnaireEssai : public TImplemente<TObjetInterfacable, IGestionRapportErreur> {
 public:
  TGestionnaireEssai() : TImplemente(true) {}
  void TraiterException(const std::exception& e) override {
    // The current exception is non-null only while one is being handled, so the suffix shows that
    // the call came from inside the catch block.
    gJournal.push_back(std::string("Gestionnaire ") + NomClasseException(e) + " " + e.what() +
                       (std::current_exception() ? " en cours" : ""));
    throw Exception("le gestionnaire échoue");
  }
};
}  // namespace

// The handler gets the exception while it is handled; its own failure leaves
// the loop going on.
TEST_F(Application, ExceptionInTheLoopGoesToTheRegisteredHandler) {
  Intf<IGestionRapportErreur> gestionnaire(Nouveau<TGestionnaireEssai>());
  // A bare pointer is passed, so the local reference must keep the handler alive until the
  // registration is cleared below.
  SetGestionnaireExceptionApplication(gestionnaire.get());
  TApplicationAffichage app(nullptr, nullptr);
  auto& boucle = platform::TBouclePrincipale::Instance();
  app.AuLancement = [&] {
    boucle.Poster([] { throw EConvertError("dans la boucle"); });
    boucle.Poster([] { gJournal.push_back("suite"); });
    boucle.Poster([] { TApplicationNorvelVcl::Terminer(); });
  };
  app.Execute();
  SetGestionnaireExceptionApplication(nullptr);
  // The message is displayed before the handler is called. The handler's own failure adds no line,
  // neither as a display nor as a second call.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Initialize", "LancerApplication", "Affiche dans la boucle",
                                                 "Gestionnaire EConvertError dans la boucle en cours", "suite",
                                                 "AvantTerminerApplication", "TerminerApplication", "Finalize"}));
}

namespace {
struct TAbonne {
  int Fermetures = 0;
  void SurFermeture() { ++Fermetures; }
};
}  // namespace

// Initialize and Finalize are counted. After two calls to Initialize the first Finalize only
// lowers the count, leaving the list of settings registered and subscribers untouched; the second
// notifies them and removes the list.
TEST_F(Application, NestedInitializationNotifiesClosingOnceAtTheOuterLevel) {
  TApplicationTest app(nullptr, nullptr);
  TAbonne abonne, retire;
  app.GetNotificationFermeture()->Ajouter(TNotifFermetureApplication(&abonne, &TAbonne::SurFermeture));
  app.GetNotificationFermeture()->Ajouter(TNotifFermetureApplication(&retire, &TAbonne::SurFermeture));
  // A new notification object is built for the removal, so it is matched by its target and method,
  // not by its identity.
  app.GetNotificationFermeture()->Retirer(TNotifFermetureApplication(&retire, &TAbonne::SurFermeture));
  int& fermetures = abonne.Fermetures;
  app.Initialize();
  app.Initialize();
  EXPECT_EQ(app.CompteurInitialisations(), 2);
  app.Finalize();
  EXPECT_EQ(fermetures, 0);
  EXPECT_TRUE(TSingletonDictionnaireExtensions::TryGet<IListePersistanceParametresApplicatif>());
  app.Finalize();
  EXPECT_EQ(fermetures, 1);
  EXPECT_EQ(retire.Fermetures, 0);
  EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGet<IListePersistanceParametresApplicatif>());
}

TEST_F(Application, InstanceAndTemporaryFolder) {
  // The instance is global to the process, so this holds only if no earlier test left one behind.
  EXPECT_FALSE(TInstanceApplicationNorvel::Existe());
  try {
    TInstanceApplicationNorvel::GetInstance();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Norvel : Application non initialisée");
  }
  std::unique_ptr<TApplicationNorvel> a = std::make_unique<TApplicationTest>(CreerInformationApplication(), nullptr);
  // Kept aside because SetInstance takes the object over from the pointer.
  TApplicationNorvel* premier = a.get();
  TInstanceApplicationNorvel::SetInstance(a);
  std::unique_ptr<TApplicationNorvel> b = std::make_unique<TApplicationTest>(nullptr, nullptr);
  TInstanceApplicationNorvel::SetInstance(b);  // changes nothing
  // A refused object stays with the caller, so the pointer is still set and the application is
  // destroyed at the end of the test.
  EXPECT_TRUE(b);
  EXPECT_EQ(&TInstanceApplicationNorvel::GetInstance(), premier);

  std::string tmp = testing::TempDir() + "kc_tmp_" + std::to_string(getpid());
  std::filesystem::remove_all(tmp);
  std::filesystem::create_directories(tmp);
  std::string dossier;
  {
    // The block limits the changed TMPDIR to this one call.
    essai::TGardeEnv tmpdir("TMPDIR", tmp);
    dossier = premier->RepertoireUserTemp();
  }
  // The class name of the application is part of the path, so renaming TApplicationTest changes
  // the expected text.
  EXPECT_EQ(dossier, tmp + "/Norvel/kc_app_tests-12-TApplicationTest/");
  // The parent folder was empty before the call, so RepertoireUserTemp creates the folders as well
  // as naming them.
  EXPECT_TRUE(std::filesystem::is_directory(dossier));
  std::filesystem::remove_all(tmp);
  // Releases the global instance, which would otherwise outlive the test.
  TInstanceApplicationNorvel::Liberer();
  EXPECT_FALSE(TInstanceApplicationNorvel::Existe());
}

// A child process runs the application around the main loop; the parent
// stops it with a signal.
TEST_F(Application, SigtermAndSigintStopTheApplicationLikeTheServiceStopControl) {
  for (int signal : {SIGTERM, SIGINT}) {
    int tube[2];
    ASSERT_EQ(pipe(tube), 0);
    // Empties the standard output buffers before the fork; otherwise the child would inherit
    // pending text and could print it a second time.
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(tube[0]);
      // The child inherits a copy of the parent's main loop, which has to be told of the fork
      // before the application uses it.
      platform::TBouclePrincipale::Instance().ApresFork();
      gJournal.clear();
      {
        TApplicationTest app(nullptr, nullptr);
        app.AuLancement = [&] {
          // Ready once the signals are watched (Initialize has run).
          if (write(tube[1], "pret\n", 5) != 5) _exit(3);
        };
        app.Execute();
      }
      std::string journal;
      for (const auto& l : gJournal) journal += l + "\n";
      // Sent after the application is destroyed, through the same pipe as the ready line, so the
      // parent reads one continuous text. Exit code 3 marks a failed write.
      if (write(tube[1], journal.data(), journal.size()) != static_cast<ssize_t>(journal.size())) _exit(3);
      // Leaves without running the exit handlers and static destructors inherited from the
      // parent's test program.
      _exit(0);
    }
    // Needed for the loop below to end: read reports the end of the pipe only when no process
    // holds its write end any more.
    close(tube[1]);
    std::string sortie;
    char buf[256];
    ssize_t n;
    bool envoye = false;
    while ((n = read(tube[0], buf, sizeof buf)) > 0) {
      sortie.append(buf, static_cast<size_t>(n));
      // A read may return only part of the line, so the search covers all the text received so
      // far. The flag makes sure that the signal is sent once.
      if (!envoye && sortie.find("pret\n") != std::string::npos) {
        std::this_thread::sleep_for(20ms);  // let the child enter its loop
        kill(pid, signal);
        envoye = true;
      }
    }
    close(tube[0]);
    int statut = 0;
    waitpid(pid, &statut, 0);
    // Had the signal's default action killed the child, this would be false; a normal exit shows
    // that the application caught it.
    ASSERT_TRUE(WIFEXITED(statut)) << "signal " << signal;
    EXPECT_EQ(WEXITSTATUS(statut), 0);
    // Both signals must give the same full sequence as a run ended by Terminer,
    // AvantTerminerApplication included.
    EXPECT_EQ(sortie, "pret\nInitialize\nLancerApplication\nAvantTerminerApplication\nTerminerApplication\nFinalize\n");
  }
}

// The first pass raises and the second ends the loop. Reaching the second pass shows that a
// service that raised is not dropped.
TEST_F(Application, MainLoopServiceThatRaisesIsShownAndPolledAgain) {
  TApplicationTest app(nullptr, nullptr);
  int passes = 0;
  auto service = Service([&] {
    if (++passes == 1) throw Exception("service en panne");
    if (passes == 2) TApplicationNorvelVcl::Terminer();
    return true;
  });
  TServicesApplication::Ajouter(service, dsiBouclePrincApp, psiIndifferent, true);
  app.Execute();
  // At least two, because a main loop service is run once more after the loop has ended.
  EXPECT_GE(passes, 2);
  // Entries 0 and 1 are Initialize and LancerApplication, so the error is the first thing recorded
  // in the loop.
  EXPECT_EQ(gJournal[2], "GererException service en panne");
  EXPECT_EQ(gJournal.back(), "Finalize");
}

}  // namespace essai_app_application
