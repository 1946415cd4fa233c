// The hosted-installation mode: the unit written (and read back by systemd),
// the administration settings stored, the server declared for remote
// administration, and the refusal of a user who does not administer the
// machine, in a child that gave up root.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/ServiceControlManager.h"
#include "app/parametres/PersistanceParametres.h"
#include "app/ServicesApplication.h"
#include "core/object/DictionnaireExtensions.h"
#include "modes/InstallationHebergee.h"
#include "modes/ModeLanceur.h"
#include "modes/ParametresServiceWeb.h"
#include "platform/Fichiers.h"
#include "platform/MagasinReglages.h"
#include "platform/Xml.h"
#include "tests/Commande.h"
#include "tests/commun/Essais.h"

namespace kc::essai_modes_installation_hebergee {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGuid = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";

// The system as the test sees it: commands recorded; no unit is known to
// systemctl until the test says so; every account exists.
class TSystemeEnregistreur : public platform::ICommandesSysteme {
 public:
  int Executer(const std::vector<std::string>& argv, std::string& sortie) override {
    Appels.push_back(argv);
    sortie.clear();
    if (argv.size() >= 2 && argv[0] == "systemctl" && argv[1] == "show")
      sortie = Actif ? "LoadState=loaded\nActiveState=active\n" : "LoadState=not-found\nActiveState=inactive\n";
    return 0;
  }
  bool CompteExiste(const std::string&) override { return true; }
  void Patienter(std::chrono::milliseconds) override {}
  std::chrono::steady_clock::time_point Maintenant() override { return {}; }
  bool A(const std::string& commande, const std::string& mot) const {
    for (const auto& a : Appels)
      if (!a.empty() && a[0] == commande && std::find(a.begin(), a.end(), mot) != a.end()) return true;
    return false;
  }
  std::vector<std::vector<std::string>> Appels;
  bool Actif = false;
};

// A folder every user may write, for a child that gave up root (the test's
// own temporary folder is closed to other users); removed at the end.
struct TDossierOuvert {
  TDossierOuvert() {
    std::string modele = "/tmp/kc_installation_hb_XXXXXX";
    if (::mkdtemp(modele.data())) Chemin = modele;
    std::error_code ec;
    if (!Chemin.empty()) fs::permissions(Chemin, fs::perms::all, ec);
  }
  ~TDossierOuvert() {
    std::error_code ec;
    if (!Chemin.empty()) fs::remove_all(Chemin, ec);
  }
  std::string Chemin;
};

class InstallationHebergee : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Racine() + "/unites");
    dossiers.emplace("KC_DOSSIERS_DONNEES", Racine() + "/donnees");
    machine.emplace("KC_REGLAGES_MACHINE", Racine() + "/machine");
    utilisateur.emplace("KC_REGLAGES_UTILISATEUR", Racine() + "/utilisateur");
    platform::TValeurReglage v;
    v.Chaine = Racine() + "/sockets";
    ASSERT_EQ(platform::TMagasinReglages::EcrireValeur(platform::TRacineReglages::Machine, "CanalLocal",
                                                       "DossierSockets", v),
              platform::kReglageOk);
    Systeme = std::make_shared<TSystemeEnregistreur>();
    TServiceControlManager::DefinirEnvironnement({Racine() + "/unites", Systeme});
  }
  void TearDown() override {
    TServiceControlManager::RetablirEnvironnement();
    dossiers.reset();
    machine.reset();
    utilisateur.reset();
    std::error_code ec;
    fs::remove_all(Racine(), ec);
    TServicesApplication::Finaliser();
    TSingletonDictionnaireExtensions::Finaliser();
  }
  static std::string Racine() { return testing::TempDir() + "kc_installation_hb_" + std::to_string(getpid()); }

  std::unique_ptr<TApplicationInstallationHebergee> Creer(const std::string& texte, uint32_t actions,
                                                          const std::string& guid = kGuid) {
    Intf<IInformationApplication> information = CreerInformationApplication();
    return std::make_unique<TApplicationInstallationHebergee>(
        texte, actions, "ADMINSERVICEWEB", CreerContexteExecution(guid),
        CreerParametresServiceNT(information, nullptr, guid), information);
  }
  static std::string Identifiant(const std::string& guid = kGuid) {
    return CreerParametresServiceNT(CreerInformationApplication(), nullptr, guid)->Identifiant();
  }
  // The node "PARAMETRESSERVICEWEBADMIN" of the settings file, as text.
  static std::string NoeudAdmin(const std::string& fichier) {
    if (!fs::exists(fichier)) return "absent";
    const std::string texte = platform::LireFichier(fichier);
    const size_t d = texte.find("<PARAMETRESSERVICEWEBADMIN");
    const size_t f = texte.find("</PARAMETRESSERVICEWEBADMIN>");
    if (d == std::string::npos || f == std::string::npos) return "absent";
    // Without the layout's line breaks and indentation.
    std::string noeud;
    for (char c : texte.substr(d, f - d))
      if (c != '\n' && c != ' ') noeud += c;
    return noeud;
  }

  std::optional<essai::TGardeEnv> dossiers, machine, utilisateur;
  std::shared_ptr<TSystemeEnregistreur> Systeme;
};

// Without a parameter text, as root: the unit is written and systemd reads
// it without a remark, port 8081 is stored, the web service is marked
// administrable and the server is declared in the machine's list.
TEST_F(InstallationHebergee, WithoutTextInstallsTheUnitAndStoresTheAdministrationSettings) {
  ASSERT_EQ(geteuid(), 0u) << "this test installs as root (CI runs as root)";
  auto app = Creer("", kActionAdministrationADistance);
  app->Execute();
  EXPECT_EQ(app->CodeDeSortie(), 0);
  const std::string unite = Racine() + "/unites/" + Identifiant() + ".service";
  ASSERT_TRUE(fs::exists(unite));
  int code = 0;
  const std::string sortie = essais::ExecuterCommande("systemd-analyze verify --man=no '" + unite + "'", code);
  EXPECT_EQ(code, 0) << sortie;
  EXPECT_EQ(sortie, "") << platform::LireFichier(unite);
  EXPECT_NE(platform::LireFichier(unite).find(kGuid), std::string::npos);
  EXPECT_TRUE(Systeme->A("systemctl", "enable"));
  // Not asked to start: no start.
  EXPECT_FALSE(Systeme->A("systemctl", "start"));

  // The settings, read back by a fresh reader of the same file.
  Intf<IDossierSpecial> d = NouvelleInterface<IDossierSpecial, TDossierSpecial>(
      CreerInformationApplication(), CreerContexteExecution(kGuid).get());
  std::string dossier;
  d->DossierDuContexte(CreerContexteExecution(kGuid).get(), dossier);
  const std::string xcfg = (fs::path(dossier) / (app->Nom() + ".xcfg")).string();
  ASSERT_TRUE(fs::exists(xcfg));
  EXPECT_EQ(NoeudAdmin(xcfg), "<PARAMETRESSERVICEWEBADMIN><ADMINISTRABLE>1</ADMINISTRABLE><PORTTCP>8081</PORTTCP>");
  auto relu = NouvelleInterface<IGestionParametresServiceWebAdmin, TParametresServiceWebAdmin>(
      NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
          xcfg, Intf<IRecuperateurConfiguration>()));
  EXPECT_EQ(relu->GetPortTcp(), "8081");
  EXPECT_TRUE(relu->EstAdministrable());

  // The machine's list of administrable servers holds the service.
  std::string liste;
  d->CheminDossier(0, NDS_Application, kOptionCreerDossier, "", liste);
  TPersistanceInfosServeursAdministres persistance(liste, std::nullopt);
  const auto entrees = persistance.Lire();
  ASSERT_EQ(entrees.size(), 1u);
  EXPECT_EQ(entrees[0].IdentifiantServiceWindows, Identifiant());
  // Every registration of the run is gone.
  for (const TGUID& g : {IGestionParametresServiceWebAdmin::IID, IPersistanceParametresApplicatif::IID,
                         IParametresServicesNT::IID}) {
    Intf<IInterface> reste;
    EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGetNonType(g, reste)) << g.ToString();
  }
}

// The actions of the text and of the bits, against what the system is asked.
TEST_F(InstallationHebergee, ActionsReachTheServiceManager) {
  struct Cas {
    std::string texte;
    uint32_t actions;
    bool installe;  // the unit exists before the run
    bool uniteApres;
    bool demarre;
    std::string noeud;
  } cas[] = {
      {"CIHB1;GAIH_Installation;G;h;9090;", kActionDemarrerService, false, true, true,
       "<PARAMETRESSERVICEWEBADMIN><ADMINISTRABLE>1</ADMINISTRABLE><PORTTCP>9090</PORTTCP>"},
      {"CIHB1;GAIH_Installation;G;h;9090;", kActionDemarrerService, true, true, true,
       "<PARAMETRESSERVICEWEBADMIN><ADMINISTRABLE>1</ADMINISTRABLE><PORTTCP>9090</PORTTCP>"},
      {"CIHB1;GAIH_Installation;G;h;;", 0, true, true, false, "absent"},
      {"CIHB1;GAIH_Desinstallation;G;h;;", kActionDemarrerService, true, false, false, "absent"},
      {"CIHB1;GAIH_Aucune;G;h;;", kActionDemarrerService, true, true, false, "absent"},
      {"CIHB1;Inconnue;G;h;;", kActionDemarrerService, false, false, false, "absent"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte + " " + std::to_string(c.actions) + (c.installe ? " installed" : ""));
    const std::string unite = Racine() + "/unites/" + Identifiant("G") + ".service";
    std::error_code ec;
    fs::remove_all(Racine() + "/donnees", ec);
    fs::remove(unite, ec);
    if (c.installe) platform::EcrireFichierAtomique(unite, "[Unit]\nDescription=x\n\n[Service]\nExecStart=/bin/true\n");
    Systeme->Appels.clear();
    Systeme->Actif = c.installe;
    auto app = Creer(c.texte, c.actions, "G");
    app->Execute();
    EXPECT_EQ(app->CodeDeSortie(), 0);
    EXPECT_EQ(fs::exists(unite), c.uniteApres);
    EXPECT_EQ(Systeme->A("systemctl", "start"), c.demarre);
    std::string dossier;
    NouvelleInterface<IDossierSpecial, TDossierSpecial>(CreerInformationApplication(), nullptr)
        ->DossierDuContexte(CreerContexteExecution("G").get(), dossier);
    EXPECT_EQ(NoeudAdmin((fs::path(dossier) / (app->Nom() + ".xcfg")).string()), c.noeud);
  }
}

// A user who does not administer the machine: the mode refuses before any
// change, with exit status 77 (a child process that gave up root).
TEST_F(InstallationHebergee, NonAdministratorIsRefusedWithExitStatus77) {
  ASSERT_EQ(geteuid(), 0u) << "the child needs root to change its uid (CI runs as root)";
  TDossierOuvert ouvert;
  ASSERT_FALSE(ouvert.Chemin.empty());
  essai::TGardeEnv donnees("KC_DOSSIERS_DONNEES", ouvert.Chemin);
  essai::TGardeEnv temporaire("TMPDIR", ouvert.Chemin);
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(tube[0]);
    dup2(tube[1], 2);
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(120);
    if (geteuid() == 0) _exit(121);
    int code = 122;
    try {
      auto app = Creer("", kActionAdministrationADistance | kActionDemarrerService);
      app->Execute();
      code = app->CodeDeSortie();
    } catch (...) {
      code = 123;
    }
    _exit(code);
  }
  close(tube[1]);
  std::string erreur;
  char buf[512];
  ssize_t n;
  while ((n = read(tube[0], buf, sizeof buf)) > 0) erreur.append(buf, static_cast<size_t>(n));
  close(tube[0]);
  int statut = 0;
  ASSERT_EQ(waitpid(pid, &statut, 0), pid);
  ASSERT_TRUE(WIFEXITED(statut));
  EXPECT_EQ(WEXITSTATUS(statut), TApplicationInstallationHebergee::kCodeSortieNonAdministrateur) << erreur;
  EXPECT_EQ(WEXITSTATUS(statut), 77);
  EXPECT_NE(erreur.find("Vous devez être un administrateur pour lancer l'application en mode installation hébergée"),
            std::string::npos)
      << erreur;
  // Nothing was installed, started or declared.
  EXPECT_FALSE(fs::exists(Racine() + "/unites/" + Identifiant() + ".service"));
  EXPECT_TRUE(Systeme->Appels.empty());
}

// The settings node as written: "ADMINISTRABLE" only when not 0, read with 0
// by default; a port text beyond the bound is not taken from the file.
TEST_F(InstallationHebergee, AdministrationSettingsNode) {
  const std::string xcfg = Racine() + "/reglages.xcfg";
  auto persistance = NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
      xcfg, Intf<IRecuperateurConfiguration>());
  auto admin = NouvelleInterface<IGestionParametresServiceWebAdmin, TParametresServiceWebAdmin>(persistance);
  EXPECT_FALSE(admin->EstAdministrable());
  EXPECT_EQ(admin->GetPortTcp(), "");
  admin->SetPortTcp("8081");
  EXPECT_EQ(NoeudAdmin(xcfg), "<PARAMETRESSERVICEWEBADMIN><PORTTCP>8081</PORTTCP>");
  admin->SetAdministrable(true);
  EXPECT_EQ(NoeudAdmin(xcfg), "<PARAMETRESSERVICEWEBADMIN><ADMINISTRABLE>1</ADMINISTRABLE><PORTTCP>8081</PORTTCP>");
  admin->SetAdministrable(false);
  EXPECT_EQ(NoeudAdmin(xcfg), "<PARAMETRESSERVICEWEBADMIN><PORTTCP>8081</PORTTCP>");
  struct Cas {
    std::string noeud;
    bool administrable;
    std::string port;
  } cas[] = {
      {"<ADMINISTRABLE>2</ADMINISTRABLE><PORTTCP>81</PORTTCP>", true, "81"},
      {"<ADMINISTRABLE>x</ADMINISTRABLE>", false, ""},
      {"<PORTTCP>" + std::string(40, '9') + "</PORTTCP>", false, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.noeud);
    platform::EcrireFichierAtomique(xcfg, "<?xml version=\"1.0\"?><ROOT><PARAMETRESSERVICEWEBADMIN>" + c.noeud +
                                              "</PARAMETRESSERVICEWEBADMIN></ROOT>");
    auto lu = NouvelleInterface<IGestionParametresServiceWebAdmin, TParametresServiceWebAdmin>(
        NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
            xcfg, Intf<IRecuperateurConfiguration>()));
    EXPECT_EQ(lu->EstAdministrable(), c.administrable);
    EXPECT_EQ(lu->GetPortTcp(), c.port);
  }
}

}  // namespace
}  // namespace kc::essai_modes_installation_hebergee
