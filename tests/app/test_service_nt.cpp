// The service host under systemd: the unit written for a service (quoting
// checked by systemd-analyze), installation, state changes and listing
// through a fake system, the readiness protocol of a running process, and
// the activation errors of a data server read back by class.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "app/ErreursActivationDesactivationServeur.h"
#include "app/ServiceControlManager.h"
#include "app/ServiceNTNorvel.h"
#include "core/InitialisationCore.h"
#include "core/stream/BinaryFormatter.h"
#include "tests/commun/CheminsEssai.h"
#include "platform/Fichiers.h"
#include "platform/Systemd.h"
#include "tests/Commande.h"
#include "tests/commun/Essais.h"

extern char** environ;

namespace kc::essai_app_service_nt {
namespace {

namespace fs = std::filesystem;

// The system as a test sees it: every command is recorded; systemctl show
// answers from a table of properties per unit; waiting advances the clock.
class TSystemeFactice : public platform::ICommandesSysteme {
 public:
  // Each command is recorded before anything else, so refused ones also appear in Appels. Only
  // "systemctl show" produces output, for the unit named last; other commands give just an exit
  // code.
  int Executer(const std::vector<std::string>& argv, std::string& sortie) override {
    Appels.push_back(argv);
    sortie.clear();
    if (argv.size() >= 2 && argv[0] == "systemctl" && argv[1] == "show") {
      const std::string& unite = argv.back();
      auto& suite = Etats[unite];
      std::map<std::string, std::string> p;
      if (!suite.empty()) {
        p = suite.front();
        // Each query uses up one state, but the last one stays and is repeated. With deactivating
        // then inactive queued, the first query sees deactivating and all later ones inactive.
        if (suite.size() > 1) suite.pop_front();
      } else {
        // A unit the test said nothing about looks like one systemd does not know, so tests need
        // to fill Etats only for units whose state matters.
        p = {{"LoadState", "not-found"}, {"ActiveState", "inactive"}};
      }
      for (auto& [k, v] : p) sortie += k + "=" + v + "\n";
      return 0;
    }
    // The account name is the last argument. Adding it here makes CompteExiste answer true from
    // then on, as after a real creation.
    if (argv[0] == "useradd") Comptes.insert(argv.back());
    // Refusals are looked up by the first two words, such as "systemctl enable", whatever unit
    // follows.
    return Refuser.count(argv[0] + " " + (argv.size() > 1 ? argv[1] : "")) ? 1 : 0;
  }
  bool CompteExiste(const std::string& compte) override { return Comptes.count(compte) > 0; }
  // Nothing really sleeps: the wait is added to the clock that Maintenant reads, so code that
  // waits for seconds runs at once and its timeouts can be measured.
  void Patienter(std::chrono::milliseconds duree) override { Horloge += duree; }
  std::chrono::steady_clock::time_point Maintenant() override { return Horloge; }

  std::vector<std::vector<std::string>> Appels;
  std::map<std::string, std::deque<std::map<std::string, std::string>>> Etats;
  std::set<std::string> Comptes;
  std::set<std::string> Refuser;
  // Starts at the clock's epoch, so time_since_epoch gives the total time waited.
  std::chrono::steady_clock::time_point Horloge{};
};

class ServiceNT : public testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests do not see each other's units; it is emptied
    // first because an earlier run may have left files there.
    Dossier = essai::DossierEssais() + "unites-" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(Dossier);
    fs::create_directories(Dossier);
    Systeme = std::make_shared<TSystemeFactice>();
    // The manager and the test share the same fake system, so states set in Etats after this call
    // are seen and the commands run can be read back. TearDown has to undo this, as the
    // environment is static.
    TServiceControlManager::DefinirEnvironnement({Dossier, Systeme});
  }
  void TearDown() override { TServiceControlManager::RetablirEnvironnement(); }

  std::string LireUnite(const std::string& ident) { return platform::LireFichier(Dossier + "/" + ident + ".service"); }
  void EcrireUnite(const std::string& ident, const std::string& titre, const std::string& exe) {
    // Both texts go in as they are: titre must carry the full description with its prefix, and exe
    // must already be quoted the way a unit expects.
    platform::EcrireFichierAtomique(Dossier + "/" + ident + ".service",
                                    "[Unit]\nDescription=" + titre + "\n\n[Service]\nExecStart=" + exe + "\n");
  }

  std::string Dossier;
  std::shared_ptr<TSystemeFactice> Systeme;
  essai::TGardeEnv FReglages{"KC_REGLAGES_MACHINE", essai::DossierEssais() + "reglages-machine"};
};

TEST(QuotingSystemd, MotsRelusTelsQuels) {
  const std::vector<std::string> mots = {"/opt/a b%c/prog", "-Serveur", "{AB}", "a\"b\\c%d$e", "", "x y"};
  std::string ligne;
  // Each word is followed by a blank, so the words must be quoted to come back whole; the empty
  // word in the list survives only because its quotes are written.
  for (const auto& m : mots) ligne += platform::MotCommandeSystemd(m) + " ";
  auto lus = platform::LireMotsSystemd(ligne);
  ASSERT_TRUE(lus.has_value());
  EXPECT_EQ(*lus, mots);
  // In a command word, the quote and the backslash get a backslash in front, while % and $ are
  // doubled, since systemd would expand them as specifier and variable.
  EXPECT_EQ(platform::MotCommandeSystemd("a\"b\\c%d$e"), "\"a\\\"b\\\\c%%d$$e\"");
  // In a path, $ stays single and only % is doubled.
  EXPECT_EQ(platform::MotCheminSystemd("/var/$x%"), "\"/var/$x%%\"");
  EXPECT_FALSE(platform::LireMotsSystemd("\"ouvert").has_value());
  // The line break becomes a blank. Kept, it would end the value and make "X=1" a directive of its
  // own in the unit.
  EXPECT_EQ(platform::TexteSystemd("100%\nX=1"), "100%% X=1");
  EXPECT_EQ(platform::LireTexteSystemd("100%% ok"), "100% ok");
}

TEST(QuotingSystemd, LigneDeCommandeSepareeSelonLesGuillemets) {
  EXPECT_EQ(platform::SeparerArguments(" -Serveur \"{A B}\"  -x"),
            (std::vector<std::string>{"-Serveur", "{A B}", "-x"}));
  // A quote cannot add a switch to the argument it is in.
  EXPECT_EQ(platform::SeparerArguments("-Serveur \"a\" -svc -b\""), (std::vector<std::string>{"-Serveur", "a", "-svc", "-b"}));
  EXPECT_TRUE(platform::SeparerArguments("   ").empty());
}

// systemd itself reads the unit back: no warning, no error, and the program
// path with a blank and "%" is found.
TEST_F(ServiceNT, UniteVerifieeParSystemd) {
  const std::string dossierExe = Dossier + "/Mon dossier 100%";
  fs::create_directories(dossierExe);
  const std::string exe = dossierExe + "/ServiceWeb";
  // A real program has to stand at that path, because systemd-analyze reports a command that is
  // missing or not executable.
  fs::copy_file("/bin/true", exe);
  const std::string texte = TServiceControlManager::TexteUnite("Planning 50% \"A\"", "Une description\nsur 2 lignes",
                                                               exe, "-Serveur \"{A\\\"%x$HOME}\"", {"HTTP", "autre"},
                                                               "kaleidochrone");
  const std::string fichier = Dossier + "/SVCWEBKC120ABCService.service";
  platform::EcrireFichierAtomique(fichier, texte);
  int code = 0;
  const std::string sortie = essais::ExecuterCommande("systemd-analyze verify --man=no '" + fichier + "'", code);
  // Both checks are needed: a warning can be printed while the exit code stays 0, and the output
  // then tells what was wrong.
  EXPECT_EQ(code, 0) << sortie;
  EXPECT_EQ(sortie, "") << texte;
  // The arguments systemd hands over are those given.
  std::string ligne;
  // Walks the text line by line, f being the line's end and f + 1 the next start, so the text must
  // end with a line break. The 10 is the length of "ExecStart=".
  for (size_t d = 0, f; d < texte.size(); d = f + 1) {
    f = texte.find('\n', d);
    if (texte.compare(d, 10, "ExecStart=") == 0) ligne = texte.substr(d + 10, f - d - 10);
  }
  auto mots = platform::LireMotsSystemd(ligne);
  ASSERT_TRUE(mots.has_value());
  // In the arguments given, the backslash is an ordinary character and the quote after it closes
  // the quoted part, so the word keeps the backslash but loses the quote. The final "-svc" was not
  // passed in: TexteUnite adds it.
  EXPECT_EQ(*mots, (std::vector<std::string>{exe, "-Serveur", "{A\\%x$HOME}", "-svc"}));
  // The dependency "HTTP" shows up as network-online.target, while "autre" becomes autre.service.
  // The description has its % doubled but its quotes left alone.
  for (const char* attendu : {"Type=notify\n", "User=kaleidochrone\n", "Group=kaleidochrone\n",
                              "ProtectSystem=strict\n", "ProtectHome=true\n", "PrivateTmp=true\n",
                              "NoNewPrivileges=true\n", "AmbientCapabilities=CAP_NET_BIND_SERVICE\n",
                              "Restart=on-failure\n", "RestartSec=60\n", "WantedBy=multi-user.target\n",
                              "LimitNOFILE=65536\n",
                              "After=network-online.target autre.service\n",
                              "Wants=network-online.target autre.service\n",
                              "Description=Norvel - Planning 50%% \"A\"\n"})
    EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
  // The minus sign in front of a path tells systemd to ignore it when it does not exist, instead
  // of failing the start.
  EXPECT_NE(texte.find("ReadWritePaths=\"-"), std::string::npos);
  EXPECT_NE(texte.find("/var/lib/kaleidochrone\""), std::string::npos);
}

// The unit the README gives to write by hand is, line for line, the one the
// program writes for the README's title, description and command, with the
// default folders and account of an installed machine.
TEST_F(ServiceNT, LUniteDuReadmeEstCelleQueLeProgrammeEcrit) {
  std::ifstream readme(std::string(essais::DossierSources()) + "/README.md");
  ASSERT_TRUE(readme) << essais::DossierSources() << "/README.md";
  std::string ligne, unite;
  std::map<std::string, std::string> valeurs;
  bool dedans = false;
  while (std::getline(readme, ligne)) {
    if (!dedans) {
      // Only the first ini block is read; neither the opening nor the closing fence becomes part
      // of the unit.
      dedans = ligne == "```ini";
      continue;
    }
    if (ligne == "```") break;
    unite += ligne + "\n";
    // Splits at the first equals sign, so a value may contain others. As emplace does not
    // overwrite, a repeated key keeps its first value.
    if (const size_t egal = ligne.find('='); egal != std::string::npos)
      valeurs.emplace(ligne.substr(0, egal), ligne.substr(egal + 1));
  }
  ASSERT_FALSE(unite.empty()) << "no unit in the README";
  const std::string prefixe = kPrefixeTitreServiceNorvel;
  ASSERT_EQ(valeurs["Description"].rfind(prefixe, 0), 0u) << valeurs["Description"];
  auto mots = platform::LireMotsSystemd(valeurs["ExecStart"]);
  ASSERT_TRUE(mots && mots->size() >= 2 && mots->back() == "-svc") << valeurs["ExecStart"];
  std::string arguments;
  // Leaves out the first word, the program, and the last, "-svc": TexteUnite gets the program
  // separately and adds the switch itself.
  for (size_t i = 1; i + 1 < mots->size(); ++i) arguments += " \"" + (*mots)[i] + "\"";
  // The account the machine's settings (the fixture's, empty) give.
  const std::string compte = TServiceControlManager::CompteService();
  // The account had to be read before this, while the fixture's settings folder was still in
  // force. The two variables are then removed so that the unit names the default folders, as the
  // README does.
  essai::TGardeEnv donnees("KC_DOSSIERS_DONNEES", std::nullopt), machine("KC_REGLAGES_MACHINE", std::nullopt);
  // The prefix is cut off and the description unescaped because TexteUnite does the reverse of
  // both; left in, they would be applied twice.
  EXPECT_EQ(TServiceControlManager::TexteUnite(valeurs["Description"].substr(prefixe.size()),
                                               platform::LireTexteSystemd(valeurs["X-Description"]), mots->front(),
                                               arguments, {"HTTP"}, compte),
            unite);
}

TEST_F(ServiceNT, InstallationCreeLeCompteEcritEtActiveLUnite) {
  ASSERT_TRUE(TServiceControlManager::InstallerServiceNT("SVCWEBKC120ABCService", "Planning", "Desc", "/usr/bin/true",
                                                         " -Serveur \"{GUID}\"", "Groupe", {"HTTP"}));
  const std::string texte = LireUnite("SVCWEBKC120ABCService");
  EXPECT_NE(texte.find("ExecStart=\"/usr/bin/true\" \"-Serveur\" \"{GUID}\" \"-svc\"\n"), std::string::npos) << texte;
  ASSERT_GE(Systeme->Appels.size(), 3u);
  const auto& useradd = Systeme->Appels.front();
  EXPECT_EQ(useradd[0], "useradd");
  EXPECT_NE(std::find(useradd.begin(), useradd.end(), "--system"), useradd.end());
  EXPECT_NE(std::find(useradd.begin(), useradd.end(), "/var/lib/kaleidochrone"), useradd.end());
  EXPECT_EQ(useradd.back(), "kaleidochrone");
  const auto n = Systeme->Appels.size();
  // The reload must come before the enabling, so that systemd has read the new file when it is
  // asked to enable it. Counting from the end leaves room for other commands in between.
  EXPECT_EQ(Systeme->Appels[n - 2], (std::vector<std::string>{"systemctl", "daemon-reload"}));
  EXPECT_EQ(Systeme->Appels[n - 1],
            (std::vector<std::string>{"systemctl", "enable", "--", "SVCWEBKC120ABCService.service"}));
  EXPECT_TRUE(TServiceControlManager::ServiceNTEstInstalle("SVCWEBKC120ABCService"));
  // The account exists now: a second installation does not create it again.
  Systeme->Appels.clear();
  ASSERT_TRUE(TServiceControlManager::InstallerServiceNT("Autre", "Autre", "", "/usr/bin/true", "", "", {}));
  EXPECT_NE(Systeme->Appels.front()[0], "useradd");
}

TEST_F(ServiceNT, CheminsEtIdentifiantsRefusesALInstallation) {
  // In turn: a quote, a backslash, a relative path and a line break.
  for (const char* exe : {"/opt/a\"b/prog", "/opt/a\\b/prog", "relatif/prog", "/opt/a\nb"}) {
    EXPECT_FALSE(TServiceControlManager::InstallerServiceNT("Svc", "T", "", exe, "", "", {})) << exe;
  }
  EXPECT_FALSE(TServiceControlManager::InstallerServiceNT("../x", "T", "", "/usr/bin/true", "", "", {}));
  EXPECT_FALSE(TServiceControlManager::InstallerServiceNT("a b", "T", "", "/usr/bin/true", "", "", {}));
  // The refusals come before any side effect: no unit file is written, no account created and no
  // command run.
  EXPECT_TRUE(fs::is_empty(Dossier));
  EXPECT_TRUE(Systeme->Appels.empty());
  // A failing systemctl answers false.
  Systeme->Refuser.insert("systemctl enable");
  EXPECT_FALSE(TServiceControlManager::InstallerServiceNT("Svc", "T", "", "/usr/bin/true", "", "", {}));
}

TEST_F(ServiceNT, EtatsEtModesLusDeSystemctl) {
  struct TCas {
    std::map<std::string, std::string> proprietes;
    uint32_t etat;
    uint32_t mode;
  };
  // State and start mode are read independently. A failed unit counts as stopped (1), and a
  // missing or static UnitFileState gives 5. In the last case the unit file is gone but the
  // process still runs, so the state is 4 and not 0.
  const TCas cas[] = {
      {{{"LoadState", "loaded"}, {"ActiveState", "active"}, {"UnitFileState", "enabled"}}, 4, 2},
      {{{"LoadState", "loaded"}, {"ActiveState", "activating"}, {"UnitFileState", "disabled"}}, 2, 3},
      {{{"LoadState", "loaded"}, {"ActiveState", "deactivating"}, {"UnitFileState", "masked"}}, 3, 4},
      {{{"LoadState", "loaded"}, {"ActiveState", "reloading"}, {"UnitFileState", "static"}}, 5, 5},
      {{{"LoadState", "loaded"}, {"ActiveState", "failed"}}, 1, 5},
      {{{"LoadState", "loaded"}, {"ActiveState", "inactive"}}, 1, 5},
      {{{"LoadState", "not-found"}, {"ActiveState", "inactive"}}, 0, 5},
      {{{"LoadState", "not-found"}, {"ActiveState", "active"}}, 4, 5},
  };
  EcrireUnite("S", "Norvel - S", "\"/usr/bin/true\"");
  for (const TCas& c : cas) {
    // A single entry is repeated, so both queries below see the same state.
    Systeme->Etats["S.service"] = {c.proprietes};
    EXPECT_EQ(TServiceControlManager::EtatDuServiceNT("S"), c.etat) << c.proprietes.at("ActiveState");
    TypeInfosServiceNT infos;
    ASSERT_TRUE(TServiceControlManager::GetInfosServiceNT("S", infos));
    EXPECT_EQ(infos.ModeDemarrage, c.mode);
  }
  EXPECT_EQ(TServiceControlManager::TexteEtat(4), "Démarré");
  EXPECT_EQ(TServiceControlManager::TexteModeDemarrage(3), "Manuel");
  EXPECT_EQ(TServiceControlManager::TexteEtat(9), "");
}

TEST_F(ServiceNT, DemarrageQuiNeProgressePasEchoueAvecLeCodeDuService) {
  EcrireUnite("S", "Norvel - S", "\"/usr/bin/true\"");
  Systeme->Etats["S.service"] = {
      {{"LoadState", "loaded"}, {"ActiveState", "activating"}, {"SubState", "start"}, {"ExecMainStatus", "101"}}};
  // etat goes in as the state wanted, 4, and comes out as the last one seen, 2 for activating.
  // code receives the ExecMainStatus of the unit.
  uint32_t etat = 4, code = 0;
  EXPECT_FALSE(TServiceControlManager::ChangerEtatServiceNT("S", etat, code));
  EXPECT_EQ(etat, 2u);
  EXPECT_EQ(code, 101u);
  // 1 s, then 1 s per query until 10 s passed without progress.
  EXPECT_GE(Systeme->Horloge.time_since_epoch(), std::chrono::milliseconds(11000));
  // The upper bound shows that the wait gives up soon after the limit; this is the fake clock, so
  // the test itself does not last that long.
  EXPECT_LE(Systeme->Horloge.time_since_epoch(), std::chrono::milliseconds(13000));

  // A stop that ends: true, last state 1.
  Systeme->Etats["S.service"] = {{{"LoadState", "loaded"}, {"ActiveState", "deactivating"}, {"SubState", "stop"}},
                                 {{"LoadState", "loaded"}, {"ActiveState", "inactive"}, {"SubState", "dead"}}};
  etat = 1;
  EXPECT_TRUE(TServiceControlManager::ChangerEtatServiceNT("S", etat, code));
  EXPECT_EQ(etat, 1u);
  // The 101 of the failed start must not remain: a successful change sets the code back to 0.
  EXPECT_EQ(code, 0u);
  // 7 is not a state that can be asked for, so the call fails.
  etat = 7;
  EXPECT_FALSE(TServiceControlManager::ChangerEtatServiceNT("S", etat, code));
}

TEST_F(ServiceNT, ListeDesServicesDuFabricant) {
  EcrireUnite("a1", "Norvel - Service Web B", "\"/opt/KC/ServiceWeb\" \"-Serveur\" \"{1}\" \"-svc\"");
  EcrireUnite("a2", "Norvel - service web b", "\"/opt/KC/ServiceWeb\" \"-svc\"");
  EcrireUnite("a3", "Norvel - Service Web A", "\"/opt/kc/ServiceWeb\" \"-svc\"");
  EcrireUnite("a4", "Autre - Service Web", "\"/opt/KC/ServiceWeb\"");
  EcrireUnite("a5", "norvel - minuscule", "\"/opt/KC/ServiceWeb\"");
  EcrireUnite("a6", "Norvel - Ailleurs", "\"/usr/bin/autre\"");
  // Executable criterion in another case than registered: still matched.
  auto liste = TServiceControlManager::ListerServicesNorvel("", "/OPT/kc/servicEWEB");
  std::vector<std::string> idents;
  for (auto& s : liste) idents.push_back(s.Ident);
  // Sorted by title ignoring case; of two equal titles the one read later first.
  EXPECT_EQ(idents, (std::vector<std::string>{"a3", "a2", "a1"}));
  // The program keeps its quotes from the unit, while the arguments are listed without theirs.
  EXPECT_EQ(liste[2].Executable, "\"/opt/KC/ServiceWeb\" -Serveur {1} -svc");
  EXPECT_EQ(TServiceControlManager::ListerServicesNorvel("Ailleurs", "").size(), 1u);
  // No criterion leaves a1, a2, a3 and a6: the title prefix still applies.
  EXPECT_EQ(TServiceControlManager::ListerServicesNorvel("", "").size(), 4u);
  EXPECT_FALSE(TServiceControlManager::IlExisteUnServiceNorvel("Absent", ""));
}

TEST_F(ServiceNT, SuppressionDesServicesEtSesMessages) {
  EcrireUnite("a1", "Norvel - Un", "\"/usr/bin/true\"");
  EcrireUnite("a2", "Norvel - Deux", "\"/usr/bin/true\"");
  // a2 still runs after its removal; a1 is gone.
  Systeme->Etats["a2.service"] = {{{"LoadState", "not-found"}, {"ActiveState", "active"}}};
  std::string message;
  TServiceControlManager::DesinstallerServicesNorvel("", message);
  // The messages follow the title order, "Deux" before "Un". a1 has no entry in Etats, so it reads
  // as unknown and stopped, which gives the removal message. Both unit files are gone in either
  // case.
  EXPECT_EQ(message,
            "Le service Norvel - Deux est lancé ...\r\n"
            "Le service Norvel - Un a été supprimé, il n'est plus enregistré comme service Windows.");
  EXPECT_FALSE(TServiceControlManager::ServiceNTEstInstalle("a1"));
  EXPECT_FALSE(TServiceControlManager::ServiceNTEstInstalle("a2"));
}

TEST_F(ServiceNT, DescriptionModifiee) {
  ASSERT_TRUE(TServiceControlManager::InstallerServiceNT("S", "Titre", "Avant", "/usr/bin/true", "", "", {}));
  ASSERT_TRUE(TServiceControlManager::ChangerDescriptionServiceNT("S", "Après 100%"));
  TypeInfosServiceNT infos;
  ASSERT_TRUE(TServiceControlManager::GetInfosServiceNT("S", infos));
  // The % is doubled in the unit and must come back single.
  EXPECT_EQ(infos.Description, "Après 100%");
  EXPECT_EQ(infos.Titre, "Norvel - Titre");
  EXPECT_FALSE(TServiceControlManager::ChangerDescriptionServiceNT("Absent", "x"));
}

TEST(RaisonsArret, CodesDeSortie) {
  // Each reason has two codes, the larger for the service status and the smaller for the process,
  // whose exit status holds only 8 bits: 1001 would not fit, 101 does.
  const std::pair<TypeRaisonArretServiceNT, std::pair<uint32_t, int>> cas[] = {
      {RA_NonSpecifiee, {0, 0}},
      {RA_MiseAJour, {1000, 100}},
      {RA_TropInstancesLancees, {1001, 101}},
      {RA_ServeurMemeContexteExecution, {1002, 102}},
      {RA_FichierControleIncorrect, {1003, 103}}};
  for (auto& [raison, codes] : cas) {
    EXPECT_EQ(CodeSortieSpecifique(raison), codes.first);
    EXPECT_EQ(CodeSortieProcessus(raison), codes.second);
  }
}

// A datagram socket standing for systemd's notification socket.
class TSocketNotification {
 public:
  TSocketNotification() {
    // The process id and the counter keep the path apart from those of other test processes and of
    // earlier sockets in this one. Any file left at that path is removed first, since bind fails
    // on an existing one.
    Chemin = essai::DossierEssais() + "notify-" + std::to_string(::getpid()) + "-" + std::to_string(Compteur()++);
    FFd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", Chemin.c_str());
    ::unlink(Chemin.c_str());
    Pret = FFd >= 0 && ::bind(FFd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~TSocketNotification() {
    if (FFd >= 0) ::close(FFd);
    ::unlink(Chemin.c_str());
  }
  // The next datagram, or empty after the delay.
  std::string Lire(int delaiMs = 10000) {
    pollfd p{FFd, POLLIN, 0};
    if (::poll(&p, 1, delaiMs) <= 0) return {};
    char tampon[4096];
    ssize_t n = ::recv(FFd, tampon, sizeof tampon, 0);
    return n > 0 ? std::string(tampon, static_cast<size_t>(n)) : std::string();
  }
  static int& Compteur() {
    static int c = 0;
    return c;
  }
  std::string Chemin;
  bool Pret = false;

 private:
  int FFd = -1;
};

// The pointers lead into args, which must outlive the spawn call, and the list ends with a null
// pointer as posix_spawn requires. There is no search in PATH, and the child inherits the current
// environment, including NOTIFY_SOCKET. A failed start gives -1.
pid_t Lancer(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int Attendre(pid_t pid) {
  int statut = 0;
  ::waitpid(pid, &statut, 0);
  // A child killed by a signal gives -1, so it cannot be mistaken for one that ended with code 0.
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

TEST(HoteService, PretPuisArretSurSigtermEtCodeDeSortie) {
  // The number is handed to the host as its stop reason: 2 must end as 1001 in the status text and
  // 101 as exit code.
  for (int raison : {0, 2}) {
    TSocketNotification socket;
    ASSERT_TRUE(socket.Pret);
    essai::TGardeEnv env("NOTIFY_SOCKET", socket.Chemin);
    pid_t pid = Lancer({KC_HOTE_SERVICE, std::to_string(raison), "-svc"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(socket.Lire(), "STATUS=Démarrage en cours");
    // Waiting for this message also ensures that the signal below reaches a service that has
    // finished starting.
    EXPECT_EQ(socket.Lire(), "READY=1\nSTATUS=Démarré");
    ::kill(pid, SIGTERM);
    // The code is still 0 here even for reason 2; the specific code comes only with the last
    // status. The extension asks systemd for 30 seconds.
    EXPECT_EQ(socket.Lire(), "STOPPING=1\nSTATUS=Arrêt en cours (code 0)\nEXTEND_TIMEOUT_USEC=30000000");
    const std::string dernier = socket.Lire();
    EXPECT_EQ(dernier, raison ? "STATUS=Arrêté (code 1001)" : "STATUS=Arrêté (code 0)");
    EXPECT_EQ(Attendre(pid), raison ? 101 : 0);
    // Stopping was reported once.
    EXPECT_EQ(socket.Lire(200), "");
  }
}

TEST(HoteService, SansSocketRienNEstEnvoyeEtSansSvcNonPlus) {
  TSocketNotification socket;
  ASSERT_TRUE(socket.Pret);
  {
    // The inner block ends this guard before the next one sets the same variable. Without a socket
    // the service still runs and returns the code of its reason, 100.
    essai::TGardeEnv env("NOTIFY_SOCKET", std::nullopt);
    EXPECT_EQ(Attendre(Lancer({KC_HOTE_SERVICE, "1", "-svc", "-arret"})), 100);
  }
  essai::TGardeEnv env("NOTIFY_SOCKET", socket.Chemin);
  // Without "-svc" the same reason gives 0: the service codes apply only when run as a service.
  EXPECT_EQ(Attendre(Lancer({KC_HOTE_SERVICE, "1", "-arret"})), 0);
  // Datagrams wait in the socket until read, so this one check covers both runs above.
  EXPECT_EQ(socket.Lire(200), "");
}

TEST(HoteService, PremiereNotificationImpossible) {
  // The variable is set but no socket exists at that path, so the first notification fails and the
  // host must stop with a message and code 1.
  essai::TGardeEnv env("NOTIFY_SOCKET", essai::DossierEssais() + "aucune-socket");
  int code = 0;
  const std::string sortie =
      essais::ExecuterCommande(std::string(KC_HOTE_SERVICE) + " 0 -svc -arret", code);
  EXPECT_NE(sortie.find("Erreur d'initialisation du service."), std::string::npos) << sortie;
  // code is a raw wait status, so it has to be decoded before it is compared.
  EXPECT_TRUE(WIFEXITED(code));
  EXPECT_EQ(WEXITSTATUS(code), 1);
}

// Activation errors travel as serialisable exceptions and are read back
// with their class, the family's base being the class the reader expects.
TEST(ErreursActivation, RelueAvecSaClasseEtGeree) {
  InitialiserUnitesCore();
  DeclarerErreursActivationDesactivationServeur();
  EErreurMiseEnServiceEmplacementBaseInaproprie e("Emplacement", "La base est sur un disque réseau.");
  e.FNomBase = "base.kc";
  e.FDisqueReseau = true;
  TMemoryStream flux;
  {
    TPossede<TCustomFormateur> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    f->EcrireInstance(&e, TFSTout::Classe());
    // Written second, outside the family of activation errors, so that the second read below meets
    // a class it must refuse.
    EExceptionSerialisableAvecTitre autre("x", "y");
    f->EcrireInstance(&autre, TFSTout::Classe());
  }
  // The block has already destroyed the writing formatter; the stream must go back to its start
  // before the reader is used.
  flux.SetPosition(0);
  TPossede<TCustomFormateur> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  TPossede<TObjet> lu = f->LireInstance(TFSTout::Classe(), &EErreurActivationDesactivationServeur::ClasseInfo());
  try {
    // The object is thrown with its real class: it is caught by the family's base, and the
    // dynamic_cast below would itself throw if the derived class had been lost.
    LeverExceptionLue(lu);
    FAIL() << "not raised";
  } catch (EErreurActivationDesactivationServeur& r) {
    auto& b = dynamic_cast<EErreurMiseEnServiceEmplacementBaseInaproprie&>(r);
    EXPECT_EQ(b.FTitre, "Emplacement");
    EXPECT_EQ(b.Message(), "La base est sur un disque réseau.");
    EXPECT_TRUE(b.FRecuperable);
    EXPECT_EQ(b.FNomBase, "base.kc");
    EXPECT_TRUE(b.FDisqueReseau);
    bool emplacement = true, clients = true;
    // Handling this error returns true and clears only the check it concerns: from true, true the
    // flags go to false, true.
    EXPECT_TRUE(r.GererErreur(emplacement, clients));
    EXPECT_FALSE(emplacement);
    EXPECT_TRUE(clients);
  }
  // Another class where an activation error is expected is refused.
  EXPECT_THROW(f->LireInstance(TFSTout::Classe(), &EErreurActivationDesactivationServeur::ClasseInfo()), Exception);

  // Connected clients: the unseen question answers No, nothing changes.
  EErreurArretMiseEnServiceClientsConnectes c("Arrêt", "Des clients sont connectés.");
  bool emplacement = true, clients = true;
  // No stack is registered in this test, so the question gets its unseen answer and both flags
  // stay as they were.
  EXPECT_FALSE(c.GererErreur(emplacement, clients));
  EXPECT_TRUE(clients);
  EErreurMiseEnServiceBaseNonChargee n("Titre", "Base non chargée");
  EXPECT_FALSE(n.FRecuperable);
  // An error that is not recoverable returns false.
  EXPECT_FALSE(n.GererErreur(emplacement, clients));
}

}  // namespace
}  // namespace kc::essai_app_service_nt
