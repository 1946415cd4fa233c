// The display utilities: texts measured without a control, the parent's
// pixels under a control at its offset (with and without the parent's own
// painting, never its children; on an image or in the control's own paint
// event), gradients with exact pixels from the rectangle's own corner,
// hatches pixel by pixel, and a centred string too wide for its rectangle
// starting 3 pixels in.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/controls/PixelsEssai.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/UtilitairesAffichage.h"

namespace essai_ui_controls_utilitaires_affichage {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;
using essai_ui_controls_pixels::ZoneEncree;
using essai_ui_controls_pixels::ImageBlanche;

constexpr TColor kRouge = 0x0000FF;
constexpr TColor kBleu = 0xFF0000;

TEST(RetaillageObjet, TextMeasuredWithoutAControlAsOnACanvas) {
  const TFont normale;
  TFont grasse;
  grasse.Style = fsBold;
  grasse.Size = 12;
  QImage image = ImageBlanche(4, 4);
  for (const TFont& police : {normale, grasse}) {
    SCOPED_TRACE(police.Size);
    EXPECT_EQ(TNvRetaillageObjet::LargeurTexteSelonPolice(police, ""), 0);
    TCanvas canevas(image);
    canevas.Font = police;
    const std::string texte = "Salle B&12";
    EXPECT_GT(TNvRetaillageObjet::LargeurTexteSelonPolice(police, texte), 0);
    EXPECT_EQ(TNvRetaillageObjet::LargeurTexteSelonPolice(police, texte), canevas.TextWidth(texte));
    EXPECT_EQ(TNvRetaillageObjet::HauteurTexteSelonPolice(police, texte), canevas.TextHeight(texte));
  }
  EXPECT_GT(TNvRetaillageObjet::LargeurTexteSelonPolice(grasse, "Salle"),
            TNvRetaillageObjet::LargeurTexteSelonPolice(normale, "Salle"));
}

// A parent that paints every pixel in a colour of its coordinates, over a
// background of its palette.
class ParentPeint : public QWidget {
 public:
  ParentPeint() {
    resize(120, 80);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    setPalette(palette);
    FMotif = QImage(100, 80, QImage::Format_RGB32);  // the last 20 columns show the background
    for (int y = 0; y < FMotif.height(); ++y)
      for (int x = 0; x < FMotif.width(); ++x) FMotif.setPixel(x, y, qRgb(x, y, 50));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    peintre.drawImage(0, 0, FMotif);
  }

 private:
  QImage FMotif;
};

// A child that paints itself black: never part of what DoTrans draws.
class EnfantNoir : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

TEST(DessinerObjet, DoTransDrawsTheParentUnderTheControlAtItsOffset) {
  struct TCas {
    const char* Nom;
    QRect Geometrie;  // of the control in its parent
    bool Peindre;
  };
  const TCas cas[] = {
      {"inside, painted", QRect(30, 20, 40, 30), true},
      {"over the background columns, painted", QRect(90, 10, 25, 30), true},
      {"beyond the parent's corner, painted", QRect(100, 60, 40, 30), true},
      {"inside, background only", QRect(30, 20, 40, 30), false},
  };
  const QRgb fond = qRgb(10, 200, 30);
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    ParentPeint parent;
    EnfantNoir controle(&parent);
    controle.setGeometry(c.Geometrie);
    EnfantNoir voisin(&parent);  // a sibling over part of the control
    voisin.setGeometry(c.Geometrie.adjusted(5, 5, -5, -5));
    QImage image = ImageBlanche(c.Geometrie.width(), c.Geometrie.height());
    {
      TCanvas canevas(image);
      TNvDessinerObjet::DoTrans(canevas, &controle, c.Peindre);
      // The origin and the clip are the canvas's own again.
      canevas.SetPixel(0, 0, kBleu);
      canevas.SetPixel(image.width() - 1, image.height() - 1, kBleu);
    }
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const int px = c.Geometrie.x() + x;
        const int py = c.Geometrie.y() + y;
        QRgb attendu = qRgb(255, 255, 255);  // outside the parent: untouched
        if (px < parent.width() && py < parent.height())
          attendu = c.Peindre && px < 100 ? qRgb(px, py, 50) : fond;
        if ((x == 0 && y == 0) || (x == image.width() - 1 && y == image.height() - 1)) attendu = qRgb(0, 0, 255);
        ASSERT_EQ(image.pixel(x, y) & 0xFFFFFFu, attendu & 0xFFFFFFu) << "pixel " << x << "," << y;
      }
  }
}

TEST(DessinerObjet, DoTransWithoutAParentDrawsNothing) {
  EnfantNoir seul;
  seul.resize(10, 10);
  QImage image = ImageBlanche(10, 10);
  {
    TCanvas canevas(image);
    TNvDessinerObjet::DoTrans(canevas, &seul, true);
    TNvDessinerObjet::DoTrans(canevas, nullptr, true);
  }
  EXPECT_TRUE(ZoneEncree(image, clWhite).isEmpty());
}

struct TPixelAttendu {
  int X;
  int Y;
  TColor Couleur;
};

void VerifierPixels(const QImage& image, const std::vector<TPixelAttendu>& pixels) {
  for (const TPixelAttendu& p : pixels)
    EXPECT_EQ(CouleurPixel(image, p.X, p.Y), p.Couleur) << "pixel " << p.X << "," << p.Y;
}

TEST(DessinerObjet, ThreeColourGradientIsFlatUpToHalfThenMoves) {
  // Red, red, blue over 100 pixels: the second segment starts at x = 50.
  const TColor couleurs[] = {kRouge, kRouge, kBleu};
  QImage image = ImageBlanche(100, 10);
  {
    TCanvas canevas(image);
    canevas.Brush.Color = 0x123456;
    TNvDessinerObjet::DrawGradient(canevas, Rect(0, 0, 100, 10), 2, couleurs, true);
    EXPECT_EQ(canevas.Brush.Color, 0x123456);
  }
  for (int x = 0; x <= 50; ++x) ASSERT_EQ(CouleurPixel(image, x, 5), kRouge) << x;
  for (int x = 51; x < 100; ++x) {
    ASSERT_NE(CouleurPixel(image, x, 5), kRouge) << x;
    // Every pixel of a column alike.
    ASSERT_EQ(CouleurPixel(image, x, 0), CouleurPixel(image, x, 9)) << x;
  }
  // Channels on 16 bits: 0xFF00 + (0 - 0xFF00) × k / 50, the high byte kept.
  VerifierPixels(image, {{51, 5, 0x0500F9}, {75, 5, 0x7F007F}, {99, 5, 0xF90005}});
}

TEST(DessinerObjet, GradientExtentIsTheRectanglesOwnFromItsCorner) {
  const TColor couleurs[] = {kRouge, kRouge, kBleu};
  QImage image = ImageBlanche(140, 40);
  {
    TCanvas canevas(image);
    TNvDessinerObjet::DrawGradient(canevas, Rect(20, 10, 120, 30), 2, couleurs, true);
  }
  VerifierPixels(image, {
                            {19, 20, clWhite},     // left of the rectangle
                            {20, 10, kRouge},      // its corner
                            {70, 29, kRouge},      // the second vertex, 50 from its left
                            {71, 20, 0x0500F9},    // the first step of the second segment
                            {95, 20, 0x7F007F},    //
                            {119, 20, 0xF90005},   // its last column
                            {120, 20, clWhite},    // right of it
                            {70, 9, clWhite},      // above
                            {70, 30, clWhite},     // below
                        });
}

TEST(DessinerObjet, GradientTopToBottomAndVerticesRoundedHalfToEven) {
  {
    // Black, white, black, white down 30 rows: vertices at rows 0, 10 and 20.
    const TColor couleurs[] = {clBlack, clWhite, clBlack, clWhite};
    QImage image = ImageBlanche(4, 30);
    image.fill(Qt::red);
    {
      TCanvas canevas(image);
      TNvDessinerObjet::DrawGradient(canevas, Rect(0, 0, 4, 30), 3, couleurs, false);
    }
    VerifierPixels(image, {{0, 0, clBlack}, {3, 5, 0x7F7F7F}, {0, 10, clWhite}, {2, 19, 0x191919}, {1, 20, clBlack}});
  }
  {
    // Two segments over 5 pixels: the middle vertex at round(2.5) = 2.
    const TColor couleurs[] = {kRouge, kBleu, kBleu};
    QImage image = ImageBlanche(5, 1);
    {
      TCanvas canevas(image);
      TNvDessinerObjet::DrawGradient(canevas, Rect(0, 0, 5, 1), 2, couleurs, true);
    }
    VerifierPixels(image, {{0, 0, kRouge}, {1, 0, 0x7F007F}, {2, 0, kBleu}, {4, 0, kBleu}});
  }
}

TEST(DessinerObjet, GradientWithTooFewColoursDrawsNothing) {
  const TColor couleurs[] = {kRouge, kBleu};
  QImage image = ImageBlanche(10, 10);
  {
    TCanvas canevas(image);
    TNvDessinerObjet::DrawGradient(canevas, Rect(0, 0, 10, 10), 2, couleurs, true);
    TNvDessinerObjet::DrawGradient(canevas, Rect(0, 0, 10, 10), 0, couleurs, true);
  }
  EXPECT_TRUE(ZoneEncree(image, clWhite).isEmpty());
}

TEST(DessinerObjet, HatchesPaintTheirRowsPixelByPixel) {
  struct TCas {
    TRect Rect;
    int Epaisseur;
    int Espacement;
    std::vector<std::string> Lignes;  // from the rectangle's corner: '#' painted
  };
  const TCas cas[] = {
      // One gap per row, one column further right each row; the fourth at the first column.
      {Rect(1, 1, 5, 5), 1, 3, {"#.##", "##.#", "###.", ".###"}},
      {Rect(0, 0, 10, 2), 2, 3, {"#..###..##", "##..###..#"}},
      {Rect(2, 0, 8, 1), 1, 0, {"......"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Lignes.front());
    TBitmap bitmap(12, 6);
    bitmap.Image().fill(Qt::white);
    TNvDessinerObjet::DessinerHachures(bitmap, c.Rect, kBleu, c.Epaisseur, c.Espacement);
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) {
        const int ligne = y - c.Rect.Top;
        const int colonne = x - c.Rect.Left;
        const bool dedans = ligne >= 0 && ligne < int(c.Lignes.size()) && colonne >= 0 && colonne < c.Rect.Width();
        const bool peint = dedans && c.Lignes[ligne][colonne] == '#';
        ASSERT_EQ(CouleurPixel(bitmap.Image(), x, y), peint ? kBleu : clWhite) << "pixel " << x << "," << y;
      }
  }
}

// The first column that the text inks, drawn by the routine or at a place.
int DebutTexte(const std::function<void(TCanvas&)>& dessiner) {
  QImage image = ImageBlanche(120, 20);
  {
    TCanvas canevas(image);
    dessiner(canevas);
  }
  return ZoneEncree(image, clWhite).left();
}

TEST(EcrireTexte, CentredStringWiderThanItsRectangleStartsThreePixelsIn) {
  const std::string texte = "Hhhhhhhhhhhhhhh";
  const int pose = DebutTexte([&](TCanvas& c) { c.TextOut(13, 2, texte); });
  ASSERT_GT(pose, 0);
  const int largeur = DebutTexte([&](TCanvas& c) {
    TNvEcrireTexte::AfficherChaineDansCanvas(c, Rect(10, 0, 40, 20), DT_CENTER | DT_VCENTER, texte);
  });
  EXPECT_EQ(largeur, pose);
  // A string that fits stays centred, far from the left.
  const int court = DebutTexte(
      [&](TCanvas& c) { TNvEcrireTexte::AfficherChaineDansCanvas(c, Rect(10, 0, 110, 20), DT_CENTER | DT_VCENTER, "Hh"); });
  EXPECT_GT(court, 40);
}

// A control that draws its parent under it in its own paint event.
class ControleTransparent : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    TCanvas canevas(peintre);
    TNvDessinerObjet::DoTrans(canevas, this, true);
  }
};

TEST(DessinerObjet, DoTransInTheControlsOwnPaintEvent) {
  ParentPeint parent;
  ControleTransparent controle(&parent);
  controle.setGeometry(30, 20, 40, 30);
  const QImage image = controle.grab().toImage();
  ASSERT_EQ(image.size(), QSize(40, 30));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ASSERT_EQ(image.pixel(x, y) & 0xFFFFFFu, qRgb(30 + x, 20 + y, 50) & 0xFFFFFFu) << "pixel " << x << "," << y;
  const QImage tout = parent.grab().toImage();
  EXPECT_EQ(tout.pixel(45, 30) & 0xFFFFFFu, qRgb(45, 30, 50) & 0xFFFFFFu);
}


}  // namespace essai_ui_controls_utilitaires_affichage
