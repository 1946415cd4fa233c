// Runs the built ServiceWeb program with the command lines of each mode.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>
#include <csignal>

#include "app/InformationApplication.h"
#include "modes/ModeServeur.h"
#include "tests/commun/Essais.h"
#include "tests/commun/CheminsEssai.h"

extern char** environ;

// The file's own names, apart from those of the units compiled with it.
namespace essai_modes_programme_service_web {

using namespace kc;

namespace {

const std::string kServiceWeb = std::string(KC_BINARY_DIR) + "/modes/ServiceWeb";

struct Resultat {
  int code = -1;
  std::string erreur;
};

// The special folders of the runs stay in the test's folder.
struct DossiersDeTest {
  kc::essai::TGardeEnv garde{"KC_DOSSIERS_DONNEES", Racine()};
  ~DossiersDeTest() {
    std::error_code ec;
    std::filesystem::remove_all(Racine(), ec);
  }
  // One folder per test process: ctest runs the tests of this file at once.
  static std::string Racine() { return testing::TempDir() + "kc_dossiers_programme_" + std::to_string(getpid()); }
};

Resultat Lancer(const std::string& programme, const std::vector<std::string>& parametres) {
  DossiersDeTest dossiers;
  int tube[2];
  if (pipe(tube) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 2);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  std::vector<char*> argv{const_cast<char*>(programme.c_str())};
  for (const auto& p : parametres) argv.push_back(const_cast<char*>(p.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  Resultat r;
  if (posix_spawn(&pid, programme.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    close(tube[1]);
    char buf[512];
    ssize_t n;
    while ((n = read(tube[0], buf, sizeof buf)) > 0) r.erreur.append(buf, static_cast<size_t>(n));
    int statut = 0;
    waitpid(pid, &statut, 0);
    r.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  } else {
    close(tube[1]);
  }
  close(tube[0]);
  posix_spawn_file_actions_destroy(&actions);
  return r;
}

void CopierProgramme(const std::filesystem::path& dossier);

// As Lancer, in a child that gave up root for "nobody" (the modes that act
// on the machine refuse it), with its special folders in a folder that user
// may write, and the program copied there first (the build tree may be
// closed to other users).
Resultat LancerSansRoot(const std::vector<std::string>& parametres) {
  Resultat r;
  std::string dossier = "/tmp/kc_programme_sans_root_XXXXXX";
  if (geteuid() != 0 || !::mkdtemp(dossier.data())) {
    r.erreur = "root is needed to start a child as another user (CI runs as root)";
    return r;
  }
  std::filesystem::permissions(dossier, std::filesystem::perms::all);
  CopierProgramme(dossier);
  const std::string programme = dossier + "/ServiceWeb";
  int tube[2];
  if (pipe(tube) != 0) return r;
  std::vector<char*> argv{const_cast<char*>(programme.c_str())};
  for (const auto& p : parametres) argv.push_back(const_cast<char*>(p.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(tube[0]);
    dup2(tube[1], 2);
    ::setenv("KC_DOSSIERS_DONNEES", dossier.c_str(), 1);
    ::setenv("TMPDIR", dossier.c_str(), 1);
    ::setenv("HOME", dossier.c_str(), 1);
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0 || geteuid() == 0) _exit(120);
    execv(programme.c_str(), argv.data());
    _exit(127);
  }
  close(tube[1]);
  if (pid > 0) {
    char buf[512];
    ssize_t n;
    while ((n = read(tube[0], buf, sizeof buf)) > 0) r.erreur.append(buf, static_cast<size_t>(n));
    int statut = 0;
    waitpid(pid, &statut, 0);
    r.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  }
  close(tube[0]);
  std::error_code ec;
  std::filesystem::remove_all(dossier, ec);
  return r;
}

// The server mode runs until it is stopped: started, it is found serving
// its planning once the planning's single-instance lock exists; then SIGTERM
// ends it. `pret`: the lock was seen before the deadline.
struct ResultatServeur {
  int code = -1;
  bool pret = false;
  std::string erreur;
};

// `pendant`, when given, is called with the server's process once it serves.
// SIGXFSZ, which a test of this program may have set aside, is back to its
// default in the server: whether it ignores it is its own doing.
ResultatServeur LancerServeur(const std::string& programme, const std::vector<std::string>& parametres,
                              const std::string& contexte, const std::function<void(pid_t)>& pendant = {}) {
  DossiersDeTest dossiers;
  const std::string verrou = FichierInstanceUnique(
      TApplicationServiceWebModeServeur::NomInstance(CreerInformationApplication()->GetVersion(), contexte));
  const std::string erreurs = DossiersDeTest::Racine() + ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv{const_cast<char*>(programme.c_str())};
  for (const auto& p : parametres) argv.push_back(const_cast<char*>(p.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributs;
  posix_spawnattr_init(&attributs);
  sigset_t parDefaut;
  sigemptyset(&parDefaut);
  sigaddset(&parDefaut, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributs, &parDefaut);
  posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSIGDEF);
  ResultatServeur r;
  pid_t pid;
  if (posix_spawn(&pid, programme.c_str(), &actions, &attributs, argv.data(), environ) == 0) {
    int statut = 0;
    bool fini = false;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < fin) {
      if (waitpid(pid, &statut, WNOHANG) == pid) {
        fini = true;
        break;
      }
      if (std::filesystem::exists(verrou)) {
        r.pret = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (r.pret && pendant) pendant(pid);
    if (!fini) {
      kill(pid, r.pret ? SIGTERM : SIGKILL);
      waitpid(pid, &statut, 0);
    }
    r.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributs);
  std::ifstream f(erreurs);
  r.erreur.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  std::filesystem::remove(erreurs);
  return r;
}

std::string CheminReel(const std::string& chemin) {
  char r[PATH_MAX];
  return realpath(chemin.c_str(), r) ? r : chemin;
}

// A copy of the program with its language configuration and module. The
// executable (hundreds of MB under the sanitizers), which no test writes,
// is a hard link where the folders share a file system; the language
// files, which tests change, are copied.
void CopierProgramme(const std::filesystem::path& dossier) {
  namespace fs = std::filesystem;
  const fs::path source = fs::path(KC_BINARY_DIR) / "modes";
  std::error_code lien;
  fs::create_hard_link(source / "ServiceWeb", dossier / "ServiceWeb", lien);
  if (lien) fs::copy_file(source / "ServiceWeb", dossier / "ServiceWeb");
  for (const char* f : {"ServiceWeb.lng", "ServiceWeb-fr.chaines"}) fs::copy_file(source / f, dossier / f);
}

// Each command line with the mode it must reach; the server-mode lines, which
// each start a whole server, form a test of their own.
struct CasLigneDeCommande {
  std::vector<std::string> parametres;
  std::string classe;
  std::string contexte;
};

std::vector<CasLigneDeCommande> CasLignesDeCommande(bool modeServeur) {
  const std::string parDefaut = NomContexteParDefaut(CheminReel(kServiceWeb));
  using Cas = CasLigneDeCommande;
  std::vector<Cas> cas = {
      {{"INSTALLATION_HB", "CIHB1;GAIH_Installation;{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0};localhost;8081;"},
       "TApplicationInstallationHebergee", "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"},
      {{"INSTALLATION_HB", "CIHB1;GAIH_Aucune;;h;1;", "-Plannings", "P"}, "TApplicationInstallationHebergee", "P"},
      {{"INSTALLATION_HB", "CIHB1;Autre;;h;1;"}, "TApplicationInstallationHebergee", parDefaut},
      {{"x", "INSTALLATION_HB"}, "TApplicationServiceWebModeServeur", parDefaut},
      {{"x", "CONFIG_ADMIN_WINDOWS"}, "TApplicationServiceWebModeServeur", parDefaut},
      {{"-maj"}, "TApplicationClientPourMaJ", parDefaut},
      {{"/testmaj", "-Serveur", "P"}, "TApplicationClientPourMaJ", parDefaut},
      {{"a", "-maj"}, "TApplicationClientPourMaJ", parDefaut},
      {{"--", "-maj"}, "TApplicationServiceWebModeServeur", parDefaut},
      {{"-MAJ"}, "TApplicationServiceWebModeServeur", parDefaut},
      {{"-svc"}, "TApplicationServiceWebModeServeur", parDefaut},
      {{"-svc", "-Plannings", "{A1B2C3D4-0000-4000-8000-00000000000A}"}, "TApplicationServiceWebModeServeur",
       "{A1B2C3D4-0000-4000-8000-00000000000A}"},
      {{"-Serveur"}, "TApplicationServiceWebModeServeur", parDefaut},
      {{"-Serveur", "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}", "-Plannings", "P"},
       "TApplicationServiceWebModeServeur", "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"},
  };
  std::vector<Cas> retenus;
  for (const Cas& c : cas)
    if ((c.classe == "TApplicationServiceWebModeServeur") == modeServeur) retenus.push_back(c);
  return retenus;
}

void VerifierLignesDeCommande(const std::vector<CasLigneDeCommande>& cas) {
  using Cas = CasLigneDeCommande;
  for (const Cas& c : cas) {
    std::string ligne;
    for (const auto& p : c.parametres) ligne += p + " ";
    SCOPED_TRACE(ligne);
    if (c.classe == "TApplicationServiceWebModeServeur") {
      // The server mode serves the planning of its context until SIGTERM.
      ResultatServeur r = LancerServeur(kServiceWeb, c.parametres, c.contexte);
      EXPECT_TRUE(r.pret) << r.erreur;
      EXPECT_EQ(r.code, 0) << r.erreur;
      continue;
    }
    if (c.classe == "TApplicationInstallationHebergee") {
      // The hosted installation acts on the machine: reached by a user who
      // does not administer it, it refuses with its exit status.
      Resultat r = LancerSansRoot(c.parametres);
      EXPECT_EQ(r.code, 77) << r.erreur;
      EXPECT_NE(r.erreur.find("Vous devez être un administrateur pour lancer l'application en mode installation "
                              "hébergée"),
                std::string::npos)
          << r.erreur;
      continue;
    }
    Resultat r = Lancer(kServiceWeb, c.parametres);
    if (c.classe == "TApplicationClientPourMaJ") {
      // No update service listens for this machine in the tests: the mode
      // ends at once, saying so.
      EXPECT_EQ(r.code, 1) << r.erreur;
      EXPECT_NE(r.erreur.find("Connexion impossible au service de mise à jour"), std::string::npos) << r.erreur;
      continue;
    }
    ADD_FAILURE() << "no check for the mode " << c.classe;
  }
}

}  // namespace

TEST(ProgrammeServiceWeb, EachCommandLineReachesItsMode) { VerifierLignesDeCommande(CasLignesDeCommande(false)); }

// Each server line starts a whole server: two halves keep each test well
// within its time limit on a loaded machine.
TEST(ProgrammeServiceWeb, EachServerCommandLineReachesTheServerMode) {
  std::vector<CasLigneDeCommande> cas = CasLignesDeCommande(true);
  cas.resize(cas.size() / 2);
  VerifierLignesDeCommande(cas);
}

TEST(ProgrammeServiceWeb, EachOtherServerCommandLineReachesTheServerMode) {
  std::vector<CasLigneDeCommande> cas = CasLignesDeCommande(true);
  cas.erase(cas.begin(), cas.begin() + static_cast<std::ptrdiff_t>(cas.size() / 2));
  VerifierLignesDeCommande(cas);
}

// Without a parameter and without a display the launcher runs its phases,
// then stops, saying that it needs one.
TEST(ProgrammeServiceWeb, LauncherWithoutDisplaySaysItNeedsOne) {
  std::vector<std::unique_ptr<kc::essai::TGardeEnv>> sansAffichage;
  for (const char* nom : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    sansAffichage.emplace_back(std::make_unique<kc::essai::TGardeEnv>(nom, std::nullopt));
  Resultat r = Lancer(kServiceWeb, {});
  EXPECT_EQ(r.code, 2) << r.erreur;
  EXPECT_NE(r.erreur.find("ServiceWeb : le lanceur a besoin d'un affichage graphique"), std::string::npos)
      << r.erreur;
  EXPECT_EQ(r.erreur.find("n'est pas encore disponible dans ce programme ; contexte"), std::string::npos) << r.erreur;
}

// A text refused ends the program before any application: with exit status
// 1 for an administrator, and for anyone else with the status of the mode's
// refusal of a non-administrator, whatever the text, saying both.
TEST(ProgrammeServiceWeb, RefusedHostedInstallationEndsBeforeAnyApplication) {
  struct Cas {
    std::vector<std::string> parametres;
    std::string message;
  } cas[] = {
      {{"INSTALLATION_HB"}, "appel incorrect"},  // no text: installation without GUID
      {{"INSTALLATION_HB", "CIHB1;GAIH_Desinstallation;;h;1;"}, "appel incorrect"},
      {{"INSTALLATION_HB", "CIHB1;GAIH_Installation;G;h;"}, "Paramètre incorrect"},
      {{"INSTALLATION_HB", "CIHB2;GAIH_Installation;G;h;1;"}, "Paramètre incorrect"},
      {{"INSTALLATION_HB", "CIHB1;GAIH_Installation;G;h;1"}, "Chaîne de caractères tronquée"},
      {{"INSTALLATION_HB", "CIHB1;GAIH_Installation;{A\"B};h;1;"},
       "Le nom de serveur \"{A\"B}\" ne peut pas servir de paramètre de service : il contient un guillemet, une "
       "barre oblique inverse ou un caractère de contrôle."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.parametres.back());
    Resultat r = Lancer(kServiceWeb, c.parametres);
    EXPECT_EQ(r.code, 1) << r.erreur;
    EXPECT_EQ(r.erreur, "ServiceWeb : " + c.message + "\n");
    Resultat sansDroits = LancerSansRoot(c.parametres);
    EXPECT_EQ(sansDroits.code, 77) << sansDroits.erreur;
    EXPECT_EQ(sansDroits.erreur, "ServiceWeb : " + c.message +
                                     "\nServiceWeb : Vous devez être un administrateur pour lancer l'application en "
                                     "mode installation hébergée\n");
  }
}

// The server's planning is a published planning's GUID: any other name, from
// -Serveur or -Plannings, ends the program at once, before it serves or
// searches for its data server.
TEST(ProgrammeServiceWeb, PlanningThatIsNotAGuidIsRefusedAtOnce) {
  struct Cas {
    std::vector<std::string> parametres;
    std::string planning;
  } cas[] = {
      {{"-Serveur", "P"}, "P"},
      {{"-Serveur", "P", "-svc"}, "P"},
      {{"-svc", "-Plannings", "Planning A"}, "Planning A"},
      {{"-Serveur", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"}, "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"},  // no braces
      {{"-Serveur", "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1FG}"}, "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1FG}"},
      {{"-Serveur", "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F}"}, "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F}"},
      {{"-Serveur", "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0} "}, "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0} "},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.planning);
    ResultatServeur r = LancerServeur(kServiceWeb, c.parametres, c.planning);
    EXPECT_FALSE(r.pret) << r.erreur;
    EXPECT_EQ(r.code, 1) << r.erreur;
    EXPECT_NE(r.erreur.find("Planning refusé : '" + c.planning +
                            "' n'est pas le GUID d'un planning publié ({XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX})."),
              std::string::npos)
        << r.erreur;
  }
}

// The configuration tool decodes and checks its record, then says that its
// window is missing; a bad record ends it with exit code 1.
TEST(ProgrammeServiceWeb, ConfigurationToolChecksItsRecordThenSaysItHasNoWindow) {
  struct Cas {
    std::vector<std::string> parametres;
    int code;
    std::string message;
  } cas[] = {
      {{"CONFIG_ADMIN_WINDOWS"}, 2,
       "La fenêtre de configuration de l'administration n'est pas encore disponible dans ce programme."},
      {{"CONFIG_ADMIN_WINDOWS", "CAW1;0;03;T;;;;0;;;GASW_Aucune;;;;;;;;;;"}, 2,
       "La fenêtre de configuration de l'administration n'est pas encore disponible dans ce programme."},
      {{"CONFIG_ADMIN_WINDOWS", "x"}, 1, "Chaîne de caractères tronquée"},
      {{"CONFIG_ADMIN_WINDOWS", "CAW1;0;08;T;;;;0;;;GASW_Aucune;;;;;;;;;;"}, 1, "Paramètre incorrect"},
      {{"CONFIG_ADMIN_WINDOWS", "CAW1;0;00;T;/etc;;;0;;;GASW_Aucune;;;;;;;;;;"}, 1, "Paramètre incorrect"},
      {{"CONFIG_ADMIN_WINDOWS", "CAW1;0;00;T;;;;0;;;GASW_Creation;a;b;c;d;/bin/sh;;;;;"}, 1, "Paramètre incorrect"},
  };
  for (const Cas& c : cas) {
    Resultat r = Lancer(kServiceWeb, c.parametres);
    EXPECT_EQ(r.code, c.code) << r.erreur;
    EXPECT_NE(r.erreur.find(c.message), std::string::npos) << r.erreur;
  }
}

TEST(ProgrammeServiceWeb, DefaultContextNameDependsOnTheExecutablesFolder) {
  namespace fs = std::filesystem;
  fs::path base = fs::path(testing::TempDir()) / ("kc_copies_" + std::to_string(getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "un");
  fs::create_directories(base / "deux");
  CopierProgramme(base / "un");
  CopierProgramme(base / "deux");
  // Started through a relative-looking argv[0] in another folder: the name
  // still comes from the executable's real path.
  const std::string un = NomContexteParDefaut(CheminReel((base / "un" / "ServiceWeb").string()));
  const std::string deux = NomContexteParDefaut(CheminReel((base / "deux" / "ServiceWeb").string()));
  EXPECT_NE(un, deux);
  // Each copy serves the planning named after its own folder.
  EXPECT_TRUE(LancerServeur((base / "un" / "ServiceWeb").string(), {"-svc"}, un).pret);
  EXPECT_TRUE(LancerServeur((base / "deux" / "ServiceWeb").string(), {"-svc"}, deux).pret);
  fs::remove_all(base);
}

// The running server ignores SIGXFSZ: under a file-size limit (ulimit -f,
// LimitFSIZE) a write past it fails with EFBIG instead of ending the process.
TEST(ProgrammeServiceWeb, TheServerIgnoresTheFileSizeSignal) {
  std::string ignores;
  const std::string planning = "{5A1F0C3E-7B2D-4E6F-8A9B-0C1D2E3F4A5B}";
  const ResultatServeur r = LancerServeur(kServiceWeb, {"-Serveur", planning}, planning, [&](pid_t pid) {
    std::ifstream etat("/proc/" + std::to_string(pid) + "/status");
    for (std::string ligne; std::getline(etat, ligne);)
      if (ligne.rfind("SigIgn:", 0) == 0) ignores = ligne.substr(7);
  });
  ASSERT_TRUE(r.pret) << r.erreur;
  ASSERT_FALSE(ignores.empty()) << "no SigIgn line in /proc/<pid>/status";
  const unsigned long long masque = std::stoull(ignores, nullptr, 16);
  EXPECT_NE(masque & (1ull << (SIGXFSZ - 1)), 0u) << ignores;
  EXPECT_EQ(r.code, 0) << r.erreur;
}

TEST(ProgrammeServiceWeb, DefaultNameIsTheDigestOfTheUpperCasedPathReadAsAGuid) {
  // MD5("/OPT/KC/SERVICEWEB") = ABF0FC84 38DD F28F 9103 5E08F99CC63B, read with
  // its first three fields little-endian.
  const std::string attendu = "{84FCF0AB-DD38-8FF2-9103-5E08F99CC63B}";
  EXPECT_EQ(NomContexteParDefaut("/opt/kc/ServiceWeb"), attendu);
  EXPECT_EQ(NomContexteParDefaut("/OPT/KC/SERVICEWEB"), attendu);
  EXPECT_NE(NomContexteParDefaut("/opt/kc/ServiceWéb"), NomContexteParDefaut("/opt/kc/ServiceWÉb"));  // a..z only
}

TEST(ProgrammeServiceWeb, DoesNotStartWithoutItsLanguageModule) {
  namespace fs = std::filesystem;
  const fs::path base = fs::path(testing::TempDir()) / ("kc_module_" + std::to_string(getpid()));
  fs::remove_all(base);
  fs::create_directories(base);
  CopierProgramme(base);
  const std::string programme = (base / "ServiceWeb").string();
  const std::string message = "ServiceWeb : Installation incorrecte : impossible de charger le module de ressources.\n";
  // Complete: it starts and serves its planning.
  const std::string planning = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
  EXPECT_TRUE(LancerServeur(programme, {"-Serveur", planning}, planning).pret);
  struct Cas {
    const char* nom;
    std::function<void()> casser;
    std::string suite;
  } cas[] = {
      {"no module", [&] { fs::remove(base / "ServiceWeb-fr.chaines"); }, "ServiceWeb : Fichier .lng incorrect\n"},
      {"no configuration", [&] { fs::remove(base / "ServiceWeb.lng"); }, ""},
      {"a module whose locale text is empty",
       [&] {
         std::ofstream(base / "ServiceWeb.lng") << "Defaut=ServiceWeb-fr.chaines\r\n";
         std::ofstream(base / "ServiceWeb-fr.chaines")
             << "<chaine cle=\"ChangementDeLangue_RS_LocaleModuleDeRessources\"/><chaine cle=\"A_RS_B\">x</chaine>";
       },
       ""},
      {"a configuration naming nothing usable",
       [&] { std::ofstream(base / "ServiceWeb.lng") << "Autre=x\r\nDefaut=../ailleurs.chaines\r\n"; },
       "ServiceWeb : Fichier .lng incorrect\n"},
  };
  for (const Cas& c : cas) {
    c.casser();
    Resultat r = Lancer(programme, {"-Serveur", planning});
    EXPECT_EQ(r.code, 1) << c.nom;
    EXPECT_EQ(r.erreur, message + c.suite) << c.nom;
  }
  fs::remove_all(base);
}

}  // namespace essai_modes_programme_service_web
