// Pictures loaded by kind and name from the program's resources: a missing
// name gives 2 x 2 of every kind, a declared colour-blind variant replaces
// its picture only while the mode is on, a letter written over the white
// square is centred and its magenta corners end transparent, a PNG drawn on
// a bitmap over a transparent colour.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRgb>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/ui/commun/ComparaisonImages.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/skin/ChargementGraphiques.h"

namespace essai_ui_controls_chargement_graphiques {

using namespace kc;
using namespace kc::ui;
using kc::essai::ui::ResembleReference;

// The pictures of resources/images/ the tests read (resources/images/dessiner.py).
constexpr QRgb kVertCoche = 0xFF1E9E2Au;
constexpr QRgb kBleuCoche = 0xFF1F5FD0u;
constexpr QRgb kBlancOpaque = 0xFFFFFFFFu;
constexpr QRgb kBordCarre = 0xFFA0A0A0u;
constexpr QRgb kMagentaOpaque = 0xFFFF00FFu;
constexpr QRgb kMagentaTransparent = 0x00FF00FFu;
// A pixel in the middle of the tick's short stroke, fully covered.
constexpr int kXCoche = 6;
constexpr int kYCoche = 11;

// The colour-blind mode for the test's scope, put back as it was.
class TModeDaltonienPour {
 public:
  explicit TModeDaltonienPour(bool actif) : FAvant(ModeDaltonien()) { SetModeDaltonien(actif); }
  ~TModeDaltonienPour() { SetModeDaltonien(FAvant); }

 private:
  bool FAvant;
};

QRgb Pixel(const TGraphic& g, int x, int y) {
  return g.Image().convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

const TClasseGraphique* const kGenres[] = {&ClasseBitmap, &ClassePngImage, &ClasseIcon, &ClasseJPEGImage};

TEST(ChargerGraphic, MissingNameGivesTwoByTwoOfEveryKind) {
  for (const bool daltonien : {false, true}) {
    const TModeDaltonienPour mode(daltonien);
    for (const TClasseGraphique* genre : kGenres) {
      SCOPED_TRACE(std::string(genre->Nom) + (daltonien ? " colour-blind" : ""));
      std::unique_ptr<TGraphic> g = ChargerGraphic(*genre, "ImageQuiNExistePas");
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(&g->Classe(), genre);
      EXPECT_EQ(g->Width(), 2);
      EXPECT_EQ(g->Height(), 2);
    }
  }
}

TEST(ChargerGraphic, MissingPngTakesTheOpaquePictureOfABitmap) {
  // Sized alone, a picture with alpha would be transparent.
  const std::unique_ptr<TGraphic> png = ChargerGraphic(ClassePngImage, "ImageQuiNExistePas");
  ASSERT_EQ(png->Width(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(qAlpha(Pixel(*png, x, y)), 255) << x << "," << y;
}

TEST(ChargerGraphic, ResourcesOfTheProgramLoadByKindAndName) {
  struct TCas {
    const TClasseGraphique* Genre;
    const char* Nom;
    QRgb Coin;    // pixel (0, 0)
    QRgb Bord;    // pixel (1, 0)
    QRgb Milieu;  // pixel (8, 8)
  };
  const TCas cas[] = {
      {&ClassePngImage, "CarreBlanc16", 0x00000000u, kBordCarre, kBlancOpaque},
      {&ClasseBitmap, "CarreBlanc16", kMagentaOpaque, kBordCarre, kBlancOpaque},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(std::string(c.Genre->Nom) + " " + c.Nom);
    // Registered by linking the controls' library alone.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(std::string(":/") + c.Genre->Ressources + "/" + c.Nom)));
    std::unique_ptr<TGraphic> g = ChargerGraphic(*c.Genre, c.Nom);
    ASSERT_EQ(&g->Classe(), c.Genre);
    ASSERT_EQ(g->Width(), 16);
    ASSERT_EQ(g->Height(), 16);
    EXPECT_EQ(Pixel(*g, 0, 0), c.Coin);
    EXPECT_EQ(Pixel(*g, 1, 0), c.Bord);
    EXPECT_EQ(Pixel(*g, 8, 8), c.Milieu);
  }
}

TEST(VarianteDaltonien, DeclaredVariantLoadsOnlyWhileTheModeIsOn) {
  EXPECT_FALSE(ModeDaltonien());
  EXPECT_EQ(CleGraphique(ClassePngImage, "CocheVerte"), "TNvPngImage-#CocheVerte");
  DeclarerVarianteDaltonien(ClassePngImage, "CocheVerte");
  // Declared for the bitmap kind alone, and no "DaltonienCarreBlanc16" bitmap.
  DeclarerVarianteDaltonien(ClasseBitmap, "CarreBlanc16");
  EXPECT_TRUE(EstVarianteDaltonien("TNvPngImage-#CocheVerte"));
  EXPECT_TRUE(EstVarianteDaltonien("tnvpngimage-#cocheverte"));
  EXPECT_FALSE(EstVarianteDaltonien("TBitmap-#CocheVerte"));
  EXPECT_FALSE(EstVarianteDaltonien("TNvPngImage-#CarreBlanc16"));

  struct TCas {
    bool Mode;
    const TClasseGraphique* Genre;
    const char* Nom;
    int Cote;    // width and height
    QRgb Pixel;  // at (kXCoche, kYCoche)
  };
  const TCas cas[] = {
      {false, &ClassePngImage, "CocheVerte", 16, kVertCoche},
      {true, &ClassePngImage, "CocheVerte", 16, kBleuCoche},
      // Not declared for that kind: the ordinary picture in either mode.
      {true, &ClassePngImage, "CarreBlanc16", 16, kBlancOpaque},
      {false, &ClasseBitmap, "CarreBlanc16", 16, kBlancOpaque},
      // Declared, the variant missing: the missing picture, not the ordinary one.
      {true, &ClasseBitmap, "CarreBlanc16", 2, 0},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(std::string(c.Genre->Nom) + " " + c.Nom + (c.Mode ? " colour-blind" : ""));
    const TModeDaltonienPour mode(c.Mode);
    std::unique_ptr<TGraphic> g = ChargerGraphic(*c.Genre, c.Nom);
    ASSERT_EQ(g->Width(), c.Cote);
    ASSERT_EQ(g->Height(), c.Cote);
    if (c.Cote > kYCoche) {
      EXPECT_EQ(Pixel(*g, kXCoche, kYCoche), c.Pixel);
    }
  }
  EXPECT_FALSE(ModeDaltonien());
}

// The rows and columns holding a dark pixel (the letter): its bounding box.
TRect BoiteSombre(const TGraphic& g) {
  TRect r{g.Width(), g.Height(), -1, -1};
  for (int y = 0; y < g.Height(); ++y)
    for (int x = 0; x < g.Width(); ++x) {
      const QRgb p = Pixel(g, x, y);
      if (qAlpha(p) == 255 && qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
    }
  return r;
}

TEST(TraitementImageEcriture, LetterCentredOnThePngAndMagentaTransparent) {
  TTraitementImageEcriture cumulable(ClassePngImage, "CarreBlanc16", "C", "Arial", 9, clBlack, fsBold);
  const std::unique_ptr<TGraphic> g = cumulable.Traitement();
  ASSERT_EQ(&g->Classe(), &ClassePngImage);
  ASSERT_EQ(g->Width(), 16);
  ASSERT_EQ(g->Height(), 16);
  EXPECT_TRUE(ResembleReference(g->Image(), "traitement_cours_cumulable"));
  // The corners were transparent: drawn over magenta, they end transparent magenta.
  const int coins[][2] = {{0, 0}, {15, 0}, {0, 15}, {15, 15}};
  for (const auto& [x, y] : coins) EXPECT_EQ(Pixel(*g, x, y), kMagentaTransparent) << x << "," << y;
  EXPECT_EQ(Pixel(*g, 1, 0), kBordCarre);
  EXPECT_EQ(Pixel(*g, 2, 2), kBlancOpaque);
  // The letter: in the middle of the square, its box within the text's
  // extent placed at the centre.
  const TRect lettre = BoiteSombre(*g);
  ASSERT_FALSE(lettre.Vide()) << "no letter written";
  const TSize etendue = EtendueTexte(TFont{"Arial", 9, clBlack, fsBold}, "C");
  const TRect place{8 - etendue.cx / 2, 8 - etendue.cy / 2, 8 - etendue.cx / 2 + etendue.cx,
                    8 - etendue.cy / 2 + etendue.cy};
  EXPECT_GE(lettre.Left, place.Left);
  EXPECT_LE(lettre.Right, place.Right);
  EXPECT_GE(lettre.Top, place.Top);
  EXPECT_LE(lettre.Bottom, place.Bottom);
  EXPECT_LE(std::abs(lettre.Left + lettre.Right - 16), 2) << lettre.Left << ".." << lettre.Right;
}

TEST(TraitementImageEcriture, OnABitmapTheSameLetterAndMagentaStays) {
  const std::unique_ptr<TGraphic> png =
      TTraitementImageEcriture(ClassePngImage, "CarreBlanc16", "C", "Arial", 9, clBlack, fsBold).Traitement();
  const std::unique_ptr<TGraphic> bitmap =
      TTraitementImageEcriture(ClasseBitmap, "CarreBlanc16", "C", "Arial", 9, clBlack, fsBold).Traitement();
  ASSERT_EQ(&bitmap->Classe(), &ClasseBitmap);
  ASSERT_EQ(bitmap->Width(), 16);
  ASSERT_EQ(bitmap->Height(), 16);
  EXPECT_EQ(Pixel(*bitmap, 0, 0), kMagentaOpaque);
  EXPECT_EQ(Pixel(*bitmap, 15, 15), kMagentaOpaque);
  for (int y = 1; y < 15; ++y)
    for (int x = 1; x < 15; ++x) ASSERT_EQ(Pixel(*bitmap, x, y), Pixel(*png, x, y)) << x << "," << y;
}

TEST(InitTransparentBitmap, SizedLikeThePictureAndFilledWithTheColour) {
  struct TCas {
    const char* Nom;
    TColor Couleur;
    TypeCouleurRGB Fond;  // the colour in pixel order
  };
  const TCas cas[] = {
      {"magenta", clFuchsia, {0xFF, 0x00, 0xFF, 0}},
      {"lime", 0x00FF00, {0x00, 0xFF, 0x00, 0}},
      {"blue", 0xFF0000, {0xFF, 0x00, 0x00, 0}},
  };
  const std::unique_ptr<TGraphic> coche = ChargerGraphic(ClassePngImage, "CocheVerte");
  ASSERT_EQ(coche->Width(), 16);
  const auto& png = dynamic_cast<const TNvPngImage&>(*coche);
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBitmap bitmap(3, 5);
    png.InitTransparentBitmap(bitmap, c.Couleur);
    ASSERT_EQ(bitmap.Width(), 16);
    ASSERT_EQ(bitmap.Height(), 16);
    EXPECT_TRUE(bitmap.Transparent);
    EXPECT_EQ(bitmap.TransparentColor, c.Couleur);
    const TypeCouleurRGB coin = bitmap.ScanLine(0)[0];
    EXPECT_EQ((TypeCouleurRGB{coin.Bleu, coin.Vert, coin.Rouge, 0}), c.Fond);
    EXPECT_EQ(Pixel(bitmap, kXCoche, kYCoche), kVertCoche);
    // Drawn, the colour is nothing and the tick stays.
    const QImage dessin = bitmap.PourDessin();
    EXPECT_EQ(qAlpha(dessin.pixel(0, 0)), 0);
    EXPECT_EQ(dessin.pixel(kXCoche, kYCoche), kVertCoche);
  }
}

TEST(InitTransparentBitmap, EmptyPictureGivesAnEmptyBitmap) {
  const TNvPngImage vide;
  ASSERT_TRUE(vide.Empty());
  TBitmap bitmap(3, 5);
  vide.InitTransparentBitmap(bitmap, clFuchsia);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_TRUE(bitmap.Transparent);
}

}  // namespace essai_ui_controls_chargement_graphiques
