// The texts of cells and titles: where a centred text too wide for its cell
// starts (and the word-broken text that stays centred), the margins, the
// transparent background with the canvas's mode restored, and the engraved
// inactive title, its light copy one pixel lower right.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <functional>
#include <string>

#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/TexteCellule.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/UtilitairesAffichage.h"

namespace essai_ui_controls_texte_cellule {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;
using essai_ui_controls_pixels::ZoneEncree;
using essai_ui_controls_pixels::ZonePixels;

constexpr TColor kVert = 0x00C000;
constexpr TColor kFondTitre = 0xA06E46;  // RGB 70, 110, 160: both engraved colours show on it

QImage Fond(int largeur, int hauteur, TColor couleur) {
  QImage image(largeur, hauteur, QImage::Format_RGB32);
  image.fill(qRgb(couleur & 0xFF, (couleur >> 8) & 0xFF, (couleur >> 16) & 0xFF));
  return image;
}

int HauteurLigne() {
  QImage image = Fond(1, 1, clWhite);
  TCanvas canevas(image);
  return canevas.TextHeight("Hh");
}

// The first column inked in the rows of the text's first line.
int DebutPremiereLigne(const std::function<void(TCanvas&)>& dessiner) {
  QImage image = Fond(140, 3 * HauteurLigne(), clWhite);
  {
    TCanvas canevas(image);
    canevas.ModeFond = TModeFond::Opaque;
    canevas.Brush.Color = kVert;
    dessiner(canevas);
    EXPECT_EQ(canevas.ModeFond, TModeFond::Opaque);
  }
  // Transparent: the brush shows nowhere.
  EXPECT_TRUE(ZonePixels(image, [](TColor c) { return c == kVert; }).isEmpty());
  return ZoneEncree(image.copy(0, 0, image.width(), HauteurLigne()), clWhite).left();
}

TEST(TexteCellule, WhereATextStartsInACellTooNarrowOrNot) {
  enum class TRoutine { EcrireTexteTransparent, AfficherChaineDansCanvas };
  enum class TDebut { AuBord, TroisPixelsDedans, Centre };
  const std::string mots = "Hh Hhhhhhhhh";
  const std::string mot = "Hhhhhhhhhhhhhhh";
  int largeurMot = 0;
  {
    QImage image = Fond(1, 1, clWhite);
    TCanvas canevas(image);
    largeurMot = canevas.TextWidth("Hhhhhhhhh");
  }
  // Room for the longest word once narrowed by 3 on each side, not for both words.
  const TRect etroit = Rect(10, 0, 10 + largeurMot + 8, 60);
  struct TCas {
    const char* Nom;
    TRoutine Routine;
    uint32_t Format;
    std::string Texte;
    TRect Rect;
    TDebut Debut;
  };
  const TCas cas[] = {
      {"centred, too wide", TRoutine::EcrireTexteTransparent, DT_CENTER, mot, Rect(10, 0, 40, 20),
       TDebut::TroisPixelsDedans},
      {"centred, too wide (display)", TRoutine::AfficherChaineDansCanvas, DT_CENTER | DT_VCENTER, mot,
       Rect(10, 0, 40, 20), TDebut::TroisPixelsDedans},
      {"left, too wide", TRoutine::EcrireTexteTransparent, DT_LEFT, mot, Rect(10, 0, 40, 20), TDebut::AuBord},
      {"centred, fits", TRoutine::EcrireTexteTransparent, DT_CENTER, "Hh", Rect(10, 0, 130, 20), TDebut::Centre},
      {"word-broken keeps its centring", TRoutine::EcrireTexteTransparent, DT_CENTER | DT_WORDBREAK, mots, etroit,
       TDebut::Centre},
      {"word-broken loses it (display)", TRoutine::AfficherChaineDansCanvas, DT_CENTER | DT_WORDBREAK, mots, etroit,
       TDebut::TroisPixelsDedans},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const int debut = DebutPremiereLigne([&](TCanvas& canevas) {
      if (c.Routine == TRoutine::EcrireTexteTransparent)
        EcrireTexteTransparent(canevas, c.Rect, c.Texte, c.Format);
      else
        TNvEcrireTexte::AfficherChaineDansCanvas(canevas, c.Rect, c.Format, c.Texte);
    });
    const std::string premierMot = c.Texte.substr(0, c.Texte.find(' '));
    const int auBord = DebutPremiereLigne([&](TCanvas& canevas) {
      canevas.Brush.Style = TBrushStyle::bsClear;
      canevas.TextOut(c.Rect.Left, 0, premierMot);
    });
    ASSERT_GE(auBord, c.Rect.Left);
    switch (c.Debut) {
      case TDebut::AuBord: EXPECT_EQ(debut, auBord); break;
      case TDebut::TroisPixelsDedans: EXPECT_EQ(debut, auBord + 3); break;
      case TDebut::Centre: EXPECT_GT(debut, auBord + 8); break;
    }
  }
}

TEST(TexteCellule, MarginsMoveTheTextAndTheCellIsFilled) {
  struct TCas {
    int Marge;
    int MargeHaut;
  };
  const TRect cellule = Rect(5, 4, 105, 30);
  for (const TCas& c : {TCas{0, 0}, TCas{4, 0}, TCas{7, 3}}) {
    SCOPED_TRACE(testing::Message() << c.Marge << " " << c.MargeHaut);
    QImage attendue = Fond(110, 34, clWhite);
    {
      TCanvas canevas(attendue);
      canevas.TextOut(cellule.Left + c.Marge, cellule.Top + c.MargeHaut, "Hh");
    }
    QImage marges = Fond(110, 34, clWhite);
    QImage remplie = Fond(110, 34, clWhite);
    {
      TCanvas canevas(marges);
      canevas.Brush.Color = kVert;
      EcrireTexteMarges(canevas, cellule, c.Marge, DT_LEFT | DT_TOP, "Hh", c.MargeHaut);
    }
    {
      TCanvas canevas(remplie);
      canevas.Brush.Color = kVert;
      DessinerTexteCellule(canevas, cellule, c.Marge, DT_LEFT | DT_TOP, "Hh", c.MargeHaut);
    }
    EXPECT_EQ(ZoneEncree(marges, clWhite), ZoneEncree(attendue, clWhite));
    EXPECT_EQ(ZoneEncree(remplie.copy(5, 4, 100, 26), kVert),
              ZoneEncree(attendue, clWhite).translated(-cellule.Left, -cellule.Top));
    EXPECT_EQ(ZonePixels(remplie, [](TColor couleur) { return couleur == kVert; }), QRect(5, 4, 100, 26));
  }
}

// A title on a blue-grey cell: both engraved colours show on it.
QImage Titre(const std::string& texte, bool actif, TColor couleurPolice) {
  QImage image = Fond(90, 32, clWhite);
  TCanvas canevas(image);
  canevas.Brush.Color = kFondTitre;
  canevas.Font.Color = couleurPolice;
  DessinerTitreCentre(canevas, Rect(0, 0, 90, 32), texte, actif);
  EXPECT_EQ(canevas.Font.Color, couleurPolice);
  EXPECT_EQ(canevas.ModeFond, TModeFond::Opaque);
  return image;
}

TEST(TexteCellule, InactiveTitleIsEngravedItsLightCopyOnePixelLowerRight) {
  const QImage inactif = Titre("Salles", false, 0x0000FF);
  EXPECT_TRUE(kc::essai::ui::ResembleReference(inactif, "titre_centre_inactif"));
  // The same text drawn once in the 3D shadow colour (RGB 160, 160, 160)
  // gives each pixel's coverage by the glyphs: its red from 70 to 160.
  const QImage ombre = Titre("Salles", true, 0xA0A0A0);
  const QRect zoneOmbre = ZoneEncree(ombre, kFondTitre);
  const QRect zone = ZoneEncree(inactif, kFondTitre);
  ASSERT_FALSE(zoneOmbre.isEmpty());
  EXPECT_EQ(zone.size(), zoneOmbre.size() + QSize(1, 1));
  const QPoint decalage = zone.topLeft() - zoneOmbre.topLeft();
  const auto couverture = [&](int x, int y) {
    x -= decalage.x();
    y -= decalage.y();
    if (!ombre.rect().contains(x, y)) return 0.0;
    return (qRed(ombre.pixel(x, y)) - 70) / 90.0;
  };
  // Every pixel: the light copy (white) one pixel lower right over the cell,
  // then the text in the shadow colour over it.
  const int fond[3] = {70, 110, 160};
  for (int y = 0; y < inactif.height(); ++y)
    for (int x = 0; x < inactif.width(); ++x) {
      const double texte = couverture(x, y);
      const double lumiere = couverture(x - 1, y - 1);
      const QRgb vu = inactif.pixel(x, y);
      const int canaux[3] = {qRed(vu), qGreen(vu), qBlue(vu)};
      for (int k = 0; k < 3; ++k) {
        const double attendu = (fond[k] * (1 - lumiere) + 255 * lumiere) * (1 - texte) + 160 * texte;
        ASSERT_NEAR(canaux[k], attendu, 4.0) << "pixel " << x << "," << y << " channel " << k;
      }
    }
}

TEST(TexteCellule, ActiveTitleInTheFontsColourAndAnEmptyOneOnlyFills) {
  QImage active = Fond(90, 32, clWhite);
  QImage vide = Fond(90, 32, clWhite);
  for (QImage* image : {&active, &vide}) {
    TCanvas canevas(*image);
    canevas.Brush.Color = kFondTitre;
    canevas.Font.Color = clBlack;
    DessinerTitreCentre(canevas, Rect(0, 0, 90, 32), image == &active ? "Salles" : "", true);
  }
  EXPECT_TRUE(ZoneEncree(vide, kFondTitre).isEmpty());
  const QRect encre = ZoneEncree(active, kFondTitre);
  ASSERT_FALSE(encre.isEmpty());
  // No light copy: nothing lighter than the cell.
  EXPECT_TRUE(ZonePixels(active, [](TColor c) { return (c & 0xFF) > 70; }).isEmpty());
  // Centred across, within the glyphs' side bearings.
  EXPECT_LE(std::abs(encre.left() - (89 - encre.right())), 2);
}

}  // namespace essai_ui_controls_texte_cellule
