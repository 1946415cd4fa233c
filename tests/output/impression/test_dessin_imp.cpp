// The drawing routines on a QPainter: where a text is placed, how it is
// fitted, cut and squeezed, the frame sides, an image made grey, and the font
// routines. Pictures are compared with references in tests/data/ui/
// (impression_*.png) on the pinned fonts of the test kit.
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <memory>
#include <string>

#include "output/impression/ConvertisseurUnitesImp.h"
#include "output/impression/DessinImp.h"
#include "tests/ui/commun/ComparaisonImages.h"

namespace essai_output_impression_dessin_imp {

using namespace kc;
using kc::essai::ui::ResembleReference;

QImage Toile(int largeur, int hauteur) {
  QImage image(largeur, hauteur, QImage::Format_ARGB32);
  image.fill(Qt::white);
  return image;
}

// A painter in black "Arial" of the given pixel size.
void Preparer(QPainter& p, int taille) {
  QFont police("Arial");
  police.setPixelSize(taille);
  p.setFont(police);
  p.setPen(Qt::black);
}

// The rectangle of the pixels that are not white (null when none).
QRect Encre(const QImage& image) {
  QRect r;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200) r = r.united(QRect(x, y, 1, 1));
    }
  }
  return r;
}

// A thin light frame just outside a rectangle, to show it on the pictures.
void Montrer(QPainter& p, const QRect& r) {
  const QPen stylo = p.pen();
  p.setPen(QColor(0xC0, 0xC0, 0xFF));
  p.drawRect(r.adjusted(-1, -1, 0, 0));
  p.setPen(stylo);
}

TEST(DessinImp, PlacementDuTexte) {
  const QRect rect(20, 10, 160, 60);
  struct Cas {
    uint8_t vertical, horizontal;
  };
  const Cas cas[] = {
      {impVHaut, impHGauche}, {impVHaut, impHDroite},   {impVBas, impHGauche},
      {impVBas, impHDroite},  {impVCentre, impHCentre}, {impVCentre, impHGauche},
  };
  for (const auto& k : cas) {
    QImage image = Toile(200, 80);
    {
      QPainter p(&image);
      Preparer(p, 14);
      TDessinImp::EcrireTexte(p, rect, "", false, k.vertical, k.horizontal, "Salle B12");
    }
    const QRect encre = Encre(image);
    const std::string cas = std::to_string(k.vertical) + "/" + std::to_string(k.horizontal);
    ASSERT_FALSE(encre.isNull()) << cas;
    EXPECT_TRUE(rect.contains(encre)) << cas;
    const int centreX = encre.center().x(), centreY = encre.center().y();
    switch (k.horizontal) {
      case impHGauche:
        EXPECT_LE(encre.left() - rect.left(), 2) << cas;
        break;
      case impHDroite:
        EXPECT_LE(rect.right() - encre.right(), 3) << cas;
        break;
      default:
        EXPECT_LE(std::abs(centreX - rect.center().x()), 2) << cas;
    }
    switch (k.vertical) {
      case impVHaut:
        EXPECT_LT(encre.bottom(), rect.top() + 20) << cas;
        break;
      case impVBas:
        EXPECT_GT(encre.top(), rect.bottom() - 20) << cas;
        break;
      default:
        EXPECT_LE(std::abs(centreY - rect.center().y()), 3) << cas;
    }
  }
}

TEST(DessinImp, TexteTourneMonte) {
  QImage image = Toile(80, 200);
  {
    QPainter p(&image);
    Preparer(p, 14);
    TPoliceInclinee tournee = TDessinImp::CreerPoliceInclinee(p.font(), 900);
    ASSERT_TRUE(tournee.Police);
    EXPECT_EQ(tournee.Angle, 900);
    p.setFont(*tournee.Police);
    TDessinImp::EcrireTexte(p, QRect(10, 10, 60, 180), "", false, impVCentre, impHGauche, "Vertical", tournee.Angle);
  }
  const QRect encre = Encre(image);
  ASSERT_FALSE(encre.isNull());
  // Taller than wide, starting at the left edge, centred on the height.
  EXPECT_GT(encre.height(), 2 * encre.width());
  EXPECT_LE(encre.left() - 10, 3);
  EXPECT_LE(std::abs(encre.center().y() - 100), 3);
}

TEST(DessinImp, CalculerTaillePolice) {
  QImage image = Toile(10, 10);
  QPainter p(&image);
  Preparer(p, 40);
  struct Cas {
    QRect rect;
    const char* texte;
    int attendu;  // -1: smaller than the rectangle's height, checked by its width
  };
  const Cas cas[] = {
      {QRect(0, 0, 0, 20), "Emploi du temps", 0},  // no width
      {QRect(0, 0, 100, 0), "Emploi du temps", 0}, // no height
      {QRect(0, 0, 400, 20), "ab", 20},            // limited to the height
      {QRect(0, 0, 400, 60), "ab", 40},            // the font's own height
      {QRect(0, 0, 60, 40), "Emploi du temps", -1},
      {QRect(0, 0, 2, 40), "Emploi du temps", 1},  // never below one pixel
  };
  for (const auto& k : cas) {
    const int h = TDessinImp::CalculerTaillePolice(p, k.rect, k.texte);
    EXPECT_EQ(p.font().pixelSize(), 40) << "the painter's font is left as it was";
    if (k.attendu >= 0) {
      EXPECT_EQ(h, k.attendu) << k.texte;
      continue;
    }
    EXPECT_LT(h, 40);
    QFont f = p.font();
    f.setPixelSize(h);
    EXPECT_LE(QFontMetrics(f, &image).horizontalAdvance(k.texte), k.rect.width()) << h;
  }
}

// Texts fitted to rectangles of several sizes (the smallest font 1 pixel,
// then 9 pixels as a floor), drawn from a 30-pixel font.
TEST(DessinImp, ImageTexteAjuste) {
  QImage image = Toile(320, 120);
  {
    QPainter p(&image);
    Preparer(p, 30);
    const QRect rects[] = {QRect(5, 5, 300, 40), QRect(5, 55, 120, 20), QRect(135, 55, 60, 12),
                           QRect(5, 85, 60, 30), QRect(205, 55, 100, 60)};
    for (const QRect& r : rects) Montrer(p, r);
    TDessinImp::EcrireTexteAjuste(p, rects[0], "", false, impVCentre, impHCentre, 1, "Emploi du temps");
    TDessinImp::EcrireTexteAjuste(p, rects[1], "", false, impVCentre, impHGauche, 1, "Emploi du temps");
    TDessinImp::EcrireTexteAjuste(p, rects[2], "", false, impVBas, impHDroite, 1, "Emploi du temps");
    TDessinImp::EcrireTexteAjuste(p, rects[3], ".", true, impVHaut, impHGauche, 9, "Emploi du temps");
    // No floor: the font stays at 30 pixels, cut.
    TDessinImp::EcrireTexteAjuste(p, rects[4], "...", true, impVCentre, impHCentre, 0, "Emploi du temps");
    EXPECT_EQ(p.font().pixelSize(), 30);
  }
  EXPECT_TRUE(ResembleReference(image, "impression_texte_ajuste"));
}

// A text cut to its rectangle with a suffix, down to the suffix alone.
TEST(DessinImp, ImageTexteCoupe) {
  QImage image = Toile(240, 100);
  {
    QPainter p(&image);
    Preparer(p, 14);
    const QRect rects[] = {QRect(5, 5, 230, 18), QRect(5, 29, 100, 18), QRect(5, 53, 40, 18), QRect(5, 77, 3, 18)};
    for (const QRect& r : rects) {
      Montrer(p, r);
      TDessinImp::EcrireTexte(p, r, "...", true, impVCentre, impHGauche, "Cours de mathématiques");
    }
  }
  EXPECT_TRUE(ResembleReference(image, "impression_texte_coupe"));
}

// The header line: a left and a right text in a rectangle too narrow for
// both at 14 pixels; the font shrinks to no less than 9 and the left text is
// cut before the right one.
TEST(DessinImp, ImageLigneEnteteSerree) {
  QImage image = Toile(300, 70);
  {
    QPainter p(&image);
    Preparer(p, 14);
    const QRect large(5, 5, 290, 18), etroit(5, 35, 200, 18);
    Montrer(p, large);
    Montrer(p, etroit);
    TDessinImp::EcrireTextesDroiteEtGaucheAjustes(p, large, impVHaut, 9, "Lycée Jean Moulin", "18/12/2026 - Page 3");
    TDessinImp::EcrireTextesDroiteEtGaucheAjustes(p, etroit, impVHaut, 9, "Lycée polyvalent Jean Moulin de Lyon",
                                                  "18/12/2026 09:00 - Page 3 - Base");
    EXPECT_EQ(p.font().pixelSize(), 14);
  }
  EXPECT_TRUE(ResembleReference(image, "impression_entete_serree"));
}

// The sides of EncadrerRect, each alone, two together, and the outline.
TEST(DessinImp, ImageEncadrerRect) {
  QImage image = Toile(250, 40);
  {
    QPainter p(&image);
    p.setPen(Qt::black);
    const TypeTraitsCellule traits[] = {impTraitHaut, impTraitDroite, impTraitBas, impTraitGauche,
                                        impTraitHaut | impTraitBas, impTraitCadre | impTraitHaut};
    int x = 5;
    for (TypeTraitsCellule t : traits) {
      TDessinImp::EncadrerRect(p, QRect(x, 10, 30, 20), t);
      x += 40;
    }
  }
  EXPECT_TRUE(ResembleReference(image, "impression_encadrer_rect"));
}

// A picture with a transparent corner and bands of colour, drawn as it is
// and in grey, stretched, over a given colour and over the brush colour.
TEST(DessinImp, ImageEnGris) {
  QImage source(8, 8, QImage::Format_ARGB32);
  source.fill(Qt::transparent);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (x + y < 4) continue;  // the transparent corner
      const QColor bandes[] = {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255), QColor(250, 200, 0)};
      source.setPixelColor(x, y, bandes[y / 2]);
    }
  }
  QImage image = Toile(170, 50);
  {
    QPainter p(&image);
    p.setBrush(QColor(255, 192, 203));
    TDessinImp::DessinerImageSurCanvas(p, QRect(5, 5, 40, 40), 0x00FFFF, false, &source);  // yellow
    TDessinImp::DessinerImageSurCanvas(p, QRect(45, 5, 40, 40), 0x00FFFF, true, &source);
    TDessinImp::DessinerImageSurCanvas(p, QRect(85, 5, 40, 40), kCouleurBrosseCanevas, false, &source);
    TDessinImp::DessinerImageSurCanvas(p, QRect(125, 5, 40, 40), kCouleurBrosseCanevas, true, &source);
    TDessinImp::DessinerImageSurCanvas(p, QRect(0, 0, 170, 50), 0, true, nullptr);  // nothing
  }
  // Grey levels: round(0.3 R + 0.59 G + 0.11 B).
  const auto gris = [&](int x, int y) { return image.pixelColor(x, y); };
  EXPECT_EQ(gris(45 + 2, 5 + 2), QColor(227, 227, 227));    // yellow corner: 0.3×255 + 0.59×255
  EXPECT_EQ(gris(45 + 35, 5 + 2), QColor(76, 76, 76));      // red: 76.5, ties to even
  EXPECT_EQ(gris(45 + 35, 5 + 12), QColor(94, 94, 94));     // green 160: 94.4
  EXPECT_EQ(gris(45 + 35, 5 + 22), QColor(28, 28, 28));     // blue: 28.05
  EXPECT_EQ(gris(125 + 1, 5 + 1), QColor(212, 212, 212));   // pink brush: 76.5 + 113.28 + 22.33
  EXPECT_EQ(gris(85 + 1, 5 + 1), QColor(255, 192, 203));
  EXPECT_TRUE(ResembleReference(image, "impression_image_grise"));
}

// The debug outline of a zone: a dash-dot frame and its label in the colour,
// the painter's pen and font left as they were.
TEST(DessinImp, TraceDebug) {
  QImage image = Toile(220, 70);
  {
    QPainter p(&image);
    Preparer(p, 14);
    const QPen stylo = p.pen();
    TTraceDebug::TraceZone(p, QRect(10, 10, 200, 50), "debug entete", 0xFF0000);  // blue
    EXPECT_EQ(p.pen(), stylo);
    EXPECT_EQ(p.font().pixelSize(), 14);
  }
  int bleus = 0, blancs = 0;
  for (int x = 10; x < 210; ++x) {
    const QColor c = image.pixelColor(x, 10);
    if (c == QColor(0, 0, 255)) ++bleus;
    if (c == QColor(Qt::white)) ++blancs;
  }
  EXPECT_GT(bleus, 50);   // dashes
  EXPECT_GT(blancs, 10);  // and gaps
  EXPECT_TRUE(ResembleReference(image, "impression_trace_debug"));
}

TEST(DessinImp, Polices) {
  QFont police("Arial");
  police.setPixelSize(20);
  {
    TFontSauvegarde garde(police);
    police.setPixelSize(50);
    police.setBold(true);
  }
  EXPECT_EQ(police.pixelSize(), 20);
  EXPECT_FALSE(police.bold());

  // 20 pixels at 96 dpi keep their size in points at 600 dpi.
  EXPECT_TRUE(TDessinImp::AdapterResolutionFont(96, 600, police));
  EXPECT_EQ(police.pixelSize(), 125);
  EXPECT_FALSE(TDessinImp::AdapterResolutionFont(600, 600, police));
  QFont points("Arial", 10);
  EXPECT_FALSE(TDessinImp::AdapterResolutionFont(96, 600, points));

  TConvertisseurCourantTemporaire courant(
      std::make_unique<TConvertisseurUnitesImp>(TypeResolutionImp{600, 600}, TypeResolutionImp{96, 96}));
  TDessinImp::FixerPolice(police, "DejaVu Sans", 12);
  EXPECT_EQ(police.family().toStdString(), "DejaVu Sans");
  EXPECT_EQ(police.pixelSize(), 100);
  TDessinImp::FixerPolice(police, "Arial", 0);
  EXPECT_EQ(police.pixelSize(), 1);
}

}  // namespace essai_output_impression_dessin_imp
