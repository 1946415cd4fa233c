// The configuration tool's record: its CAW1 text both ways and its refusals,
// the checks of a record before the elevated tool acts on it, the
// administrator test, the elevated start and the tool's mode.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/InformationApplication.h"
#include "core/object/DictionnaireExtensions.h"
#include "platform/Chemins.h"
#include "platform/MagasinReglages.h"
#include "platform/Systemd.h"
#include "tests/commun/Essais.h"
#include "tests/commun/SansPrivileges.h"
#include "tools/ConfigAdminWindows.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_tools_config_admin_windows {

using namespace kc;

namespace {

// Fills the record with values that are hard to write as text: separators, backslashes, quotes,
// empty fields and a field made of a lone backslash. Only the dependencies vary, because they are
// a list inside one field and are escaped once more.
TypeParamConfigAdminWindows Complet(std::vector<std::string> dependances) {
  TypeParamConfigAdminWindows p;
  p.ModeSilencieux = true;
  p.Affichages = 5;
  p.Titre = "Titre; avec \\ barre";
  p.DossierConfig = "/var/lib/Norvel/KC;x\\y";
  p.UrlAReserver = "https://+:443/kc/";
  p.FiltreReservations = ";";
  p.InfoProxyHttp.GenreConfig = 3;
  p.InfoProxyHttp.ServeurProxy = "proxy:3128";
  p.InfoProxyHttp.PasDeProxyPour = "*.local;<local>";
  TypeParamGestionServiceWindows& s = p.ServiceWindows;
  s.Action = GASW_CreationDemarrage;
  s.NomApplication = "ServiceWeb";
  s.Identifiant = "kc-service";
  s.Titre = "KC \\ service";
  s.Description = "a;b;c";
  s.Executable = "/opt/kc/ServiceWeb";
  s.LigneDeCommande = "-svc -Plannings \"P;1\"";
  s.Groupe = "";
  s.CritereTitre = "\\";
  s.Dependances = std::move(dependances);
  return p;
}

// Turns the outcome into a string so refusals and acceptances can share one comparison. The marker
// in brackets stands for no exception; anything that is not an Exception passes through and fails
// the test.
std::string MessageCaw(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(aucune exception)";
}

// A fake system that records the commands and answers a fixed status.
class TSystemeEnregistreur : public platform::ICommandesSysteme {
 public:
  int Statut = 0;
  std::vector<std::vector<std::string>> Commandes;
  // The output text is left as it was received; only the status is under the test's control, 0 by
  // default.
  int Executer(const std::vector<std::string>& argv, std::string&) override {
    Commandes.push_back(argv);
    return Statut;
  }
  bool CompteExiste(const std::string&) override { return true; }
  void Patienter(std::chrono::milliseconds) override {}
  std::chrono::steady_clock::time_point Maintenant() override { return std::chrono::steady_clock::now(); }
};

// The machine settings of a test in a folder of its own, readable by the
// unprivileged children.
class ReglagesMachine {
 public:
  explicit ReglagesMachine(const std::string& nom)
      : FDossier(kc::essai::DossierEssais() + nom), FGarde("KC_REGLAGES_MACHINE", FDossier) {
    std::filesystem::create_directories(FDossier);
    // Both levels are opened because a child that has dropped root must pass through the parent
    // folder to reach the settings in the inner one.
    kc::essai::OuvrirAuxAutres(kc::essai::DossierEssais());
    kc::essai::OuvrirAuxAutres(FDossier);
  }
  void Groupe(const std::string& groupe) {
    platform::TValeurReglage v;
    v.Chaine = groupe;
    // An assertion in a helper leaves only the helper, not the test that called it. The file
    // written is then made readable to others, since the unprivileged child reads the group from
    // it.
    ASSERT_EQ(platform::TMagasinReglages::EcrireValeur(platform::TRacineReglages::Machine, "CanalLocal",
                                                       "GroupeAdministration", v),
              0);
    ::chmod(platform::TMagasinReglages::FichierRacine(platform::TRacineReglages::Machine).c_str(), 0644);
  }

 private:
  // Must stay declared before FGarde, which is built from it: members are initialised in the order
  // of their declaration.
  std::string FDossier;
  kc::essai::TGardeEnv FGarde;
};

// EstAdministrateur in a child that is not root and whose only supplementary
// group is `gid`: 1 true, 0 false, anything else a failure of the set-up.
int AdministrateurDansEnfant(gid_t gid) {
  pid_t pid = ::fork();
  if (pid == 0) {
    // The order matters: groups first, then the group id, then the user id, since changing groups
    // needs the rights that setuid gives up. Code 4 keeps a failed set-up apart from the answers 0
    // and 1. The child leaves through _exit so that it does not run the exit handlers inherited
    // from the test program.
    if (::setgroups(1, &gid) != 0 || ::setgid(kc::essai::kUtilisateurSansPrivileges) != 0 ||
        ::setuid(kc::essai::kUtilisateurSansPrivileges) != 0 || ::geteuid() == 0)
      ::_exit(4);
    ::_exit(EstAdministrateur() ? 1 : 0);
  }
  int statut = 0;
  ::waitpid(pid, &statut, 0);
  // A child ended by a signal gives -1, which matches neither expected answer.
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

}  // namespace

TEST(ConfigAdminWindows, RecordsRoundTripThroughTheirText) {
  // One pass without dependencies and one with entries that themselves hold a separator and a
  // backslash.
  for (const auto& dependances : std::vector<std::vector<std::string>>{{}, {"reseau;1", "b\\d"}}) {
    TypeParamConfigAdminWindows p = Complet(dependances);
    const std::string texte = EncoderParamConfigAdminWindows(p);
    // Searching backwards from position 0 makes this a test of the beginning of the text. True is
    // written as -1, the page set 5 as two digits, and each semicolon or backslash of the title
    // takes a backslash before it.
    EXPECT_EQ(texte.rfind("CAW1;-1;05;Titre\\; avec \\\\ barre;", 0), 0u) << texte;
    EXPECT_EQ(DecoderParamConfigAdminWindows(texte), p) << texte;
  }
  // The dependencies are escaped twice in the final text.
  const std::string texte = EncoderParamConfigAdminWindows(Complet({"a;b"}));
  // Worked through: the entry a;b becomes a\;b; in the list's own text, then escaping that text as
  // a field gives a\\\;b\; and a last semicolon closes the field.
  EXPECT_NE(texte.find(";a\\\\\\;b\\;;"), std::string::npos) << texte;
  // An empty record.
  TypeParamConfigAdminWindows vide;
  // Twenty fields, each closed by a semicolon, the last one included. The empty fields are still
  // written, because a field is known by its position.
  EXPECT_EQ(EncoderParamConfigAdminWindows(vide), "CAW1;0;00;;;;;0;;;GASW_Aucune;;;;;;;;;;");
  EXPECT_EQ(DecoderParamConfigAdminWindows(EncoderParamConfigAdminWindows(vide)), vide);
}

TEST(ConfigAdminWindows, BadTextsAreRefused) {
  const std::string bon = EncoderParamConfigAdminWindows(Complet({"x"}));
  const std::string vide = "CAW1;0;00;;;;;0;;;GASW_Aucune;;;;;;;;;;";
  // Two kinds of refusal: a text that ends inside a field is reported as cut, while a wrong number
  // of fields, mark, boolean, page set or proxy kind is an incorrect parameter. In the row ending
  // in x\; the last semicolon belongs to the value, so the field is never closed. In the row
  // ending in x; the field is closed but the list inside it is not.
  struct Cas {
    std::string texte;
    std::string message;
  } cas[] = {
      {"CAW1;0;00;;;;;0;;;GASW_Aucune;;;;;;;;;", "Paramètre incorrect"},    // 19 fields
      {"CAW1;0;00;;;;;0;;;GASW_Aucune;;;;;;;;;;;", "Paramètre incorrect"},  // 21 fields
      {"CAW2" + vide.substr(4), "Paramètre incorrect"},
      {"caw1" + vide.substr(4), "Paramètre incorrect"},
      {"CAW1;0;08;;;;;0;;;GASW_Aucune;;;;;;;;;;", "Paramètre incorrect"},
      {"CAW1;0;100;;;;;0;;;GASW_Aucune;;;;;;;;;;", "Paramètre incorrect"},
      {"CAW1;0;;;;;;0;;;GASW_Aucune;;;;;;;;;;", "Paramètre incorrect"},
      {"CAW1;0;0g;;;;;0;;;GASW_Aucune;;;;;;;;;;", "Paramètre incorrect"},
      {"CAW1;oui;00;;;;;0;;;GASW_Aucune;;;;;;;;;;", "Paramètre incorrect"},
      {"CAW1;0;00;;;;;-3;;;GASW_Aucune;;;;;;;;;;", "Paramètre incorrect"},
      {"CAW1;0;00;;;;;x;;;GASW_Aucune;;;;;;;;;;", "Paramètre incorrect"},
      {"", "Paramètre incorrect"},
      {bon.substr(0, bon.size() - 1), "Chaîne de caractères tronquée"},
      {vide + "\\", "Chaîne de caractères tronquée"},
      {"CAW1;0;00;;;;;0;;;GASW_Aucune;;;;;;;;;x\\", "Chaîne de caractères tronquée"},
      {"CAW1;0;00;;;;;0;;;GASW_Aucune;;;;;;;;;x\\;", "Chaîne de caractères tronquée"},
      // The dependencies' own text cut inside.
      {"CAW1;0;00;;;;;0;;;GASW_Aucune;;;;;;;;;x;", "Chaîne de caractères tronquée"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(MessageCaw([&] { DecoderParamConfigAdminWindows(c.texte); }), c.message) << c.texte;
  // An unknown action name reads as no action; "7" is the last page set.
  TypeParamConfigAdminWindows p = DecoderParamConfigAdminWindows("CAW1;1;7;;;;;0;;;Autre;;;;;;;;;;");
  EXPECT_EQ(p.ServiceWindows.Action, GASW_Aucune);
  EXPECT_EQ(p.Affichages, 7);
  EXPECT_TRUE(p.ModeSilencieux);
}

TEST(ConfigAdminWindows, RecordsTheElevatedToolMustNotActOnAreRefused) {
  namespace fs = std::filesystem;
  const std::string racine = kc::essai::DossierEssais() + "caw_racine/Norvel/KC";
  fs::create_directories(racine + "/Config");
  fs::create_directories(kc::essai::DossierEssais() + "caw_autre");
  // The link sits inside the root but leads to a folder outside it, so the check has to follow
  // links and not only compare the written path.
  fs::create_symlink(kc::essai::DossierEssais() + "caw_autre", racine + "/lien");
  const std::string moi = platform::CheminExecutable();
  // Builds a record with just the three values the check is tried on, and passes the root and this
  // program's path as arguments, so the real configuration folder plays no part.
  auto verifier = [&](const std::string& dossier, TypeGenreActionServiceWindows action, const std::string& exe) {
    TypeParamConfigAdminWindows p;
    p.DossierConfig = dossier;
    p.ServiceWindows.Action = action;
    p.ServiceWindows.Executable = exe;
    return MessageCaw([&] { VerifierParamConfigAdminWindows(p, racine, moi); });
  };
  const std::string ok = "(aucune exception)";
  EXPECT_EQ(verifier("", GASW_Aucune, ""), ok);
  EXPECT_EQ(verifier(racine + "/Config", GASW_Aucune, ""), ok);
  EXPECT_EQ(verifier(racine + "/Nouveau/Dossier", GASW_Aucune, ""), ok);  // to be created
  EXPECT_EQ(verifier(racine, GASW_Aucune, ""), ok);
  // This path goes up one level and comes back under the root, so it is accepted: the resolved
  // place counts, not the presence of dots.
  EXPECT_EQ(verifier(racine + "/../KC/Config", GASW_Aucune, ""), ok);
  EXPECT_EQ(verifier("/etc", GASW_Aucune, ""), "Paramètre incorrect");
  // Three levels up from Norvel/KC under caw_racine leads to the test folder that holds
  // caw_racine, outside the root.
  EXPECT_EQ(verifier(racine + "/../../..", GASW_Aucune, ""), "Paramètre incorrect");
  EXPECT_EQ(verifier(racine + "X", GASW_Aucune, ""), "Paramètre incorrect");  // a sibling sharing the prefix
  EXPECT_EQ(verifier(racine + "/lien/x", GASW_Aucune, ""), "Paramètre incorrect");  // a link out of the root
  EXPECT_EQ(verifier("Config", GASW_Aucune, ""), "Paramètre incorrect");  // relative: against the working folder
  // Installing a service: only this program.
  EXPECT_EQ(verifier("", GASW_Creation, moi), ok);
  EXPECT_EQ(verifier("", GASW_CreationDemarrage, moi), ok);
  EXPECT_EQ(verifier("", GASW_Creation, "/bin/sh"), "Paramètre incorrect");
  EXPECT_EQ(verifier("", GASW_CreationDemarrage, ""), "Paramètre incorrect");
  EXPECT_EQ(verifier("", GASW_Creation, "/nexiste/pas"), "Paramètre incorrect");
  // The same executable is refused for a creation; stopping a service installs nothing, so the
  // field is not checked.
  EXPECT_EQ(verifier("", GASW_Arret, "/bin/sh"), ok);  // no executable involved
  // Without a configuration root, no folder is accepted.
  TypeParamConfigAdminWindows p;
  // This is the folder accepted above as the root itself. An empty root must therefore mean that
  // no folder fits, and not that there is no limit.
  p.DossierConfig = racine;
  EXPECT_EQ(MessageCaw([&] { VerifierParamConfigAdminWindows(p, "", moi); }), "Paramètre incorrect");
}

TEST(ConfigAdminWindows, AdministratorIsRootOrAMemberOfTheAdministrationGroup) {
  ASSERT_EQ(::geteuid(), 0u) << "the test changes its groups in a child: it needs root";
  ReglagesMachine reglages("caw_reglages_admin");
  struct group* g = ::getgrgid(1);
  ASSERT_NE(g, nullptr);
  // Copied at once, because getgrgid returns storage that a later group lookup may overwrite, and
  // the name is needed after this.
  const std::string nom = g->gr_name;
  reglages.Groupe(nom);
  EXPECT_TRUE(EstAdministrateur());                 // root
  // The group is present only as a supplementary group of the child, not as its main one, so
  // membership has to be looked for there.
  EXPECT_EQ(AdministrateurDansEnfant(1), 1);        // member of the group
  EXPECT_EQ(AdministrateurDansEnfant(2), 0);        // another group
  // A group name that the system does not know gives rights to nobody: the child with group 1,
  // accepted a moment ago, is now refused.
  reglages.Groupe("kc-groupe-inexistant-h166");
  EXPECT_EQ(AdministrateurDansEnfant(1), 0);
}

TEST(ConfigAdminWindows, ElevatedStartRunsThisProgramThroughPkexecWithoutAShell) {
  TSystemeEnregistreur systeme;
  TypeParamConfigAdminWindows p = Complet({"a b", "c"});
  EXPECT_TRUE(LancerConfigAdminWindowsEleve(p, systeme, "/opt/kc/ServiceWeb"));
  ASSERT_EQ(systeme.Commandes.size(), 1u);
  // The record is one element of the argument list although it holds spaces, quotes and
  // semicolons. No quoting is added, since the list is compared element by element and no shell
  // command is built.
  const std::vector<std::string> attendu{"pkexec", "/opt/kc/ServiceWeb", "CONFIG_ADMIN_WINDOWS",
                                         EncoderParamConfigAdminWindows(p)};
  EXPECT_EQ(systeme.Commandes[0], attendu);
  // Refused, missing (-1) or failed: the caller opens the tool itself.
  for (int statut : {126, 127, -1, 1}) {
    systeme.Statut = statut;
    // False tells the caller that the elevated tool did not do the work; each of these statuses,
    // whatever its cause, must lead to that answer.
    EXPECT_FALSE(LancerConfigAdminWindowsEleve(p, systeme, "/opt/kc/ServiceWeb")) << statut;
  }
}

TEST(ConfigAdminWindows, LaunchAsAdministratorOpensInThisProcessAndAppliesTheProxy) {
  ASSERT_EQ(::geteuid(), 0u) << "run as root, the launch must not go through pkexec";
  TSystemeEnregistreur systeme;
  TypeParamConfigAdminWindows p;
  p.InfoProxyHttp.GenreConfig = 3;
  p.InfoProxyHttp.ServeurProxy = "proxy.essai:3128";
  // The proxy settings belong to the whole process. They are kept here and put back at the end,
  // and the checks between are expectations, not assertions, so a failure does not skip the
  // restoration.
  const TypeInfoProxyHttp avant = TSingletonSessionWinHttp::InfoProxy();
  LancerConfigAdminWindows(p, systeme);
  // As root the launch must not run any command; the new proxy server seen next shows that the
  // record was applied in this very process.
  EXPECT_TRUE(systeme.Commandes.empty());
  EXPECT_EQ(TSingletonSessionWinHttp::InfoProxy().ServeurProxy, "proxy.essai:3128");
  TSingletonSessionWinHttp::Reinitialiser(avant);
}

namespace {

// What the child reports: the message comes through a pipe and the code through its exit status. A
// code of -1 means the pipe failed or the child did not exit normally.
struct Resultat {
  std::string message;
  int code = 0;
};

// The tool's mode run in a child (it may drop root first) and its outcome.
Resultat LancerMode(const std::string& texte, bool sansPrivileges) {
  int tube[2];
  if (::pipe(tube) != 0) return {"pipe", -1};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(tube[0]);
    // All supplementary groups are dropped, then the group, then the user, while the rights to do
    // so still exist. Code 100 marks a failed set-up, apart from the codes 1 and 2 the tool is
    // expected to give.
    if (sansPrivileges && (::setgroups(0, nullptr) != 0 || ::setgid(kc::essai::kUtilisateurSansPrivileges) != 0 ||
                           ::setuid(kc::essai::kUtilisateurSansPrivileges) != 0))
      ::_exit(100);
    std::string m;
    int code;
    // Built after root is given up, so both the construction and the run happen with the rights
    // under test.
    TApplicationConfigAdminWindows app(CreerInformationApplication(), texte);
    try {
      app.LancerApplication();
      m = "(aucune exception)";
    } catch (const EAbort&) {
      // EAbort is caught ahead of Exception and gets a marker of its own, so a run that ended by
      // aborting is not confused with a refusal that carries a message.
      m = "(fin)";
    } catch (const Exception& e) {
      m = e.Message();
    }
    // Read after the exceptions are handled, because the code belongs to the application object
    // and must be available even when the launch ended with one.
    code = app.CodeDeSortie();
    (void)!::write(tube[1], m.data(), m.size());
    ::_exit(code);
  }
  ::close(tube[1]);
  // The parent has closed its own writing end by now; otherwise read would wait forever for an end
  // of file. The pipe is emptied before waitpid, so a child with a long message cannot stay
  // blocked in write while the parent waits for it.
  std::string m;
  char b[256];
  ssize_t n;
  while ((n = ::read(tube[0], b, sizeof b)) > 0) m.append(b, static_cast<size_t>(n));
  ::close(tube[0]);
  int statut = 0;
  ::waitpid(pid, &statut, 0);
  return {m, WIFEXITED(statut) ? WEXITSTATUS(statut) : -1};
}

}  // namespace

TEST(ConfigAdminWindows, ModeRefusesBadRecordsAndChangesByOthersThenSaysItHasNoWindow) {
  ASSERT_EQ(::geteuid(), 0u) << "the refusal of a non-administrator runs in a child that drops root";
  ReglagesMachine reglages("caw_reglages_mode");
  // With a group that does not exist, a child that has dropped root cannot pass as an
  // administrator through membership.
  reglages.Groupe("kc-groupe-inexistant-h166");
  TypeParamConfigAdminWindows proxy;
  // A record that would change the machine's proxy: accepted from root, refused from the
  // unprivileged child.
  proxy.Affichages = 2;
  proxy.InfoProxyHttp.GenreConfig = 1;
  TypeParamConfigAdminWindows ailleurs;
  ailleurs.DossierConfig = "/etc/kc";
  TypeParamConfigAdminWindows autreService;
  autreService.ServiceWindows.Action = GASW_Creation;
  autreService.ServiceWindows.Executable = "/bin/sh";
  // Code 2 goes with a record that was accepted and a launch that then ended by aborting, code 1
  // with a refusal. The folder and the foreign executable are refused even for root, so being an
  // administrator does not replace the check of the record.
  struct Cas {
    std::string texte;
    bool sansPrivileges;
    std::string message;
    int code;
  } cas[] = {
      {"", false, "(fin)", 2},
      {"", true, "(fin)", 2},  // showing the pages needs no rights
      {EncoderParamConfigAdminWindows(proxy), false, "(fin)", 2},
      {EncoderParamConfigAdminWindows(proxy), true,
       "Vous devez être un administrateur pour modifier la configuration de la machine.", 1},
      {EncoderParamConfigAdminWindows(ailleurs), false, "Paramètre incorrect", 1},
      {EncoderParamConfigAdminWindows(autreService), false, "Paramètre incorrect", 1},
      {"CAW1;x;", false, "Paramètre incorrect", 1},
      {"CAW1;0;00", false, "Chaîne de caractères tronquée", 1},
  };
  for (const Cas& c : cas) {
    Resultat r = LancerMode(c.texte, c.sansPrivileges);
    // The text and the rights are added to the failure output because the same text appears in
    // several rows and differs only by the rights.
    EXPECT_EQ(r.message, c.message) << c.texte << " " << c.sansPrivileges;
    EXPECT_EQ(r.code, c.code) << c.texte << " " << c.sansPrivileges;
  }
}

}  // namespace essai_tools_config_admin_windows
