// The endless gauge: the row's step and its re-entry from the left, a gauge
// never started showing only its frame, the row drawn where its position
// says, starting and stopping with the visibility, and repeated starts and
// stops, and the timer moving the row.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include "tests/ui/controls/PixelsEssai.h"
#include "ui/controls/dialogs/JaugeInfinie.h"

namespace essai_ui_controls_dialogs_jauge_infinie {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;
using essai_ui_controls_pixels::ZonePixels;

constexpr TColor kRouge = 0x0000FF;
constexpr TColor kBlanc = 0xFFFFFF;
constexpr TColor kCadre = 0x999999;

TEST(JaugeInfinie, StepMovesOnePixelAndReentersAtTheRightEdge) {
  struct Cas {
    int Position, NbImage, Carre, Largeur, Attendue;
  } cas[] = {
      {-43, 3, 13, 100, -42},  // entering from the left
      {96, 3, 13, 100, 97},
      {97, 3, 13, 100, -43},  // reaches 98 = width - 2
      {97, 1, 13, 100, -13},
      {50, 1, 13, 100, 51},
      {38, 1, 6, 40, -6},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Position << " " << c.NbImage << " " << c.Largeur);
    EXPECT_EQ(PositionSuivanteJauge(c.Position, c.NbImage, c.Carre, c.Largeur), c.Attendue);
  }
  EXPECT_EQ(PositionDepartJauge(3, 13), -43);
}

TEST(JaugeInfinie, NeverStartedPaintsOnlyItsFrame) {
  TNvGaugeInfinie jauge;
  ASSERT_EQ(jauge.size(), QSize(100, 17));
  EXPECT_FALSE(jauge.Anime());
  jauge.Pas();
  const QImage image = jauge.grab().toImage();
  EXPECT_EQ(CouleurPixel(image, 0, 8), kCadre);
  EXPECT_EQ(CouleurPixel(image, 99, 8), kCadre);
  EXPECT_EQ(CouleurPixel(image, 50, 0), kCadre);
  for (QPoint coin : {QPoint(1, 1), QPoint(1, 15), QPoint(98, 1), QPoint(98, 15)})
    EXPECT_EQ(CouleurPixel(image, coin.x(), coin.y()), kCadre) << coin.x() << "," << coin.y();
  EXPECT_TRUE(ZonePixels(image, [](TColor c) { return c == kRouge; }).isEmpty());
  EXPECT_EQ(CouleurPixel(image, 50, 8), kBlanc);
}

TEST(JaugeInfinie, TheRowIsDrawnWhereItsPositionSays) {
  TNvGaugeInfinie jauge;
  jauge.Demarrer();
  jauge.Arreter();  // back to x = 2
  jauge.Demarrer();
  ASSERT_TRUE(jauge.Anime());
  ASSERT_EQ(jauge.Position(), 2);
  jauge.Pas();
  ASSERT_EQ(jauge.Position(), 3);
  const QImage image = jauge.grab().toImage();
  // Squares of 13 x 13 at 3, 18 and 33 in the strip, the strip at (2, 2).
  const QRect rangee = ZonePixels(image, [](TColor c) { return c == kRouge; });
  EXPECT_EQ(rangee, QRect(5, 2, 13 * 3 + 4, 13));
  EXPECT_EQ(CouleurPixel(image, 18, 8), kBlanc);  // the gap after the first square
  EXPECT_EQ(CouleurPixel(image, 20, 8), kRouge);
}

TEST(JaugeInfinie, StartAutoFollowsTheVisibility) {
  QWidget fenetre;
  fenetre.resize(200, 50);
  auto* jauge = new TNvGaugeInfinie(&fenetre);
  jauge->SetStartAuto(true);
  fenetre.show();
  ASSERT_TRUE(jauge->Anime());
  for (int i = 0; i < 5; ++i) jauge->Pas();
  jauge->hide();
  EXPECT_FALSE(jauge->Anime());
  EXPECT_EQ(jauge->Position(), 2);
  jauge->show();
  EXPECT_TRUE(jauge->Anime());
  EXPECT_EQ(jauge->Position(), 2);  // from the left again
  fenetre.hide();                   // a parent hidden stops it as well
  EXPECT_FALSE(jauge->Anime());
}

TEST(JaugeInfinie, RepeatedStartsAndStopsChangeNothing) {
  TNvGaugeInfinie jauge;
  jauge.Demarrer();
  jauge.Pas();
  jauge.Demarrer();
  EXPECT_EQ(jauge.Position(), PositionDepartJauge(3, 13) + 1);  // not restarted
  jauge.Arreter();
  EXPECT_FALSE(jauge.Anime());
  jauge.Arreter();
  EXPECT_FALSE(jauge.Anime());
  jauge.Demarrer();
  EXPECT_TRUE(jauge.Anime());
  // The timer moves the row once the loop turns.
  EXPECT_TRUE(QTest::qWaitFor([&] { return jauge.Position() != 2; }, 2000));
}

}  // namespace essai_ui_controls_dialogs_jauge_infinie
