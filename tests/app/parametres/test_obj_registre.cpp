/*
 * Checks the registry wrapper, the session values and the saved window placements against a
 * settings store redirected to a scratch folder. The fixture points the machine and user roots at
 * separate paths before each test, then clears the folder and the registry state afterwards. A
 * fake window and a fake screen let the placement tests compare exact rectangles and count calls.
 * Calls made before Initialiser must leave nothing stored and move nothing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/InformationApplication.h"
#include "app/parametres/ObjRegistre.h"
#include "platform/MagasinReglages.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_parametres_obj_registre {

using namespace kc;
namespace fs = std::filesystem;

namespace {

// Counts DefinirPlacement and Deplacer separately, so a test can tell a restored placement from a
// default position.
class TFenetreEssai : public IFenetre {
 public:
  std::string NomClasse() override { return "TFenetreEssai"; }
  bool LirePlacement(bool& m, TRectangle& r) override {
    m = Maximisee;
    r = Normal;
    return Lisible;
  }
  bool DefinirPlacement(const TRectangle& r, bool m) override {
    ++Placements;
    Normal = r;
    Maximisee = m;
    // Taken as the current rectangle even when m is true, which is why the maximised case below
    // expects its stored numbers back unchanged.
    Courant = r;
    return true;
  }
  TRectangle Rectangle() override { return Courant; }
  void Deplacer(int g, int h) override {
    // The size comes from the old rectangle, read before the assignment: moving 10,20,110,220 to
    // 910,440 gives 910,440,1010,640.
    Courant = {g, h, g + Courant.Largeur(), h + Courant.Hauteur()};
    ++Deplacements;
  }
  IFenetre* FormeProprietaire() override { return Proprietaire; }
  bool Maximisee = false, Lisible = true;
  TRectangle Normal{10, 20, 110, 220};
  TRectangle Courant{10, 20, 110, 220};  // 100 x 200
  IFenetre* Proprietaire = nullptr;
  int Placements = 0, Deplacements = 0;
};

// The desktop and the work area differ, so their centres can be told apart. For a 100 x 200 window
// the desktop gives 1820 / 2 = 910 and 880 / 2 = 440; the work area gives 1821 / 2 = 910, rounded
// down, and 40 + 840 / 2 = 460.
class TEcranEssai : public IEcran {
 public:
  TRectangle Bureau() override { return {0, 0, 1920, 1080}; }
  TRectangle ZoneDeTravail() override { return {0, 40, 1921, 1080}; }
  IFenetre* FormePrincipale() override { return Principale; }
  IFenetre* Principale = nullptr;
};

class ObjRegistreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dossier = fs::path(KC_BINARY_DIR) / ("obj_registre_" + std::to_string(::getpid()));
    fs::remove_all(dossier);
    setenv("KC_REGLAGES_MACHINE", (dossier / "m").c_str(), 1);
    setenv("KC_REGLAGES_UTILISATEUR", (dossier / "u").c_str(), 1);
  }
  void TearDown() override {
    // Also runs after StringsAndErrors, which never initialises, and gives the next test the
    // uninitialised state its first lines rely on.
    FinaliserRegistre();
    fs::remove_all(dossier);
  }
  void Initialiser() {
    // Only the first two version numbers reach the product root: 12, 0, 3 gives a path ending in
    // 12.0.
    auto info = NouvelleInterface<IInformationApplication, TInformationApplicationKC>(GAN_ServiceWeb, TypeVersion{12, 0, 3});
    InitialiserRegistre(*info);
  }
  fs::path dossier;
};

}  // namespace

TEST_F(ObjRegistreTest, StringsAndErrors) {
  app::TRegistre r;
  r.EcrireUserClef("Software\\Essai", "Nom", "valeur");
  EXPECT_FALSE(r.WasError());
  EXPECT_EQ(r.LireUserClef("Software\\Essai", "Nom"), "valeur");
  // Paths and value names are matched without regard to case.
  EXPECT_EQ(r.LireUserClef("software\\essai", "NOM"), "valeur");
  EXPECT_EQ(r.LireClef("Software\\Essai", "Nom"), "");  // machine root
  EXPECT_TRUE(r.WasError());
  EXPECT_EQ(r.ErrorMessage(), "OpenKey failed for path \"Software\\Essai\"");
  EXPECT_EQ(r.LireUserClef("Software\\Essai", "Autre"), "");
  EXPECT_EQ(r.ErrorMessage(), "Key \"Autre\" not found in path \"Software\\Essai\"");
  EXPECT_EQ(r.LireUserClef("Software\\Essai", "Nom"), "valeur");
  EXPECT_FALSE(r.WasError());  // reset by every operation
  EXPECT_EQ(r.ErrorMessage(), "");
  // The reading buffer: 8190 UTF-16 units and the NUL fit, 8191 do not.
  r.EcrireUserClef("Software\\Essai", "Long", std::string(8190, 'a'));
  EXPECT_EQ(r.LireUserClef("Software\\Essai", "Long").size(), 8190u);
  r.EcrireUserClef("Software\\Essai", "Long", std::string(8191, 'a'));
  EXPECT_EQ(r.LireUserClef("Software\\Essai", "Long"), "");
  EXPECT_TRUE(r.WasError());
  // 8189 letters and one four-byte character make 8190 characters but 8189 + 2 = 8191 units, so
  // the limit counts UTF-16 units.
  r.EcrireUserClef("Software\\Essai", "Long", std::string(8189, 'a') + "\xF0\x9F\x98\x80");  // a pair: 2 units
  EXPECT_TRUE(r.LireUserClef("Software\\Essai", "Long").empty());
  EXPECT_TRUE(r.WasError());
  // The text up to its first NUL.
  r.EcrireUserClef("Software\\Essai", "Nul", std::string("avant\0apres", 11));
  // The length 11 (5 + 1 + 5) has to be given, since a string built from the literal alone would
  // already stop at the NUL.
  EXPECT_EQ(r.LireUserClef("Software\\Essai", "Nul"), "avant");
  // Names beyond the limit.
  r.EcrireUserClef(std::string(app::kLongueurMaxNom + 1, 'k'), "N", "v");
  EXPECT_TRUE(r.WasError());
  EXPECT_EQ(r.ErrorMessage().rfind("CreateKey failed for path", 0), 0u);
  // An integer value reads as its decimal text.
  platform::TValeurReglage v;
  v.Genre = platform::TValeurReglage::TGenre::Entier;
  v.Entier = -12;
  platform::TMagasinReglages::EcrireValeur(platform::TRacineReglages::Machine, "Software\\Essai", "Entier", v);
  EXPECT_EQ(r.LireClef("Software\\Essai", "Entier"), "-12");
}

TEST_F(ObjRegistreTest, SessionValues) {
  EcrireSession("Infos Dynamiques", "1");  // before InitialiserRegistre: nothing
  EXPECT_EQ(LireSession("Infos Dynamiques"), "");
  Initialiser();
  EXPECT_EQ(RacineRegistreProduit(), "Software\\Norvel\\KALEIDOCHRONE\\12.0\\");
  // Still empty after initialising, so the early write was dropped and not kept for later.
  EXPECT_EQ(LireSession("Infos Dynamiques"), "");
  EXPECT_TRUE(RegistreProcessus()->WasError());
  EcrireSession("Infos Dynamiques", "2");
  EXPECT_EQ(LireSession("Infos Dynamiques"), "2");
  EXPECT_EQ(LireSession("Absente"), "");
  EXPECT_TRUE(RegistreProcessus()->WasError());
  EXPECT_EQ(RegistreProcessus()->ErrorMessage(),
            "Key \"Absente\" not found in path \"Software\\Norvel\\KALEIDOCHRONE\\12.0\\Session\"");
}

TEST_F(ObjRegistreTest, PlacementsSavedAndRestored) {
  TFenetreEssai f;
  TEcranEssai e;
  SauverPlacementFenetre(f, {"Print"}, "poPortrait");  // before InitialiserRegistre: nothing
  EXPECT_FALSE(RestaurerPlacementFenetre(f, e, 4, {"Print"}, "poPortrait"));
  EXPECT_EQ(f.Deplacements, 0);
  Initialiser();
  // Courant keeps 10,20,110,220, so the text saved below shows that the normal rectangle is the
  // one stored.
  f.Normal = {30, 40, 530, 440};
  SauverPlacementFenetre(f, {"Print"}, "poPortrait");
  app::TRegistre r;
  // The text holds the maximised flag, then top, left, bottom and right, so 30,40,530,440 becomes
  // 0;40;30;440;530. The value name is the class name followed by the suffix, and the list adds
  // subkeys below Windows.
  EXPECT_EQ(r.LireUserClef("Software\\Norvel\\KALEIDOCHRONE\\12.0\\Windows\\Print", "TFenetreEssaipoPortrait"),
            "0;40;30;440;530");
  TFenetreEssai g;
  EXPECT_TRUE(RestaurerPlacementFenetre(g, e, 4, {"Print"}, "poPortrait"));
  EXPECT_EQ(g.Normal, (TRectangle{30, 40, 530, 440}));
  EXPECT_FALSE(g.Maximisee);
  // Unreadable placement: nothing written.
  TFenetreEssai illisible;
  illisible.Lisible = false;
  SauverPlacementFenetre(illisible, {}, "X");
  EXPECT_EQ(r.LireUserClef("Software\\Norvel\\KALEIDOCHRONE\\12.0\\Windows", "TFenetreEssaiX"), "");
  EXPECT_TRUE(r.WasError());
}

TEST_F(ObjRegistreTest, PlacementEdgeCases) {
  Initialiser();
  TEcranEssai e;
  TFenetreEssai principale;
  principale.Courant = {1000, 500, 1400, 900};  // centre 1200, 700
  TFenetreEssai proprietaire;
  proprietaire.Courant = {-300, -300, -100, -100};  // centre -200, -200
  // A stored text that cannot be parsed leaves the window where it was, without any default
  // position. A missing text, or a rectangle partly off the desktop, falls back to defaut:
  // 0;10;1900;210;2000 has its right edge at 2000, beyond 1920, so the window is centred. A
  // maximised placement is restored even when it is off screen.
  struct Cas {
    const char* nom;
    const char* valeur;  // nullptr: nothing stored
    // 4 centres in the work area, 5 on the desktop, 6 on the main form, or in the work area if
    // there is none, and 7 on the owner. Around the main form's centre 1200,700 the corner is 1200
    // - 50 = 1150 and 700 - 100 = 600. Around the owner it would be -250,-300, which is pulled
    // back to 0,40.
    int defaut;
    bool principale;
    bool resultat;
    bool place;            // DefinirPlacement called
    TRectangle attendu;    // the window's rectangle afterwards
    bool maximisee;
  } cas[] = {
      {"on the desktop", "0;10;20;210;120", 4, false, true, true, {20, 10, 120, 210}, false},
      {"partly off the desktop", "0;10;1900;210;2000", 4, false, false, false, {910, 460, 1010, 660}, false},
      {"maximised off screen", "1;-50;-50;5000;5000", 4, false, true, true, {-50, -50, 5000, 5000}, true},
      {"four parts", "0;10;20;210", 0, false, false, false, {10, 20, 110, 220}, false},
      {"not a number", "0;10;x;210;120", 4, false, false, false, {10, 20, 110, 220}, false},
      {"empty part", "0;;20;210;120", 4, false, false, false, {10, 20, 110, 220}, false},
      {"nothing stored, desktop centre", nullptr, 5, false, false, false, {910, 440, 1010, 640}, false},
      {"nothing stored, main form", nullptr, 6, true, false, false, {1150, 600, 1250, 800}, false},
      {"nothing stored, no main form", nullptr, 6, false, false, false, {910, 460, 1010, 660}, false},
      {"owner off screen: kept in the work area", nullptr, 7, false, false, false, {0, 40, 100, 240}, false},
      {"other position", nullptr, 2, false, false, false, {0, 0, 100, 200}, false},
  };
  int n = 0;
  for (const Cas& c : cas) {
    // A separate value name for each row keeps a text stored by an earlier row from being found by
    // the rows that store nothing.
    const std::string suffixe = std::to_string(n++);
    if (c.valeur)
      app::TRegistre().EcrireUserClef("Software\\Norvel\\KALEIDOCHRONE\\12.0\\Windows", "TFenetreEssai" + suffixe,
                                      c.valeur);
    TFenetreEssai f;
    f.Proprietaire = c.defaut == 7 ? &proprietaire : nullptr;
    e.Principale = c.principale ? &principale : nullptr;
    EXPECT_EQ(RestaurerPlacementFenetre(f, e, c.defaut, {}, suffixe), c.resultat) << c.nom;
    EXPECT_EQ(f.Placements, c.place ? 1 : 0) << c.nom;
    EXPECT_EQ(f.Rectangle(), c.attendu) << c.nom;
    EXPECT_EQ(f.Maximisee, c.maximisee) << c.nom;
  }
  EXPECT_FALSE(FermerAutresFenetres(nullptr));
  EXPECT_FALSE(FermerAutresFenetresEtSaisies(nullptr));
}

}  // namespace essai_app_parametres_obj_registre
