// The controls of the skin's own kinds. The scroll bar: drawn from its
// element's pictures (body stretched keeping its end margins, buttons and
// thumb where the platform lays them out, the pressed thumb), a disabled bar
// from the body's disabled rectangle or, when the element has none, its
// normal one; without an element the platform's own picture; the skin coming
// from a window above at the first paint; the common skin's bars in "Souris"
// against their reference.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_controles_skin_pack {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;

// A window that can carry a skin, for the lookup through a bar's ancestors. QWidget is listed
// first among the bases, so the widget part is already built when TAvecSkinnable receives this.
class Fenetre : public QWidget, public TAvecSkinnable {
 public:
  Fenetre() : TAvecSkinnable(this) {}
};

// Colours of the test picture, one per piece (red in the low byte).
constexpr TColor GaucheNormal = 0x0000A0, MilieuNormal = 0x0000C0, DroiteNormal = 0x0000E0;
// With red in the low byte, 0xA00000 is a blue of 160. Normal pieces are red, disabled ones blue
// and vertical ones green, so a wrong pixel tells which rectangle it came from.
constexpr TColor GaucheDesactive = 0xA00000, MilieuDesactive = 0xC00000, DroiteDesactive = 0xE00000;
constexpr TColor HautV = 0x00A000, MilieuV = 0x00C000, BasV = 0x00E000;
constexpr TColor Bouton1 = 0x404040, Bouton2 = 0x606060, Curseur = 0x20A0A0, CurseurEnfonce = 0xA020A0;

// A 40 x 24 picture: the horizontal body (0, 0)-(20, 8) with 3-pixel ends,
// its disabled copy below, the vertical body (20, 0)-(28, 20) with 3-pixel
// ends and no disabled copy, the buttons and the thumb (normal and pressed)
// in plain colours.
std::unique_ptr<TNvbsSkinData> SkinEssai(bool avecElement = true) {
  auto skin = std::make_unique<TNvbsSkinData>();
  auto image = std::make_unique<TBitmap>(40, 24);
  // Fills a rectangle whose right and bottom edges are excluded: x from 17 to 20 paints columns
  // 17, 18 and 19. The colour is unpacked from the low byte up, so 0x0000A0 becomes red 160.
  auto remplir = [&](int x1, int y1, int x2, int y2, TColor c) {
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x)
        image->Image().setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  };
  // The cuts at 3 and 17 fall exactly on the 3-pixel margins given to the element below. If one
  // moved without the other, an end colour would be stretched into the middle.
  remplir(0, 0, 3, 8, GaucheNormal), remplir(3, 0, 17, 8, MilieuNormal), remplir(17, 0, 20, 8, DroiteNormal);
  remplir(0, 8, 3, 16, GaucheDesactive), remplir(3, 8, 17, 16, MilieuDesactive), remplir(17, 8, 20, 16, DroiteDesactive);
  remplir(20, 0, 28, 3, HautV), remplir(20, 3, 28, 17, MilieuV), remplir(20, 17, 28, 20, BasV);
  remplir(28, 0, 36, 8, Bouton1), remplir(28, 8, 36, 16, Bouton2);
  remplir(36, 0, 40, 8, Curseur), remplir(36, 8, 40, 16, CurseurEnfonce);
  // The picture and its name are added together, and the element reaches the picture through that
  // same name, "Essai".
  skin->ListeImages().push_back(std::move(image));
  skin->NomsImages().push_back("Essai");
  // Without the element the skin still holds its picture but has nothing describing a scroll bar,
  // which is the case where the platform has to draw.
  if (avecElement) {
    TElementSkin e;
    e.Nom = NomElementScrollBar;
    e.NomImage = "Essai";
    e.Mode = TModeEtirement::Horizontal;
    // Margins run left, top, right, bottom: the horizontal body keeps 3 pixels at left and right,
    // the vertical one 3 at top and bottom.
    e.Marges = {3, 0, 3, 0};
    e.ModeVertical = TModeEtirement::Vertical;
    e.MargesVerticales = {0, 3, 0, 3};
    // Of the four rectangles, the first is the normal state, the third the pressed one and the
    // fourth the disabled one. An empty rectangle means the element has no picture for that state.
    e.Parties[PartieCorps] = {Rect(0, 0, 20, 8), {}, {}, Rect(0, 8, 20, 16)};
    e.Parties[PartieCorpsV] = {Rect(20, 0, 28, 20), {}, {}, {}};
    for (const char* p : {PartieBouton1, PartieBouton1V}) e.Parties[p] = {Rect(28, 0, 36, 8), {}, {}, {}};
    for (const char* p : {PartieBouton2, PartieBouton2V}) e.Parties[p] = {Rect(28, 8, 36, 16), {}, {}, {}};
    for (const char* p : {PartieCurseur, PartieCurseurV}) e.Parties[p] = {Rect(36, 0, 40, 8), {}, Rect(36, 8, 40, 16), {}};
    skin->AjouterElement(std::move(e));
  }
  return skin;
}

// Makes a bar 120 long and 16 thick, owned by its parent, so callers never delete it. Value 40 in
// 0 to 100 leaves a page area on both sides of the thumb. A null skin is not set at all, which
// leaves the bar to find one itself.
TNvbsSkinScrollBar* Barre(QWidget& parent, Qt::Orientation orientation, TNvbsSkinData* skin) {
  auto* barre = new TNvbsSkinScrollBar(orientation, &parent);
  barre->setRange(0, 100);
  barre->setPageStep(20);
  barre->setValue(40);
  barre->resize(orientation == Qt::Horizontal ? QSize(120, 16) : QSize(16, 120));
  if (skin) barre->SetNvSkinData(skin);
  return barre;
}

// The centre of a sub-control of the bar as the platform lays it out.
QPoint Centre(QScrollBar& barre, QStyle::SubControl sousControle) {
  // The option is filled by hand because QScrollBar's own initStyleOption is protected. It reads
  // the bar's present size, value and state, so call this after the bar has been set up.
  QStyleOptionSlider option;
  option.initFrom(&barre);
  option.orientation = barre.orientation();
  option.minimum = barre.minimum();
  option.maximum = barre.maximum();
  option.sliderPosition = barre.sliderPosition();
  option.sliderValue = barre.value();
  option.pageStep = barre.pageStep();
  option.singleStep = barre.singleStep();
  option.upsideDown = false;
  option.subControls = QStyle::SC_All;
  return barre.style()->subControlRect(QStyle::CC_ScrollBar, &option, sousControle, &barre).center();
}

TEST(SkinScrollBar, DisabledBarsAreDrawnFromTheDisabledRectangleKeepingTheirEnds) {
  struct Cas {
    Qt::Orientation orientation;
    TColor debut, milieu, fin;  // along the bar
  };
  // The vertical body has no disabled rectangle: its normal one is drawn.
  const Cas cas[] = {{Qt::Horizontal, GaucheDesactive, MilieuDesactive, DroiteDesactive},
                     {Qt::Vertical, HautV, MilieuV, BasV}};
  // Declared before the parents, so the skin outlives the bars that are handed its bare pointer.
  const auto skin = SkinEssai();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.orientation == Qt::Horizontal ? "horizontal" : "vertical");
    QWidget parent;
    TNvbsSkinScrollBar* barre = Barre(parent, c.orientation, skin.get());
    barre->setEnabled(false);
    const QImage image = barre->grab().toImage();
    const bool h = c.orientation == Qt::Horizontal;
    // Takes the position along the bar first and the one across it second, so the same loops serve
    // both orientations.
    auto pixel = [&](int le_long, int travers) { return h ? CouleurPixel(image, le_long, travers) : CouleurPixel(image, travers, le_long); };
    // The 20-pixel body stretched to 120 keeps pixels 0 to 2 and 117 to 119 as its ends; the
    // samples between are 3, 22, 41, 60, 79 and 98. Finding only body colours there also shows
    // that a disabled bar has no buttons or thumb drawn over it. The three positions across check
    // the stretch from 8 to 16 pixels.
    for (int travers : {0, 8, 15}) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(pixel(i, travers), c.debut) << i;
      for (int i = 3; i < 117; i += 19) EXPECT_EQ(pixel(i, travers), c.milieu) << i;
      for (int i = 117; i < 120; ++i) EXPECT_EQ(pixel(i, travers), c.fin) << i;
    }
  }
  // A bar with no skin gives an empty rectangle, while the skinned vertical bar falls back to its
  // normal body.
  EXPECT_EQ(TNvbsSkinScrollBar(Qt::Vertical).RectDesactive(Qt::Vertical), TRect{});
  QWidget parent;
  EXPECT_EQ(Barre(parent, Qt::Vertical, skin.get())->RectDesactive(Qt::Vertical), Rect(20, 0, 28, 20));
}

TEST(SkinScrollBar, EnabledBarsDrawButtonsAndThumbWhereThePlatformPutsThem) {
  const auto skin = SkinEssai();
  for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
    QWidget parent;
    TNvbsSkinScrollBar* barre = Barre(parent, orientation, skin.get());
    // The bar is shown and exposed before its layout is measured and the mouse press is sent to
    // it.
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QImage image = barre->grab().toImage();
    const QPoint curseur = Centre(*barre, QStyle::SC_ScrollBarSlider);
    EXPECT_EQ(CouleurPixel(image, Centre(*barre, QStyle::SC_ScrollBarSubLine).x(),
                           Centre(*barre, QStyle::SC_ScrollBarSubLine).y()), Bouton1);
    EXPECT_EQ(CouleurPixel(image, Centre(*barre, QStyle::SC_ScrollBarAddLine).x(),
                           Centre(*barre, QStyle::SC_ScrollBarAddLine).y()), Bouton2);
    EXPECT_EQ(CouleurPixel(image, curseur.x(), curseur.y()), Curseur);
    const QPoint page = Centre(*barre, QStyle::SC_ScrollBarAddPage);
    // The centre of the page area lies clear of the buttons, the thumb and the 3-pixel ends, so it
    // shows the body's stretched middle.
    EXPECT_EQ(CouleurPixel(image, page.x(), page.y()), orientation == Qt::Horizontal ? MilieuNormal : MilieuV);
    // The thumb held down shows its pressed picture.
    QTest::mousePress(barre, Qt::LeftButton, {}, curseur);
    // If the press had missed the thumb, the pressed colour checked next would mean nothing, so
    // the test stops here.
    ASSERT_TRUE(barre->isSliderDown());
    image = barre->grab().toImage();
    EXPECT_EQ(CouleurPixel(image, curseur.x(), curseur.y()), CurseurEnfonce);
    QTest::mouseRelease(barre, Qt::LeftButton, {}, curseur);
  }
}

TEST(SkinScrollBar, WithoutAnElementThePlatformDrawsTheBar) {
  const auto sansElement = SkinEssai(false);
  for (bool actif : {true, false}) {
    // The cast gives both list entries the same type, which the loop needs to deduce its list.
    // With the enabled flag this makes four cases, each compared with a plain QScrollBar of the
    // same settings.
    for (TNvbsSkinData* skin : {static_cast<TNvbsSkinData*>(nullptr), sansElement.get()}) {
      QWidget parent;
      TNvbsSkinScrollBar* barre = Barre(parent, Qt::Horizontal, skin);
      EXPECT_EQ(barre->Element(), nullptr);
      QScrollBar simple(Qt::Horizontal, &parent);
      simple.setRange(0, 100);
      simple.setPageStep(20);
      simple.setValue(40);
      simple.resize(120, 16);
      barre->setEnabled(actif);
      simple.setEnabled(actif);
      EXPECT_EQ(barre->grab().toImage(), simple.grab().toImage());
    }
  }
}

TEST(SkinScrollBar, TakesItsSkinFromAWindowAboveAtItsFirstPaint) {
  const auto skin = SkinEssai();
  Fenetre fenetre;
  fenetre.SetNvSkinData(skin.get());
  // A plain widget without a skin stands between the bar and the window, so the search has to go
  // further than the direct parent.
  QWidget* intermediaire = new QWidget(&fenetre);
  TNvbsSkinScrollBar* barre = Barre(*intermediaire, Qt::Horizontal, nullptr);
  EXPECT_EQ(barre->GetNvSkinData(), nullptr);
  // Grabbing paints the bar, and that paint fetches the skin: the pointer is null before and set
  // after. The body colour checked at the end shows that this same first image already used it.
  const QImage image = barre->grab().toImage();
  EXPECT_EQ(barre->GetNvSkinData(), skin.get());
  ASSERT_NE(barre->Element(), nullptr);
  EXPECT_EQ(barre->Marges(Qt::Horizontal), (TMargesEtirement{3, 0, 3, 0}));
  const QPoint page = Centre(*barre, QStyle::SC_ScrollBarAddPage);
  EXPECT_EQ(CouleurPixel(image, page.x(), page.y()), MilieuNormal);
}

TEST(SkinScrollBar, CommonSkinBarsInSouris) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(1);
  ASSERT_NE(skin, nullptr);
  ASSERT_NE(skin->Element(NomElementScrollBar), nullptr);
  // Makes sure that skin number 1 uses the "Souris" colours before its bars are compared with that
  // reference.
  ASSERT_EQ(skin->SkinJeuxCouleurs().Nom, JeuCouleursSouris().Nom);
  // Horizontal enabled and disabled on top, vertical ones below.
  QImage planche(120, 138, QImage::Format_ARGB32);
  // A new QImage has undefined pixels; without the fill, the gaps between the bars would vary from
  // run to run.
  planche.fill(Qt::white);
  QPainter peintre(&planche);
  QWidget parent;
  int y = 0;
  for (bool actif : {true, false}) {
    TNvbsSkinScrollBar* barre = Barre(parent, Qt::Horizontal, skin);
    barre->setEnabled(actif);
    peintre.drawImage(0, y, barre->grab().toImage());
    // Bars 16 thick every 18 pixels leave gaps of 2: the horizontal ones cover rows 0 to 15 and 18
    // to 33.
    y += 18;
  }
  int x = 0;
  for (bool actif : {true, false}) {
    TNvbsSkinScrollBar* barre = Barre(parent, Qt::Vertical, skin);
    // Shortened from 120 so that a bar starting at row 38 ends exactly at the sheet's height, 38 +
    // 100 = 138.
    barre->resize(16, 100);
    barre->setEnabled(actif);
    peintre.drawImage(x, 38, barre->grab().toImage());
    x += 18;
  }
  // Drawing is finished before the sheet is read for the comparison.
  peintre.end();
  EXPECT_TRUE(kc::essai::ui::ResembleReference(planche, "skin_scroll_bar_souris"));
}

}  // namespace essai_ui_controls_controles_skin_pack
