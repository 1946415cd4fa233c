// The buffered drawing zone: drawn once while valid, again after a change;
// grown strips in its colour; unbuffered paints; drag pictures.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTest>
#include <vector>

#include "ui/controls/Canevas.h"
#include "ui/widgets/html/vue/ZoneDessin.h"

namespace essai_ui_widgets_html_vue_zone_dessin {

using namespace kc::ui;

// Counts the drawings and the contexts they had, and paints a cross.
struct Dessinateur {
  // The line runs from the corner to (20, 20), so the tests read (10, 10) for the drawing and (50,
  // 5) for the background.
  void Dessiner(TNvDrawingZone*, TCanvas& canvas, TDrawContexts contextes) {
    Contextes.push_back(contextes);
    canvas.Pen.Color = 0x000000;
    canvas.MoveTo(0, 0);
    canvas.LineTo(20, 20);
  }
  std::vector<TDrawContexts> Contextes;
};

// Zone calls back into D, so D is declared first: it is built before the zone and destroyed after
// it.
struct ZoneAffichee {
  ZoneAffichee() {
    Zone.OnCustomDraw = TNvCustomDrawEvent(&D, &Dessinateur::Dessiner);
    Zone.SetColor(0x0000FF);  // red
    Zone.resize(60, 30);
    Zone.show();
    if (!QTest::qWaitForWindowExposed(&Zone)) ADD_FAILURE() << "the zone was not shown";
  }
  Dessinateur D;
  TNvDrawingZone Zone;
};

TEST(ZoneDessin, ABufferedZoneDrawsOnceUntilItsColourChanges) {
  ZoneAffichee z;
  z.Zone.repaint();
  z.Zone.repaint();
  // The one drawing was made for the first paint; the later repaints reuse the buffer.
  EXPECT_EQ(z.D.Contextes.size(), 1u);
  z.Zone.SetColor(0x00FF00);
  z.Zone.repaint();
  EXPECT_EQ(z.D.Contextes.size(), 2u);
  EXPECT_EQ(QColor(z.Zone.Buffer().toImage().pixel(50, 5)), QColor(0, 255, 0));
  // Showing the buffer again does not call the drawing handler.
  z.Zone.RedrawFromBuffer();
  EXPECT_EQ(z.D.Contextes.size(), 2u);
}

// A zone that paints no background: what grows shows as strips.
class ZoneSansFond : public TNvCustomDrawingZone {
 protected:
  // With the base class's fill disabled, old pixels keep their colour and can be told from new
  // ones.
  void PaintBackground(TCanvas&) override {}
};

TEST(ZoneDessin, GrowingFillsTheNewStripsWithTheColour) {
  ZoneSansFond zone;
  zone.SetColor(0x0000FF);
  zone.resize(40, 20);
  zone.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&zone));
  // Fills the buffer in red before the colour changes, so there is an old picture to keep.
  zone.repaint();
  zone.SetColor(0x00FF00);
  zone.resize(50, 30);
  // Read without another paint: resizing alone has already grown the buffer.
  const QImage image = zone.Buffer().toImage();
  ASSERT_EQ(image.size(), QSize(50, 30));
  EXPECT_EQ(QColor(image.pixel(39, 19)), QColor(255, 0, 0)) << "the old picture stays";
  EXPECT_EQ(QColor(image.pixel(45, 5)), QColor(0, 255, 0)) << "right strip";
  EXPECT_EQ(QColor(image.pixel(5, 25)), QColor(0, 255, 0)) << "bottom strip";
  zone.resize(30, 10);
  EXPECT_EQ(zone.Buffer().size(), QSize(30, 10));
}

TEST(ZoneDessin, WithoutBufferEveryPaintDraws) {
  ZoneAffichee z;
  z.Zone.SetDoubleBuffered(false);
  // Counted after the switch, so that drawings made by showing the zone are left out.
  const size_t avant = z.D.Contextes.size();
  z.Zone.repaint();
  z.Zone.repaint();
  EXPECT_EQ(z.D.Contextes.size(), avant + 2);
  const QImage image = z.Zone.grab().toImage();
  EXPECT_EQ(QColor(image.pixel(10, 10)), QColor(Qt::black));
  EXPECT_EQ(QColor(image.pixel(50, 5)), QColor(255, 0, 0));
}

TEST(ZoneDessin, TheDragPictureIsDrawnInTheDragContext) {
  for (const bool tampon : {true, false}) {
    ZoneAffichee z;
    z.Zone.SetDoubleBuffered(tampon);
    // Drops the drawings made while showing, so that the first context recorded is the drag
    // picture's.
    z.D.Contextes.clear();
    const QPixmap image = z.Zone.GetDragImages();
    ASSERT_FALSE(z.D.Contextes.empty());
    EXPECT_EQ(z.D.Contextes.front(), dcDrag);
    EXPECT_EQ(image.size(), QSize(60, 30));
    EXPECT_EQ(QColor(image.toImage().pixel(10, 10)), QColor(Qt::black));
    // The drag context lasts only for that picture; later paints must not see it.
    EXPECT_EQ(z.Zone.DrawContext(), 0);
  }
}

}  // namespace essai_ui_widgets_html_vue_zone_dessin
