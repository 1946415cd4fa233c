// The options read at the program's start: a library option set in its file
// next to the program reaches the web service's debug page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/LigneDeCommande.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/settings/OptionsWrapper.h"
#include "core/settings/Path.h"
#include "modes/ProgrammeServiceWeb.h"
#include "webservice/PageDebogageSvcW.h"

namespace essai_modes_test_options_programme {

using namespace kc;

class OptionsProgramme : public ::testing::Test {
 protected:
  void SetUp() override {
    FParametres = TLigneDeCommande::ParametresBruts();
    // Started with a parameter: the files are read without a question.
    TLigneDeCommande::DefinirParametres({FParametres.empty() ? "kc_modes_tests" : FParametres[0], "Serveur=Essai"});
    FLibrairies = OptionsLibrairies();
    FDebug = OptionsDebug();
    TOptionsWrapperLibrairies().DeleteFile();
    TOptionsWrapperDebug().DeleteFile();
  }
  void TearDown() override {
    TOptionsWrapperLibrairies().DeleteFile();
    TOptionsWrapperDebug().DeleteFile();
    OptionsLibrairies() = FLibrairies;
    OptionsDebug() = FDebug;
    TLigneDeCommande::DefinirParametres(FParametres);
  }
  // Writes the options file of W with the values `regler` gives.
  template <class W>
  static void EcrireFichier(const std::function<void()>& regler) {
    regler();
    W w;
    w.Initialiser();
    w.ToFile();
    ASSERT_TRUE(TPath::Exists(w.FichierSauvegarde()));
  }
  static TypeRouteDebogage Route() {
    std::string portType;
    return RouteDebogage("debug", OptionsDebug().PageDebogageServiceWeb, portType);
  }

  std::vector<std::string> FParametres;
  TypeOptionsLibrairies FLibrairies;
  TOptionsDebug FDebug;
};

TEST_F(OptionsProgramme, LOptionDebugDesLibrairiesOuvreLaPageDeDebogage) {
  const struct {
    const char* Nom;
    int Librairies;  // -1: no file, else the value of "debug" in it
    int Page;        // -1: no debug options file, else PageDebogageServiceWeb in it
    bool Attendue;
  } cas[] = {
      {"aucun fichier", -1, -1, false},
      {"debug des librairies", 1, -1, true},
      {"debug des librairies éteint", 0, -1, false},
      {"le fichier de debug l'emporte", 1, 0, false},
      {"page seule", -1, 1, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TOptionsWrapperLibrairies().DeleteFile();
    TOptionsWrapperDebug().DeleteFile();
    if (c.Librairies >= 0)
      EcrireFichier<TOptionsWrapperLibrairies>([&] { OptionsLibrairies().debug = c.Librairies == 1; });
    if (c.Page >= 0) EcrireFichier<TOptionsWrapperDebug>([&] { OptionsDebug().PageDebogageServiceWeb = c.Page == 1; });
    OptionsLibrairies() = TypeOptionsLibrairies{};
    OptionsDebug() = TOptionsDebug{};
    ChargerOptionsProgramme();
    EXPECT_EQ(OptionsLibrairies().debug, c.Librairies == 1);
    EXPECT_EQ(OptionsDebug().PageDebogageServiceWeb, c.Attendue);
    EXPECT_EQ(Route(), c.Attendue ? TypeRouteDebogage::Liste : TypeRouteDebogage::Aucune);
  }
}

// Every field of the record goes through the file, nested groups and the
// enumeration included.
TEST_F(OptionsProgramme, LesOptionsDesLibrairiesAllerRetourParLeFichier) {
  TypeOptionsLibrairies& o = OptionsLibrairies();
  o.xi.IgnoreCheckCurrent = false;
  o.assertions.asm_int_3 = cAssertDialogue;
  o.resultatbase.profondeurpileappels = 12;
  o.reseau.TaillePaquetsFlux = 256;
  o.placement.TracerPlacement = true;
  TOptionsWrapperLibrairies w;
  w.Initialiser();
  w.ToFile();
  o = TypeOptionsLibrairies{};
  ChargerOptionsLibrairies();
  EXPECT_FALSE(o.xi.IgnoreCheckCurrent);
  EXPECT_EQ(o.assertions.asm_int_3, cAssertDialogue);
  EXPECT_EQ(o.resultatbase.profondeurpileappels, 12);
  EXPECT_EQ(o.reseau.TaillePaquetsFlux, 256u);
  EXPECT_TRUE(o.placement.TracerPlacement);
  EXPECT_FALSE(o.debug);
}

}  // namespace essai_modes_test_options_programme
