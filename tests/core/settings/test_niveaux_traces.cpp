/*
 * Checks that a trace level written under kCleNiveauxTraces in the user settings is the one
 * LireNiveauTrace returns, and that a name with no stored value reads as 0.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/settings/NiveauxTraces.h"
#include "core/settings/Registre.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_settings_niveaux_traces {

using namespace kc;
namespace fs = std::filesystem;

TEST(TraceSimple, LevelReadFromTheUserSettings) {
  // The process id in the name keeps runs going on at the same time out of each other's folder.
  fs::path dossier = fs::path(KC_BINARY_DIR) / ("niveaux_traces_" + std::to_string(::getpid()));
  fs::remove_all(dossier);
  setenv("KC_REGLAGES_UTILISATEUR", dossier.c_str(), 1);
  EXPECT_EQ(LireNiveauTrace("Reseau"), 0);  // absent: off
  core::TRegistre r;
  r.Racine = kCleNiveauxTraces;
  ASSERT_TRUE(r.EcrireEntierHKCU("Reseau", 3));
  EXPECT_EQ(LireNiveauTrace("Reseau"), 3);
  EXPECT_EQ(LireNiveauTrace("Etats"), 0);
  unsetenv("KC_REGLAGES_UTILISATEUR");
  fs::remove_all(dossier);
}

}  // namespace essai_core_settings_niveaux_traces
