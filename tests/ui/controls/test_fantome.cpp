// The ghost: its bubble region with and without a tail, its placement
// against given monitor and work-area rectangles, its drop colouring, its
// release, and its bubble painted with the tail on each side.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>

#include <memory>
#include <string>

#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/controls/Fantome.h"
#include "ui/controls/TexteDessin.h"

namespace essai_ui_controls_fantome {

using namespace kc;
using namespace kc::ui;
using kc::essai::ui::ResembleReference;
using essai_ui_controls_pixels::CouleurPixel;
using essai_ui_controls_pixels::ImageBlanche;

TEST(Fantome, NewGhostIsAFramelessTopWindowOfTheDesignedSize) {
  TFantome f;
  EXPECT_TRUE(f.isWindow());
  EXPECT_TRUE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(f.size(), QSize(132, 23));
  EXPECT_FALSE(f.Bulle);
  EXPECT_FALSE(f.QueueADroite);
  EXPECT_TRUE(f.RegionPerimee);
  EXPECT_EQ(f.Font.Size, -13);
}

TEST(Fantome, BubbleRegionForEachTailCase) {
  const int w = 100, h = 40;
  struct Cas {
    const char* nom;
    bool queue, droite;
    QPoint dedans[3];
    QPoint dehors[3];
  };
  const Cas cas[] = {
      {"sans queue", false, false, {{50, 20}, {w, 20}, {50, h}}, {{0, 0}, {w, 0}, {0, h}}},
      // The tail's tip at the bottom-right corner, the body 4 pixels short.
      {"queue à droite", true, true, {{w - 2, h - 2}, {10, 20}, {w - 6, h - 10}}, {{0, h - 1}, {w - 3, 20}, {0, 0}}},
      // Mirrored: the tip at the bottom-left, the body from x = 5.
      {"queue à gauche", true, false, {{1, h - 2}, {w, 20}, {6, h - 10}}, {{w - 1, h - 1}, {2, 20}, {w, 0}}},
  };
  for (const Cas& c : cas) {
    const QRegion r = TFantome::RegionBulle(w, h, c.queue, c.droite);
    for (const QPoint& p : c.dedans) EXPECT_TRUE(r.contains(p)) << c.nom << " " << p.x() << "," << p.y();
    for (const QPoint& p : c.dehors) EXPECT_FALSE(r.contains(p)) << c.nom << " " << p.x() << "," << p.y();
  }
}

TEST(Fantome, NarrowGhostUsesItsSmallerSideAsCornerDiameter) {
  // 10 pixels high: corners of diameter 10, so the top edge is straight from
  // x = 5 where a 16-pixel corner would still curve.
  const QRegion etroite = TFantome::RegionBulle(60, 10, false, false);
  EXPECT_TRUE(etroite.contains(QPoint(6, 0)));
  EXPECT_FALSE(etroite.contains(QPoint(1, 0)));
  const QRegion large = TFantome::RegionBulle(60, 40, false, false);
  EXPECT_FALSE(large.contains(QPoint(6, 0)));
  // A corner never takes more than the window: a 6-pixel-wide ghost is
  // still a shape of its width.
  EXPECT_EQ(TFantome::RegionBulle(6, 30, false, false).boundingRect().width(), 7);
}

int LargeurTexte(const std::string& texte) { return EtendueTexte(TFont{"Arial", -13, clBlack, 0}, texte).cx; }

TEST(Fantome, PlacementAgainstTheMonitorAndTheWorkArea) {
  const TRect moniteur = Rect(0, 0, 1000, 800);
  const TRect zone = Rect(0, 0, 1000, 760);
  // Wider than the window (132) once placed.
  const std::string texte = "Déplacer les lignes sélectionnées vers le groupe";
  const int tw = LargeurTexte(texte);
  ASSERT_GT(tw + 10, 132);
  const int h = 23, q = 17;  // three quarters of 23
  struct Cas {
    const char* nom;
    bool bulle, queue, auPoint, garder;
    TPoint p;
    int gauche, haut, largeur;
    bool queueADroite;
  };
  const Cas cas[] = {
      // Plain ghost, in the work area, 3 pixels off the point.
      {"simple au point", false, false, true, false, {100, 100}, 103, 103, tw + 10, false},
      {"simple levé", false, false, false, false, {100, 100}, 103, 100 - q, tw + 10, false},
      {"simple à gauche de la zone", false, false, true, false, {-50, 100}, 3, 103, tw + 10, false},
      {"simple trop à droite", false, false, true, false, {990, 100}, 1000 - 132 - 3, 103, tw + 10, false},
      {"simple au-dessus", false, false, true, false, {100, -20}, 103, 3, tw + 10, false},
      {"simple levé au-dessus", false, false, false, false, {100, -20}, 103, q, tw + 10, false},
      {"simple trop bas (zone)", false, false, true, false, {100, 750}, 103, 760 - h - 3, tw + 10, false},
      {"simple levé trop bas", false, false, false, false, {100, 750}, 103, 760 - h - q, tw + 10, false},
      {"simple gardé dedans", false, false, true, true, {800, 100}, 1000 - 3 - (tw + 10), 103, tw + 10, false},
      {"simple gardé, bas", false, false, false, true, {100, 100}, 103, 100 - q, tw + 10, false},
      // Bubble, in the monitor, at the point itself.
      {"bulle au point", true, false, true, false, {100, 100}, 100, 100, tw + 26, false},
      {"bulle à queue, 5 plus bas", true, true, true, false, {100, 100}, 100, 105, tw + 26, false},
      {"bulle à gauche du moniteur", true, false, true, false, {-10, 100}, 3, 100, tw + 26, false},
      {"bulle trop à droite", true, false, true, false, {950, 100}, 1000 - 132 - 3, 100, tw + 26, false},
      {"bulle trop bas (moniteur)", true, false, true, false, {100, 790}, 100, 800 - h - 3, tw + 26, false},
      {"bulle levée", true, false, false, false, {100, 100}, 100, 100 - q, tw + 26, false},
      {"bulle levée au-dessus", true, false, false, false, {100, -5}, 100, q, tw + 26, false},
      // Kept inside: near the right edge the tail goes right and the window
      // to the left of the point.
      {"bulle gardée, bord droit", true, true, true, true, {990, 100}, 990 - (tw + 26), 105, tw + 26, true},
      {"bulle gardée, au large", true, true, true, true, {100, 100}, 100, 105, tw + 26, false},
      {"bulle gardée, bas", true, true, true, true, {100, 790}, 100, 800 - 3 - h, tw + 26, false},
  };
  for (const Cas& c : cas) {
    TFantome f;
    f.Caption = texte;
    f.Bulle = c.bulle;
    f.AvecQueue = c.queue;
    f.PlaceAuPoint = c.auPoint;
    f.QueueADroite = !c.queueADroite;  // set by the placement when kept inside
    PlacerFantomeDans(f, c.p, c.garder, moniteur, zone);
    EXPECT_EQ(f.geometry(), QRect(c.gauche, c.haut, c.largeur, h)) << c.nom;
    if (c.bulle && c.garder) {
      EXPECT_EQ(f.QueueADroite, c.queueADroite) << c.nom;
    }
  }
}

TEST(Fantome, WidestLineOfSeveralLines) {
  QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
  TCanvas canvas(image);
  canvas.Font = TFont{"Arial", -13, clBlack, 0};
  EXPECT_EQ(LargeurMaxLignes(nullptr, "abc"), 0);
  EXPECT_EQ(LargeurMaxLignes(&canvas, "ab\r\nune longue ligne\r\nc"), canvas.TextWidth("une longue ligne"));
  EXPECT_EQ(LargeurMaxLignes(&canvas, "seule"), canvas.TextWidth("seule"));
}

TEST(Fantome, DropColourFollowsTheSecondPoint) {
  TFantome f;
  f.Caption = "2 lignes";
  ColorerFantomeSelonPosition(f, {50, 50}, {10, 10}, 320, 95);
  EXPECT_EQ(f.Color, 0x00FFFF);  // yellow
  EXPECT_EQ(f.Font.Color, clBlack);
  for (const TPoint dehors : {TPoint{320, 10}, TPoint{-1, 10}, TPoint{10, 95}}) {
    ColorerFantomeSelonPosition(f, {50, 50}, dehors, 320, 95);
    EXPECT_EQ(f.Color, 0x0000FF) << dehors.X << "," << dehors.Y;  // red
    EXPECT_EQ(f.Font.Color, clWhite);
  }
}

TEST(Fantome, ReleaseHidesFreesAndClears) {
  std::unique_ptr<TFantome> rien;
  LibererFantome(rien);
  EXPECT_EQ(rien, nullptr);
  auto f = std::make_unique<TFantome>();
  f->show();
  QPointer<TFantome> suivi(f.get());
  LibererFantome(f);
  EXPECT_EQ(f, nullptr);
  EXPECT_TRUE(suivi.isNull());
}

// One bubble with its tail at the given side, painted and cut to its mask
// on white.
QImage Bulle(bool droite) {
  TFantome f;
  f.Bulle = true;
  f.AvecQueue = true;
  f.StyleInfo = true;
  f.QueueADroite = droite;
  f.PlaceAuPoint = true;
  f.Color = 0x00FFFF;
  f.Caption = "Déplacer 3 lignes vers le groupe B";
  f.resize(150, 23);
  f.AjusterTaille();
  QImage image(f.size(), QImage::Format_ARGB32_Premultiplied);
  {
    TCanvas canvas(image);
    f.Peindre(canvas);
  }
  const QRegion masque = f.mask();
  QImage cadre = ImageBlanche(image.width(), image.height());
  QPainter p(&cadre);
  p.setClipRegion(masque);
  p.drawImage(0, 0, image);
  return cadre;
}

TEST(Fantome, BubbleWithItsTailOnEachSide) {
  const QImage gauche = Bulle(false);
  const QImage droite = Bulle(true);
  ASSERT_EQ(gauche.size(), droite.size());
  // The tail at the bottom corner of its side; the
  // other bottom corner is outside the shape.
  const int w = gauche.width(), h = gauche.height();
  EXPECT_NE(CouleurPixel(gauche, 1, h - 2), clWhite);
  EXPECT_EQ(CouleurPixel(gauche, w - 2, h - 2), clWhite);
  EXPECT_NE(CouleurPixel(droite, w - 2, h - 2), clWhite);
  EXPECT_EQ(CouleurPixel(droite, 1, h - 2), clWhite);
  QImage deux = ImageBlanche(2 * w + 10, h);
  {
    QPainter p(&deux);
    p.drawImage(0, 0, gauche);
    p.drawImage(w + 10, 0, droite);
  }
  EXPECT_TRUE(ResembleReference(deux, "fantome_bulles"));
}

}  // namespace essai_ui_controls_fantome
