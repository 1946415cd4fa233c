// The update-client mode run whole, in this process: its data link against
// the loopback data server, its update client against the fake update
// service (tests/programmes/faux_service_maj.cpp, a process of its own).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/InformationApplication.h"
#include "app/LigneDeCommande.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/transport/Minuterie.h"
#include "clientserver/session/MemorisationServeurPourMaj.h"
#include "core/InitialisationCore.h"
#include "core/object/DictionnaireExtensions.h"
#include "tests/commun/CheminsEssai.h"
#include "peer/OrdreEchoBouclage.h"
#include "peer/ServeurDonneesBouclage.h"
#include "platform/BouclePrincipale.h"
#include "tests/commun/Essais.h"
#include "tools/ApplicationClientPourMaJ.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_peer_client_pour_maj {

using namespace kc;

namespace {

std::string LireFichierPourMaj(const std::string& fichier) {
  std::ifstream f(fichier);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The application with the memorised server given by the test (as the
// server mode memorises it), once its storage exists.
class TApplicationClientPourMaJEssai : public TApplicationClientPourMaJ {
 public:
  using TApplicationClientPourMaJ::TApplicationClientPourMaJ;
  std::string Adresse, Port;
  bool Memoriser = false;
  void Initialize() override {
    TApplicationClientPourMaJ::Initialize();
    if (Memoriser)
      if (auto s = TSingletonDictionnaireExtensions::TryGet<IStockageConnexionServeurPourMaj>())
        s->Memoriser(Adresse, Port);
  }
};

class ClientPourMaJ : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool fait = [] {
      InitialiserUnitesCore();
      InitialiserUnitesClientServeur();
      InitialiserUnitesBouclage();
      return true;
    }();
    (void)fait;
    static int numero = 0;
    FDossier = kc::essai::DossierEssais() + "clientpourmaj" + std::to_string(::getpid()) + "-" + std::to_string(++numero);
    ::mkdir(FDossier.c_str(), 0777);
    FSockets = FDossier + "/sockets";
    ::mkdir(FSockets.c_str(), 0777);
    FJournalFaux = FDossier + "/faux.journal";
    FDonnees = std::make_unique<kc::essai::TGardeEnv>("KC_DOSSIERS_DONNEES", FDossier + "/donnees");
    FConfiguration.Reglages.DossierSockets = FSockets;
    FConfiguration.RegleService.Root = true;
    FConfiguration.RegleService.Utilisateurs = {::geteuid()};
    FParametresAnciens = TLigneDeCommande::ParametresBruts();
    TLigneDeCommande::DefinirParametres({"ServiceWeb", "-maj", "-traces"});
    Vider();
  }
  void TearDown() override {
    if (FPid > 0) {
      ::kill(FPid, SIGTERM);
      ::waitpid(FPid, nullptr, 0);
    }
    TLigneDeCommande::DefinirParametres(FParametresAnciens);
    Vider();
  }
  // A run ends on a quit request; one left in the queue would end the next
  // run's first wait.
  static void Vider() {
    auto& boucle = platform::TBouclePrincipale::Instance();
    while (!boucle.FileVide()) boucle.TraiterMessage();
    boucle.Reprendre();
  }

  // The fake update service, with its options in its environment.
  void LancerFaux(bool versionAbsente, bool arretALInstallation) {
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    FPid = ::fork();
    if (FPid == 0) {
      ::dup2(tube[1], 1);
      ::close(tube[0]);
      ::setenv("FAUX_SVC_MAJ_JOURNAL", FJournalFaux.c_str(), 1);
      ::setenv("FAUX_SVC_MAJ_VERSION_ABSENTE", versionAbsente ? "1" : "0", 1);
      ::setenv("FAUX_SVC_MAJ_ARRET_INSTALLATION", arretALInstallation ? "1" : "0", 1);
      ::setenv("FAUX_SVC_MAJ_ATTENTE_MS", "300", 1);
      const std::string programme = std::string(KC_BINARY_DIR) + "/tests/kc_faux_service_maj";
      ::execl(programme.c_str(), programme.c_str(), FSockets.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(tube[1]);
    char b[16] = {};
    ssize_t n = ::read(tube[0], b, sizeof b - 1);
    ::close(tube[0]);
    ASSERT_GT(n, 0) << "the fake update service did not start";
    ASSERT_EQ(std::string(b, 5), "pret\n");
  }

  std::unique_ptr<TApplicationClientPourMaJEssai> Application() {
    auto information = NouvelleInterface<IInformationApplication, TInformationApplicationKC>(GAN_ServiceWeb);
    FVersion = information->GetVersion();
    return std::make_unique<TApplicationClientPourMaJEssai>(information, nullptr, GP_ServiceWeb,
                                                            kProduitsCompatiblesClientPourMaj, "KALEIDOCHRONE", PNV_KC,
                                                            FConfiguration);
  }

  // Runs the application; false when it had not ended after 30 s (the
  // watchdog then ends its loop).
  bool Executer(TApplicationClientPourMaJ& application) {
    std::atomic<bool> fini{false};
    std::atomic<bool> delaiDepasse{false};
    std::thread garde([&] {
      for (int i = 0; i < 300 && !fini; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!fini) {
        delaiDepasse = true;
        platform::TBouclePrincipale::Instance().DemanderFin();
      }
    });
    application.Execute();
    fini = true;
    garde.join();
    return !delaiDepasse;
  }

  std::string FDossier, FSockets, FJournalFaux;
  std::unique_ptr<kc::essai::TGardeEnv> FDonnees;
  TConfigurationClientSvcMaj FConfiguration;
  std::vector<std::string> FParametresAnciens;
  pid_t FPid = -1;
  TypeVersion FVersion;
};

}  // namespace

// The server announces a newer version this program cannot connect to: the
// mode downloads it (the service does not hold it), installs it, and the
// service stops the process during the installation. A second announcement
// handled during the launch does nothing.
TEST_F(ClientPourMaJ, RequiredVersionIsDownloadedAndInstalledThenTheServiceStopsTheProcess) {
  LancerFaux(true, true);
  TServeurDonneesBouclage serveur{3};
  serveur.SetEcoute(htonl(INADDR_LOOPBACK), 0);
  ASSERT_TRUE(serveur.Activer(true));
  auto application = Application();
  TypeVersion nouvelle = FVersion;
  ASSERT_FALSE(nouvelle.Numeros.empty());
  while (nouvelle.Numeros.size() < 4) nouvelle.Numeros.push_back(0);
  nouvelle.Numeros[3] += 1;
  serveur.OnRemplirInfosHostServeur = [&](TCommunicationIp*, int32_t, TEnvoiHostServeur& h) { h.SetVersion(nouvelle); };
  application->Memoriser = true;
  application->Adresse = "127.0.0.1";
  application->Port = std::to_string(serveur.PortEcoute());
  // While the launch runs (the service takes its time to answer), the same
  // announcement again.
  bool secondVu = false, secondTraite = true;
  TMinuterie minuterie(std::chrono::milliseconds(5), [&] {
    TModuleClientDonneesPourMaJ* module = application->Module();
    if (secondVu || !module || !module->LancementMajEnCours()) return;
    TEnvoiHostServeur host;
    host.SetVersion(nouvelle);
    secondVu = true;
    module->SurMettreAJour(host, CA_MiseAJourObligatoire, secondTraite);
  });
  minuterie.SetActif(true);
  ASSERT_TRUE(Executer(*application)) << LireFichierPourMaj(application->FichierTraces());
  serveur.Activer(false);

  const std::string v = nouvelle.EnChaine(".");
  const std::string journal = LireFichierPourMaj(FJournalFaux);
  const size_t disponible = journal.find("VersionDisponible " + v);
  const size_t telecharger = journal.find("TelechargerVersion " + v);
  const size_t installer = journal.find("InstallerVersion " + v);
  ASSERT_NE(disponible, std::string::npos) << journal;
  ASSERT_NE(telecharger, std::string::npos) << journal;
  ASSERT_NE(installer, std::string::npos) << journal;
  EXPECT_LT(disponible, telecharger);
  EXPECT_LT(telecharger, installer);
  // Started for an update: not restarted by the service.
  EXPECT_NE(journal.find("Arret relancer:0"), std::string::npos) << journal;
  EXPECT_TRUE(secondVu);
  EXPECT_FALSE(secondTraite);
  const std::string traces = LireFichierPourMaj(application->FichierTraces());
  EXPECT_NE(traces.find("Lancement de la mise à jour de "), std::string::npos) << traces;
  EXPECT_NE(traces.find("Tentative de connexion au Serveur : 127.0.0.1:" + application->Port), std::string::npos)
      << traces;
  EXPECT_NE(traces.find("Résultat du test de compatibilité : Mise à jour obligatoire (Versions incompatibles)"),
            std::string::npos)
      << traces;
  EXPECT_NE(traces.find("Lancement de la mise à jour.\r\nLancement de la mise à jour réussi."), std::string::npos)
      << traces;
  // Launched once.
  EXPECT_EQ(traces.find("Lancement de la mise à jour.", traces.find("Lancement de la mise à jour.") + 1),
            std::string::npos)
      << traces;
}

// The server's version is this program's: connected, then disconnected, and
// the program ends without asking the service for anything.
TEST_F(ClientPourMaJ, SameVersionConnectsDisconnectsAndEnds) {
  LancerFaux(false, true);
  TServeurDonneesBouclage serveur{3};
  serveur.SetEcoute(htonl(INADDR_LOOPBACK), 0);
  ASSERT_TRUE(serveur.Activer(true));
  auto application = Application();
  serveur.OnRemplirInfosHostServeur = [&](TCommunicationIp*, int32_t, TEnvoiHostServeur& h) { h.SetVersion(FVersion); };
  application->Memoriser = true;
  application->Adresse = "127.0.0.1";
  application->Port = std::to_string(serveur.PortEcoute());
  ASSERT_TRUE(Executer(*application)) << LireFichierPourMaj(application->FichierTraces());
  serveur.Activer(false);
  const std::string journal = LireFichierPourMaj(FJournalFaux);
  EXPECT_EQ(journal.find("InstallerVersion"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("VersionDisponible"), std::string::npos) << journal;
  const std::string traces = LireFichierPourMaj(application->FichierTraces());
  EXPECT_NE(traces.find("Réception info host serveur (Version = "), std::string::npos) << traces;
  EXPECT_NE(traces.find("Résultat du test de compatibilité : Mise à jour inutile "), std::string::npos) << traces;
  EXPECT_EQ(traces.find("Lancement de la mise à jour."), std::string::npos) << traces;
  EXPECT_EQ(application->CodeDeSortie(), 0);
}

// No server memorised: the connection to an empty address fails, the
// failure is traced and the program ends through Deconnecte.
TEST_F(ClientPourMaJ, WithoutMemorisedServerTheProgramEndsThroughDeconnecte) {
  LancerFaux(false, false);
  auto application = Application();
  ASSERT_TRUE(Executer(*application)) << LireFichierPourMaj(application->FichierTraces());
  const std::string traces = LireFichierPourMaj(application->FichierTraces());
  EXPECT_NE(traces.find("Tentative de connexion au Serveur : :\r\nÉchec de la connexion au Serveur (Erreur réseau #22)"),
            std::string::npos)
      << traces;
  EXPECT_EQ(traces.find("Réception info host serveur"), std::string::npos) << traces;
  EXPECT_EQ(application->CodeDeSortie(), 0);
}

// No update service: the program ends at once on the message, with its
// exit status; the data server is never tried.
TEST_F(ClientPourMaJ, WithoutUpdateServiceTheProgramEndsOnTheMessage) {
  auto application = Application();
  application->Memoriser = true;
  application->Adresse = "127.0.0.1";
  application->Port = "1";
  ::testing::internal::CaptureStderr();
  const bool fini = Executer(*application);
  const std::string erreur = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(fini);
  EXPECT_NE(erreur.find("Connexion impossible au service de mise à jour"), std::string::npos) << erreur;
  EXPECT_EQ(application->CodeDeSortie(), TApplicationClientPourMaJ::kCodeSortieSansServiceMaj);
  const std::string traces = LireFichierPourMaj(application->FichierTraces());
  EXPECT_EQ(traces.find("Tentative de connexion"), std::string::npos) << traces;
}

}  // namespace essai_peer_client_pour_maj
