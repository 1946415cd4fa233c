/*
 * Exercises TRegistre, which keeps settings under a machine root (HKLM) and a user root (HKCU),
 * both sent here to folders of the test's own. The cases cover which root wins when both hold a
 * value, what a failed read returns and reports, and how date texts are turned into comparable
 * numbers.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/settings/Registre.h"
#include "tests/commun/Essais.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_settings_registre {

namespace fs = std::filesystem;
using kc::core::TRegistre;

namespace {

class RegistreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dossier = fs::path(KC_BINARY_DIR) / ("registre_" + std::to_string(::getpid()));
    fs::remove_all(dossier);
    // Held in optionals, the guards can be built here, once the folder is known, and last as long
    // as the fixture.
    machine.emplace("KC_REGLAGES_MACHINE", (dossier / "m").string());
    utilisateur.emplace("KC_REGLAGES_UTILISATEUR", (dossier / "u").string());
    r.Racine = "Software\\Norvel\\Connexion";
  }
  void TearDown() override { fs::remove_all(dossier); }
  fs::path dossier;
  std::optional<kc::essai::TGardeEnv> machine, utilisateur;
  TRegistre r;
};

}  // namespace

TEST_F(RegistreTest, PriorityFollowsTheLastSavedDates) {
  r.EcrireChaineHKLM("Adresse", "machine");
  r.EcrireChaineHKCU("Adresse", "user");
  EXPECT_TRUE(r.PrioriteMachine("Derniere Sauvegarde"));  // neither date
  EXPECT_EQ(r.LireChainePrioritaire("Adresse", "d", r.PrioriteMachine("Derniere Sauvegarde")), "machine");

  r.EcrireChaineHKLM("Derniere Sauvegarde", "01/03/2014 10:00:00");
  // One second later is enough for the user root to win. With equal dates, as below, the machine
  // root keeps priority.
  r.EcrireChaineHKCU("Derniere Sauvegarde", "01/03/2014 10:00:01");
  bool p = r.PrioriteMachine("Derniere Sauvegarde");
  EXPECT_FALSE(p);
  EXPECT_EQ(r.LireChainePrioritaire("Adresse", "d", p), "user");

  r.EcrireChaineHKCU("Derniere Sauvegarde", "01/03/2014 10:00:00");
  p = r.PrioriteMachine("Derniere Sauvegarde");
  EXPECT_TRUE(p);
  EXPECT_EQ(r.LireChainePrioritaire("Adresse", "d", p), "machine");

  r.EcrireChaineHKCU("Derniere Sauvegarde", "pas une date");  // counts as the earliest
  EXPECT_TRUE(r.PrioriteMachine("Derniere Sauvegarde"));
  // The flag converts to 1 for machine and 0 for user; 2 is neither, so the default comes back
  // although both roots hold the value.
  EXPECT_EQ(r.LireChainePrioritaire("Adresse", "d", 2), "d");
}

TEST_F(RegistreTest, FailuresSetTheErrorAndKeepTheDefault) {
  // Nothing has been written yet, so opening the key itself fails. The write below creates the
  // key, and later failures concern only the missing value, with a different text for integers and
  // strings.
  EXPECT_EQ(r.LireChaineHKLM("Absent", "def"), "def");
  EXPECT_TRUE(r.Erreur());
  EXPECT_EQ(r.MessageErreur(), "Échec à l'ouverture de la clé de registre \"Software\\Norvel\\Connexion\". Erreur #2");
  r.EcrireEntierHKLM("Port", 8080);
  EXPECT_FALSE(r.Erreur());
  EXPECT_EQ(r.LireEntierHKLM("Port", 1), 8080);
  EXPECT_EQ(r.LireEntierHKLM("Autre", 1), 1);
  EXPECT_EQ(r.MessageErreur(), "Key \"Autre\" not found in path \"Software\\Norvel\\Connexion\"");
  EXPECT_EQ(r.LireChaineHKLM("Autre", "x"), "x");
  EXPECT_EQ(r.MessageErreur(),
            "Impossible de lire la valeur chaîne de la clé \"Software\\Norvel\\Connexion\\Autre\". Erreur #2");
  EXPECT_EQ(r.LireEntierPrioritaire("Port", 3, 0), 8080);  // falls back on the machine root
}

TEST_F(RegistreTest, DateTexts) {
  // Texts are read as day/month/year, and the time may be left out.
  EXPECT_GT(TRegistre::ValeurDate("5/2/2007 00:00:00"), 0);
  EXPECT_LT(TRegistre::ValeurDate("5/2/2007 00:00:00"), TRegistre::ValeurDate("6/2/2007"));
  EXPECT_LT(TRegistre::ValeurDate("31/12/2006 23:59:59"), TRegistre::ValeurDate("1/1/2007"));
  // Invalid texts give 0, below any valid date here: 2007 has no 29 February, hours stop before
  // 25, and trailing text is refused.
  for (const char* t : {"", "32/1/2007", "29/2/2007", "1/1/2007 25:00:00", "1/1/2007 x"})
    EXPECT_EQ(TRegistre::ValeurDate(t), 0) << t;
}

}  // namespace essai_core_settings_registre
