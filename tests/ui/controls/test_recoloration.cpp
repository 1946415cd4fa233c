// Recolouring bitmaps in place: magenta (or the chosen transparent colour),
// white, black and grey pixels kept unless switched off; a declared pair
// mapped exactly; only the table's colours changed when asked; the identity
// curves and hue 0 without pairs; an empty bitmap refused unchanged; the hue
// taken from the destinations; each distinct colour converted once and
// cached, a large picture giving what each of its colours gives alone;
// recoloured pixels stay opaque when the bitmap is drawn.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/base/UtilitairesCouleur.h"
#include "model/Couleur.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/skin/BitmapChangeColor.h"

namespace essai_ui_controls_recoloration {

using namespace kc;
using namespace kc::ui;

TColor Rgb(uint8_t r, uint8_t g, uint8_t b) { return TUtilitairesCouleur::SetRGB(r, g, b); }

const TColor kMagenta = Rgb(255, 0, 255);
const TColor kBlanc = Rgb(255, 255, 255);
const TColor kNoir = Rgb(0, 0, 0);
const TColor kRouge = Rgb(255, 0, 0);
const TColor kBleu = Rgb(0, 0, 255);

// Source value 50, saturation 100 to hue 240, value 25, saturation 100: the
// value curve runs (0, 0), (50, 25), (100, 100), the saturation curve is the
// identity, and the hue of the computed colours is 240.
const TColor kSource1 = Rgb(128, 0, 0);
const TColor kDestination1 = Rgb(0, 0, 64);
// Value 50 and saturation 100 again: its curve points are ignored (those x
// are taken), and the computed colour would be kDestination1's, not this.
const TColor kSource2 = Rgb(0, 128, 0);
const TColor kDestination2 = Rgb(200, 100, 50);

// A bitmap of `hauteur` rows holding the colours in order, opaque.
std::unique_ptr<TBitmap> Bitmap(const std::vector<TColor>& couleurs, int hauteur) {
  auto b = std::make_unique<TBitmap>(static_cast<int>(couleurs.size()), hauteur);
  for (int y = 0; y < hauteur; ++y) {
    TypeCouleurRGB* ligne = b->ScanLine(y);
    for (size_t x = 0; x < couleurs.size(); ++x) {
      ligne[x] = TUtilitairesCouleur::GetRGB(couleurs[x]);
      ligne[x].Reserved = 0xFF;
    }
  }
  return b;
}

TColor CouleurPixel(const TBitmap& b, int x, int y) { return TUtilitairesCouleur::SetRGB(b.ScanLine(y)[x]); }

// Hue 0 with the colour's own saturation and value, through the colour
// utilities' HSV.
TColor TeinteZero(TColor c) {
  double h, s, v;
  TUtilitairesCouleur::RGBtoHSV(c, h, s, v);
  return TUtilitairesCouleur::HSVtoRGB(0, s, v);
}

void DeuxPaires(TBitmapChangeColor& r) {
  r.AjouterCouleursEnCorrespondance(kSource1, kDestination1);
  r.AjouterCouleursEnCorrespondance(kSource2, kDestination2);
}

TEST(RecolorationBitmap, PixelsKeptOrRecolouredByTheSettings) {
  struct TCas {
    std::string Nom;
    std::function<void(TBitmapChangeColor&)> Regler;
    // Pixel before, pixel after.
    std::vector<std::pair<TColor, TColor>> Pixels;
  };
  const std::vector<TCas> cas = {
      {"defaults",
       DeuxPaires,
       {{kMagenta, kMagenta},
        {kBlanc, kBlanc},
        {kNoir, kNoir},
        {Rgb(128, 128, 128), Rgb(128, 128, 128)},
        {Rgb(179, 179, 179), Rgb(179, 179, 179)},
        {kSource1, kDestination1},
        {kSource2, kDestination2},
        // Value 100, saturation 100: blue.
        {kRouge, kBleu},
        {Rgb(0, 255, 0), kBleu},
        // Value 100, saturation 50.
        {Rgb(255, 128, 128), Rgb(128, 128, 255)},
        // Value 40 on the lower segment: 20; value 75 on the upper: 62.5.
        {Rgb(0, 102, 0), Rgb(0, 0, 51)},
        {Rgb(0, 191, 0), Rgb(0, 0, 159)}}},
      {"grey handling switched off",
       [](TBitmapChangeColor& r) {
         DeuxPaires(r);
         r.FIgnoreGris = false;
       },
       {{Rgb(128, 128, 128), Rgb(64, 64, 64)},
        {Rgb(179, 179, 179), Rgb(140, 140, 140)},
        {kBlanc, kBlanc},
        {kNoir, kNoir},
        {kMagenta, kMagenta}}},
      {"only the set's colours",
       [](TBitmapChangeColor& r) {
         DeuxPaires(r);
         r.FChangeSeulementCouleursDuJeuDeCouleur = true;
       },
       {{kSource1, kDestination1},
        {kSource2, kDestination2},
        {kRouge, kRouge},
        {Rgb(0, 102, 0), Rgb(0, 102, 0)},
        {Rgb(128, 128, 128), Rgb(128, 128, 128)},
        {kMagenta, kMagenta},
        {kBlanc, kBlanc}}},
      {"no pairs: identity curves, hue 0",
       [](TBitmapChangeColor&) {},
       {{kBleu, kRouge},
        {Rgb(0, 102, 0), Rgb(102, 0, 0)},
        {Rgb(30, 140, 200), TeinteZero(Rgb(30, 140, 200))},
        {Rgb(250, 200, 10), TeinteZero(Rgb(250, 200, 10))},
        {Rgb(90, 60, 61), TeinteZero(Rgb(90, 60, 61))},
        {kMagenta, kMagenta},
        {Rgb(128, 128, 128), Rgb(128, 128, 128)}}},
      {"transparency switched off",
       [](TBitmapChangeColor& r) {
         DeuxPaires(r);
         r.FTransparent = false;
       },
       {{kMagenta, kBleu}, {kBlanc, kBlanc}}},
      {"red as the transparent colour",
       [](TBitmapChangeColor& r) {
         DeuxPaires(r);
         r.SetColorTransparent(kRouge);
       },
       {{kRouge, kRouge}, {kMagenta, kBleu}}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::vector<TColor> avant;
    for (const auto& [a, _] : c.Pixels) avant.push_back(a);
    // Three rows: the run covers the whole picture.
    const auto bitmap = Bitmap(avant, 3);
    TBitmap& b = *bitmap;
    TBitmapChangeColor r;
    c.Regler(r);
    ASSERT_TRUE(r.ChangeImage(b));
    ASSERT_EQ(b.Width(), static_cast<int>(avant.size()));
    ASSERT_EQ(b.Height(), 3);
    for (int y = 0; y < 3; ++y)
      for (size_t x = 0; x < c.Pixels.size(); ++x) {
        EXPECT_EQ(CouleurPixel(b, static_cast<int>(x), y), c.Pixels[x].second)
            << std::hex << "pixel " << c.Pixels[x].first << " row " << y;
        // Every pixel stays opaque in the bitmap's format.
        EXPECT_EQ(b.ScanLine(y)[x].Reserved, 0xFF) << std::hex << c.Pixels[x].first;
      }
  }
}

TEST(RecolorationBitmap, TransparentColourReadAndWritten) {
  TBitmapChangeColor r;
  EXPECT_EQ(r.GetColorTransparent(), kMagenta);
  r.SetColorTransparent(Rgb(1, 2, 3));
  EXPECT_EQ(r.GetColorTransparent(), Rgb(1, 2, 3));
}

TEST(RecolorationBitmap, EmptyBitmapRefusedUnchanged) {
  for (const auto& [largeur, hauteur] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
    SCOPED_TRACE(std::to_string(largeur) + " x " + std::to_string(hauteur));
    TBitmap b(largeur, hauteur);
    // A picture of no pixel holds no size (0 x 0).
    ASSERT_TRUE(b.Empty());
    const int largeurAvant = b.Width(), hauteurAvant = b.Height();
    TBitmapChangeColor r;
    DeuxPaires(r);
    EXPECT_FALSE(r.ChangeImage(b));
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), largeurAvant);
    EXPECT_EQ(b.Height(), hauteurAvant);
    // Refused before anything was prepared.
    EXPECT_EQ(r.CourbeValeur().NombrePoints(), 0);
    EXPECT_EQ(r.FTeinte, 0);
  }
}

TEST(RecolorationBitmap, CurvesAndHueBuiltFromThePairsInSourceOrder) {
  struct TCas {
    const char* Nom;
    std::vector<std::pair<TColor, TColor>> Paires;
    double TeinteDonnee;
    double Teinte;
    std::vector<std::pair<double, double>> Valeur, Saturation;
  };
  const std::vector<TCas> cas = {
      {"no pairs", {}, 0, 0, {{0, 0}, {100, 100}}, {{0, 0}, {100, 100}}},
      // The lower source's destination is red (hue 0): the next one's hue.
      {"hue of the first destination not red",
       {{Rgb(0, 128, 0), Rgb(0, 0, 64)}, {Rgb(128, 0, 0), Rgb(102, 0, 0)}},
       0,
       240,
       {{0, 0}, {50, 40}, {100, 100}},
       {{0, 0}, {100, 100}}},
      {"hue given beforehand", {{kSource1, kDestination1}}, 300, 300, {{0, 0}, {50, 25}, {100, 100}},
       {{0, 0}, {100, 100}}},
      // Saturations 50 to 20 and values 40 to 80.
      {"a pale source",
       {{Rgb(102, 51, 51), Rgb(204, 163, 163)}},
       0,
       0,
       {{0, 0}, {40, 80}, {100, 100}},
       {{0, 0}, {50, 20}, {100, 100}}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBitmapChangeColor r;
    r.FTeinte = c.TeinteDonnee;
    for (const auto& [s, d] : c.Paires) r.AjouterCouleursEnCorrespondance(s, d);
    ASSERT_TRUE(r.ChangeImage(*Bitmap({kBlanc}, 1)));
    EXPECT_EQ(r.FTeinte, c.Teinte);
    for (const auto& [courbe, attendus] :
         {std::pair{&r.CourbeValeur(), &c.Valeur}, std::pair{&r.CourbeSaturation(), &c.Saturation}}) {
      ASSERT_EQ(courbe->NombrePoints(), static_cast<int>(attendus->size()));
      for (int i = 0; i < courbe->NombrePoints(); ++i) {
        EXPECT_EQ(courbe->Point(i).X(), (*attendus)[i].first) << i;
        EXPECT_EQ(courbe->Point(i).Y(), (*attendus)[i].second) << i;
      }
    }
  }
}

TEST(RecolorationBitmap, EachDistinctColourConvertedOnceAndCached) {
  const std::vector<TColor> recolorees = {kRouge, Rgb(0, 102, 0), Rgb(30, 140, 200)};
  const std::vector<TColor> gardees = {kMagenta, kBlanc, kNoir, Rgb(128, 128, 128)};
  // Each colour on many pixels, interleaved.
  std::vector<TColor> ligne;
  for (int i = 0; i < 20; ++i) {
    ligne.push_back(recolorees[i % recolorees.size()]);
    ligne.push_back(gardees[i % gardees.size()]);
  }
  TBitmapChangeColor r;
  r.AjouterCouleursEnCorrespondance(kSource1, kDestination1);
  ASSERT_TRUE(r.ChangeImage(*Bitmap(ligne, 4)));
  // The declared pair and one pair per recoloured colour; nothing for the
  // colours kept.
  std::set<uint32_t> cles;
  uint32_t cle = 0;
  for (bool encore = r.AssociationCouleurs().PremiereCle(cle); encore; encore = r.AssociationCouleurs().CleSuivante(cle))
    cles.insert(cle);
  std::set<uint32_t> attendues = {static_cast<uint32_t>(kSource1)};
  for (TColor c : recolorees) attendues.insert(static_cast<uint32_t>(c));
  EXPECT_EQ(cles, attendues);
  EXPECT_EQ(r.AssociationCouleurs().GetValeur(static_cast<uint32_t>(kRouge)), static_cast<uint32_t>(kBleu));

  // The hue changed afterwards: a colour met before keeps its computed
  // partner, a new one takes the new hue.
  r.FTeinte = 120;
  const auto suite = Bitmap({kRouge, Rgb(255, 0, 128)}, 1);
  ASSERT_TRUE(r.ChangeImage(*suite));
  EXPECT_EQ(CouleurPixel(*suite, 0, 0), kBleu);
  EXPECT_EQ(CouleurPixel(*suite, 1, 0), Rgb(0, 255, 0));
}

TEST(RecolorationBitmap, LargePictureGivesWhatEachColourGivesAlone) {
  // 256 x 64 pixels: 2,048 colours, each on eight scattered pixels, among
  // magenta, white, black and greys.
  std::vector<TColor> couleurs;
  uint32_t etat = 12345;
  for (int i = 0; i < 2048; ++i) {
    etat = etat * 1103515245u + 12345u;
    couleurs.push_back(static_cast<TColor>(etat >> 8 & 0xFFFFFF));
  }
  for (TColor c : {kMagenta, kBlanc, kNoir, Rgb(77, 77, 77)}) couleurs.push_back(c);
  const auto b = std::make_unique<TBitmap>(256, 64);
  std::vector<TColor> avant;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) {
      const TColor c = couleurs[(static_cast<size_t>(y) * 256 + x) * 769 % couleurs.size()];
      avant.push_back(c);
      b->ScanLine(y)[x] = TUtilitairesCouleur::GetRGB(c);
      b->ScanLine(y)[x].Reserved = 0xFF;
    }
  TBitmapChangeColor r;
  DeuxPaires(r);
  ASSERT_TRUE(r.ChangeImage(*b));
  std::map<TColor, TColor> seules;
  for (TColor c : couleurs) {
    const auto seul = Bitmap({c}, 1);
    TBitmapChangeColor r1;
    DeuxPaires(r1);
    ASSERT_TRUE(r1.ChangeImage(*seul));
    seules[c] = CouleurPixel(*seul, 0, 0);
  }
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) {
      const TColor c = avant[static_cast<size_t>(y) * 256 + x];
      ASSERT_EQ(CouleurPixel(*b, x, y), seules[c]) << std::hex << c << " at " << std::dec << x << ", " << y;
    }
}

TEST(RecolorationBitmap, RecolouredPixelsStayOpaqueWhenDrawn) {
  for (const bool transparent : {false, true}) {
    SCOPED_TRACE(transparent ? "transparent bitmap" : "opaque bitmap");
    const auto b = Bitmap({kRouge, kMagenta, kSource1}, 2);
    b->Transparent = transparent;
    TBitmapChangeColor r;
    r.AjouterCouleursEnCorrespondance(kSource1, kDestination1);
    ASSERT_TRUE(r.ChangeImage(*b));
    QImage dessin(3, 2, QImage::Format_ARGB32);
    dessin.fill(Qt::transparent);
    {
      QPainter p(&dessin);
      p.drawImage(0, 0, b->PourDessin());
    }
    for (int y = 0; y < 2; ++y) {
      EXPECT_EQ(dessin.pixel(0, y), 0xFF0000FFu) << y;  // blue, opaque
      EXPECT_EQ(dessin.pixel(1, y), transparent ? 0u : 0xFFFF00FFu) << y;
      EXPECT_EQ(dessin.pixel(2, y), 0xFF000040u) << y;
    }
  }
}

}  // namespace essai_ui_controls_recoloration
