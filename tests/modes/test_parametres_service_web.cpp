// The web service's settings: registry defaults, the settings file's
// sections over them, writing back at once, bad values from the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/LigneDeCommande.h"
#include "modes/ParametresServiceWeb.h"
#include "app/parametres/PersistanceParametres.h"
#include "core/settings/Registre.h"
#include "tests/commun/Essais.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_modes_parametres_service_web {

using namespace kc;

namespace {

// Gives each test its own folder holding the machine settings, the user settings and the
// configuration file, so values written by one test do not reach the next. Tests write the inputs
// first and then call Ouvrir, since loading happens when the settings object is created.
class ParametresServiceWeb : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Dossier());
    machine.emplace("KC_REGLAGES_MACHINE", Dossier() + "/machine");
    utilisateur.emplace("KC_REGLAGES_UTILISATEUR", Dossier() + "/utilisateur");
    // The command line is shared by the whole process and decides the publication default, so each
    // test starts without -svc and TearDown clears what a test has set.
    TLigneDeCommande::DefinirParametres({"ServiceWeb"});
  }
  void TearDown() override {
    // The environment guards go before the folder their paths point into is removed.
    machine.reset();
    utilisateur.reset();
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(Dossier(), ec);
    TLigneDeCommande::DefinirParametres({});
  }
  // The process id keeps test processes running at the same time apart. Tests within one process
  // share the name, hence the removal after each.
  static std::string Dossier() { return testing::TempDir() + "kc_parametres_sw_" + std::to_string(getpid()); }
  static std::string Fichier() { return Dossier() + "/config.xcfg"; }
  // Each call builds a new object over the same file, so a second Ouvrir shares no persistence
  // object with the first and shows what was really saved.
  static Intf<IPersistanceParametresApplicatif> Persistance() {
    return NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
        Fichier(), Intf<IRecuperateurConfiguration>());
  }
  static Intf<IGestionParametresServiceWeb> Ouvrir() {
    return NouvelleInterface<IGestionParametresServiceWeb, TParametresServiceWeb>(Persistance());
  }
  // The temporary stream closes at the end of the statement, so the whole text is on disk before
  // the next Ouvrir. Earlier content is replaced.
  static void Ecrire(const std::string& xml) { std::ofstream(Fichier()) << xml; }
  static std::string Lire() {
    std::ifstream f(Fichier());
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  // Optional, so that the guards can be created in SetUp and released in TearDown rather than with
  // the fixture object.
  std::optional<kc::essai::TGardeEnv> machine, utilisateur;
};

}  // namespace

TEST_F(ParametresServiceWeb, WithoutSectionTheRegistryHoldsAndBothSectionsAreWritten) {
  auto p = Ouvrir();
  EXPECT_EQ(p->GetPortIp(), "8080");
  EXPECT_EQ(p->GetTailleLimite(), 100);
  EXPECT_FALSE(p->GetAppliquerTailleLimite());
  EXPECT_TRUE(p->GetDiffererTraitementSoap());
  EXPECT_TRUE(p->GetDiffererErreur401());
  EXPECT_TRUE(p->GetConnexionClose());
  // No setter has been called: opening the settings is enough to write both sections.
  const std::string texte = Lire();
  EXPECT_NE(texte.find("<PARAMETRESSERVICEWEB VERSION=\"1\">"), std::string::npos) << texte;
  EXPECT_NE(texte.find("<PORT>8080</PORT>"), std::string::npos) << texte;
  EXPECT_NE(texte.find("<TAILLELIMITE>100</TAILLELIMITE>"), std::string::npos) << texte;
  EXPECT_NE(texte.find("<APPLIQUERTAILLELIMITE>0</APPLIQUERTAILLELIMITE>"), std::string::npos) << texte;
  EXPECT_NE(texte.find("<PARAMETRESPUBLICATIONKC VERSION=\"1\">"), std::string::npos) << texte;
  // 0 is what gets written while publication has not been set.
  EXPECT_NE(texte.find("<PUBLICATIONAUTOMATIQUE>0</PUBLICATIONAUTOMATIQUE>"), std::string::npos) << texte;
  // The file is well-formed XML for an independent reader.
  const std::string commande = "xmllint --noout '" + Fichier() + "' 2>&1";
  // The status is 0 only if xmllint runs and accepts the file, so the test also needs that tool on
  // the path.
  ASSERT_EQ(std::system(commande.c_str()), 0) << texte;
}

TEST_F(ParametresServiceWeb, RegistryValuesOfTheRootSavedLast) {
  core::TRegistre r;
  // The root must be set before the writes, as the value names are relative to it.
  r.Racine = kCleRegistreServiceWeb;
  r.EcrireEntierHKLM("PortIp", 9090);
  r.EcrireEntierHKLM("TailleLimite", 250);
  r.EcrireEntierHKLM("ConnexionClose", 0);
  auto p = Ouvrir();
  // The port is stored as an integer but read back as text.
  EXPECT_EQ(p->GetPortIp(), "9090");
  EXPECT_EQ(p->GetTailleLimite(), 250);
  EXPECT_FALSE(p->GetConnexionClose());
}

TEST_F(ParametresServiceWeb, SectionValuesOverrideTheRegistry) {
  Ecrire(R"(<?xml version="1.0" encoding="UTF-8"?>
<ROOT><PARAMETRESSERVICEWEB VERSION="1"><PORT>8443</PORT><TAILLELIMITE>2048</TAILLELIMITE>
<APPLIQUERTAILLELIMITE>1</APPLIQUERTAILLELIMITE><DIFFERERTRAITEMENTSOAP>0</DIFFERERTRAITEMENTSOAP>
<DIFFERERERREUR401>false</DIFFERERERREUR401></PARAMETRESSERVICEWEB>
<PARAMETRESPUBLICATIONKC VERSION="1"><PUBLICATIONAUTOMATIQUE>2</PUBLICATIONAUTOMATIQUE></PARAMETRESPUBLICATIONKC></ROOT>)");
  // The file's values differ from the defaults (8443 against 8080, 2048 against 100), so a section
  // that was ignored would show. Booleans are accepted both as 0 or 1 and as words such as false.
  auto p = Ouvrir();
  EXPECT_EQ(p->GetPortIp(), "8443");
  EXPECT_EQ(p->GetTailleLimite(), 2048);
  EXPECT_TRUE(p->GetAppliquerTailleLimite());
  EXPECT_FALSE(p->GetDiffererTraitementSoap());
  EXPECT_FALSE(p->GetDiffererErreur401());
  EXPECT_TRUE(p->GetConnexionClose());  // node absent: the registry's value
  EXPECT_FALSE(p->GetPublicationAutomatique());
}

TEST_F(ParametresServiceWeb, BadValuesFromTheFileKeepTheCurrentOnes) {
  // One character over the longest port accepted, made of digits so that only its length is wrong.
  const std::string longPort(kLongueurMaxPort + 1, '1');
  struct Cas {
    const char* noeuds;
  } cas[] = {
      {"<TAILLELIMITE>12k</TAILLELIMITE><APPLIQUERTAILLELIMITE>oui</APPLIQUERTAILLELIMITE>"},
      {"<TAILLELIMITE>0</TAILLELIMITE><CONNEXIONCLOSE></CONNEXIONCLOSE>"},
      {"<TAILLELIMITE>99999999999</TAILLELIMITE>"},
      {"<TAILLELIMITE>-5</TAILLELIMITE>"},
  };
  // Each case joins the overlong port to other bad nodes: trailing letters, an unknown boolean
  // word, zero, an empty node, a number beyond 32 bits, a negative. Each bad node is dropped on
  // its own and opening does not fail, so the defaults remain.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.noeuds);
    Ecrire(std::string("<ROOT><PARAMETRESSERVICEWEB VERSION=\"1\"><PORT>") + longPort + "</PORT>" + c.noeuds +
           "</PARAMETRESSERVICEWEB></ROOT>");
    auto p = Ouvrir();
    EXPECT_EQ(p->GetPortIp(), "8080");
    EXPECT_EQ(p->GetTailleLimite(), 100);
    EXPECT_FALSE(p->GetAppliquerTailleLimite());
    EXPECT_TRUE(p->GetConnexionClose());
  }
  // Another version of the section is not read (and not rewritten).
  Ecrire("<ROOT><PARAMETRESSERVICEWEB VERSION=\"2\"><PORT>1</PORT></PARAMETRESSERVICEWEB></ROOT>");
  // Port 1 would appear here if the section had been read.
  EXPECT_EQ(Ouvrir()->GetPortIp(), "8080");
}

TEST_F(ParametresServiceWeb, EachWriteIsSavedAtOnce) {
  auto p = Ouvrir();
  p->SetPortIp("8181");
  // Read through a second object while p is still open: the value is saved by the setter, not when
  // p is released.
  EXPECT_EQ(Ouvrir()->GetPortIp(), "8181");
  p->SetTailleLimite(5000);
  p->SetAppliquerTailleLimite(true);
  p->SetDiffererTraitementSoap(false);
  p->SetDiffererErreur401(false);
  p->SetConnexionClose(false);
  p->SetPublicationAutomatique(true);
  // One reopening after six setters shows that no later save undid an earlier one. Each value set
  // is the opposite of its default or differs from it.
  auto relu = Ouvrir();
  EXPECT_EQ(relu->GetTailleLimite(), 5000);
  EXPECT_TRUE(relu->GetAppliquerTailleLimite());
  EXPECT_FALSE(relu->GetDiffererTraitementSoap());
  EXPECT_FALSE(relu->GetDiffererErreur401());
  EXPECT_FALSE(relu->GetConnexionClose());
  EXPECT_TRUE(relu->GetPublicationAutomatique());
  p->SetPublicationAutomatique(false);
  EXPECT_FALSE(Ouvrir()->GetPublicationAutomatique());
}

// Not set: on exactly when the program runs as a service.
TEST_F(ParametresServiceWeb, UnsetPublicationFollowsTheServiceSwitch) {
  EXPECT_FALSE(Ouvrir()->GetPublicationAutomatique());
  TLigneDeCommande::DefinirParametres({"ServiceWeb", "-Serveur", "G", "-svc"});
  // The first opening has already written the file, yet the answer changes with -svc: the stored 0
  // still means not set, not a refusal to publish.
  EXPECT_TRUE(Ouvrir()->GetPublicationAutomatique());
}

}  // namespace essai_modes_parametres_service_web
