/*
 * Checks the path helpers: joining, the prefix for long paths, environment variables, and the
 * temporary and program folders.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/settings/Path.h"
#include "tests/commun/Essais.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_settings_path {

using kc::TPath;

TEST(Path, Make) {
  EXPECT_EQ(TPath::Make("C:\\Dossier", "fichier.txt"), "C:\\Dossier\\fichier.txt");
  // A second part that is already absolute, by drive or by server, replaces the first instead of
  // being joined to it.
  EXPECT_EQ(TPath::Make("C:\\Dossier\\", "D:\\x.txt"), "D:\\x.txt");
  EXPECT_EQ(TPath::Make("C:\\Dossier\\", "\\\\serveur\\partage\\x"), "\\\\serveur\\partage\\x");
  EXPECT_EQ(TPath::Make("", "f"), "f");
  EXPECT_EQ(TPath::Make("/var/lib/", "f"), "/var/lib/f");
  EXPECT_EQ(TPath::Make("/a/b", "..\\c", true), "/a/c");
}

TEST(Path, ExtendedPrefix) {
  // 3 + 256 = 259 characters is still left alone. The server path has 300 and the last one 303, so
  // both get a prefix; the server path loses its two leading backslashes to \\?\UNC\.
  std::string p259 = "C:\\" + std::string(256, 'a');
  EXPECT_EQ(TPath::AjouterExtendedPrefix(p259), p259);
  std::string unc = "\\\\srv\\" + std::string(294, 'b');
  EXPECT_EQ(TPath::AjouterExtendedPrefix(unc), "\\\\?\\UNC\\" + unc.substr(2));
  std::string longue = "C:\\" + std::string(300, 'c');
  EXPECT_EQ(TPath::AjouterExtendedPrefix(longue), "\\\\?\\" + longue);
}

TEST(Path, EnvironmentAndFolders) {
  kc::essai::TGardeEnv var("KC_TEST_VAR", "/x");
  // A variable that isn't set keeps its percent signs instead of becoming empty.
  EXPECT_EQ(TPath::SubstituerVariablesDEnvironnement("%KC_TEST_VAR%\\y %NOT_SET_KC%"), "/x\\y %NOT_SET_KC%");
  {
    kc::essai::TGardeEnv tmp("TMPDIR", "/var/tmp");
    EXPECT_EQ(kc::DossierTemporaire(), "/var/tmp/");
  }
  {
    kc::essai::TGardeEnv tmp("TMPDIR", std::nullopt);
    EXPECT_EQ(kc::DossierTemporaire(), "/tmp/");
  }
  EXPECT_EQ(kc::DossierTemporaire(), kc::essai::DossierEssais());
  EXPECT_TRUE(TPath::Exists(kc::CheminProgramme()));
  EXPECT_EQ(kc::NomExecutable(), "kc_core_tests");
  EXPECT_TRUE(TPath::Exists("\\tmp"));
}

}  // namespace essai_core_settings_path
