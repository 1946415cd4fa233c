// The bevel panel: each bevel cut's colours on the top-left and bottom-right
// edges, the border in Color, the inner bevel inside it, the fill in
// DisabledColor while disabled (Color with clNone), the children's inset, and
// the resize events around the resize.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/BoitesSkin.h"
#include "ui/widgets/selection/VespraPanel.h"

namespace essai_ui_widgets_selection_vespra_panel {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;

// Panels are painted into an image by Dessiner and a few chosen pixels are read back, so only the
// resize test shows a widget and runs the event loop. In the tests that draw, Colorer runs first;
// the later setters change bevels, border, caption or enabled state on top of it, and the probed
// coordinates rely on its size of 40 by 20. The four bevel colours differ from each other and from
// the background, so a swapped edge or a missing bevel changes a probed pixel. The last test
// pastes several drawings into one strip and compares that with a stored picture.
constexpr TColor OmbreExt = 0x000080, ClairExt = 0x00FF00, OmbreInt = 0x800000, ClairInt = 0x00FFFF;
constexpr TColor Fond = 0xE5FEFE;

void Colorer(TVespraPanel& p) {
  p.BevelOuterShadowColor = OmbreExt;
  p.BevelOuterLightColor = ClairExt;
  p.BevelInnerShadowColor = OmbreInt;
  p.BevelInnerLightColor = ClairInt;
  p.SetColor(Fond);
  p.resize(40, 20);
}

TEST(VespraPanel, Defaults) {
  TVespraPanel p;
  EXPECT_EQ(p.size(), QSize(185, 41));
  EXPECT_EQ(p.BevelOuter(), TBevelCut::bvRaised);
  EXPECT_EQ(p.BevelInner(), TBevelCut::bvNone);
  EXPECT_EQ(p.BevelWidth(), 1);
  EXPECT_EQ(p.Alignment(), taCenter);
  // Both bevel colours are compared after ColorToRGB, so a default held as a system colour still
  // matches by its RGB value, while DisabledColor below must be the constant itself.
  EXPECT_EQ(ColorToRGB(p.BevelOuterLightColor), 0xFFFFFF);
  EXPECT_EQ(ColorToRGB(p.BevelOuterShadowColor), 0xA0A0A0);
  EXPECT_EQ(p.DisabledColor, clBtnFace);
}

TEST(VespraPanel, BevelCuts) {
  struct Cas {
    TBevelCut exterieur, interieur;
    int bordure;
    // Pixel (0,0), (39,19), then the pixels one border + one bevel in.
    TColor hautGauche, basDroit, hautGaucheInt, basDroitInt;
  };
  const std::vector<Cas> cas = {
      {TBevelCut::bvRaised, TBevelCut::bvNone, 0, ClairExt, OmbreExt, Fond, Fond},
      {TBevelCut::bvLowered, TBevelCut::bvNone, 0, OmbreExt, ClairExt, Fond, Fond},
      {TBevelCut::bvNone, TBevelCut::bvNone, 0, Fond, Fond, Fond, Fond},
      // A space is drawn with the raised colours.
      {TBevelCut::bvSpace, TBevelCut::bvNone, 0, ClairExt, OmbreExt, Fond, Fond},
      {TBevelCut::bvRaised, TBevelCut::bvLowered, 0, ClairExt, OmbreExt, OmbreInt, ClairInt},
      {TBevelCut::bvLowered, TBevelCut::bvRaised, 2, OmbreExt, ClairExt, ClairInt, OmbreInt},
  };
  for (const Cas& c : cas) {
    TVespraPanel p;
    Colorer(p);
    p.SetBevelOuter(c.exterieur);
    p.SetBevelInner(c.interieur);
    p.SetBorderWidth(c.bordure);
    const QImage image = p.Dessiner();
    // Distance from the edge to the inner bevel. The bevel width stays at its default of 1, so the
    // last case gives 1 + 2 = 3 and probes (3,3) and (36,16). With no outer bevel and no border it
    // is 0, and the corner pixels are simply read again.
    const int dedans = (c.exterieur == TBevelCut::bvNone ? 0 : 1) + c.bordure;
    EXPECT_EQ(CouleurPixel(image, 0, 0), c.hautGauche);
    EXPECT_EQ(CouleurPixel(image, 39, 19), c.basDroit);
    EXPECT_EQ(CouleurPixel(image, dedans, dedans), c.hautGaucheInt);
    EXPECT_EQ(CouleurPixel(image, 39 - dedans, 19 - dedans), c.basDroitInt);
    // With a border of 2, pixel (1,1) lies between the outer bevel at 0 and the inner one at 3, so
    // it must show the panel's own colour.
    if (c.bordure > 0) EXPECT_EQ(CouleurPixel(image, 1, 1), Fond);
    EXPECT_EQ(CouleurPixel(image, 20, 10), Fond);
    // Each bevel that is present adds its width of 1 to the border. The last case gives 2 + 1 + 1
    // = 4, hence a contents rectangle at (4,4) of 32 by 12; two absent bevels and no border leave
    // the full 40 by 20.
    const int retrait = c.bordure + (c.exterieur != TBevelCut::bvNone) + (c.interieur != TBevelCut::bvNone);
    EXPECT_EQ(p.Retrait(), retrait);
    EXPECT_EQ(p.contentsRect(), QRect(retrait, retrait, 40 - 2 * retrait, 20 - 2 * retrait));
  }
}

TEST(VespraPanel, DisabledColour) {
  TVespraPanel p;
  Colorer(p);
  // Declared after the panel so that it is destroyed first and detaches itself; the other way
  // round, the parent would delete a child that lives on the stack.
  QWidget enfant(&p);
  p.DisabledColor = 0x0000FF;
  p.setEnabled(false);
  EXPECT_FALSE(enfant.isEnabled());
  EXPECT_EQ(CouleurPixel(p.Dessiner(), 20, 10), 0x0000FF);
  p.DisabledColor = clNoneVespra;
  EXPECT_EQ(CouleurPixel(p.Dessiner(), 20, 10), Fond);
  // Once enabled again, the panel must ignore DisabledColor even though it holds a real colour.
  p.setEnabled(true);
  p.DisabledColor = 0x0000FF;
  EXPECT_EQ(CouleurPixel(p.Dessiner(), 20, 10), Fond);
}

TEST(VespraPanel, ResizeEvents) {
  // Both handlers ignore their argument and read the width through p, so p has to be set before
  // the first resize. The receiver is declared before the panel and therefore outlives the events
  // that point to it.
  struct Recepteur : QObject {
    std::vector<std::string> journal;
    TVespraPanel* p = nullptr;
    void Avant(QObject*) { journal.push_back("avant " + std::to_string(p->width())); }
    void Apres(QObject*) { journal.push_back("apres " + std::to_string(p->width())); }
  } r;
  TVespraPanel p;
  r.p = &p;
  p.OnPreResize = {&r, &Recepteur::Avant};
  p.OnPostResize = {&r, &Recepteur::Apres};
  p.resize(60, 20);
  p.show();
  QApplication::processEvents();
  // Qt holds back the resize event of a hidden widget until it is shown, so the entries from the
  // first resize and from show are flushed and dropped here. Only the change from 60 to 70 is
  // counted.
  r.journal.clear();
  p.resize(70, 20);
  QApplication::processEvents();
  ASSERT_EQ(r.journal.size(), 2u);
  // Only the order is fixed for the first entry; its width is left open, whereas the second must
  // already report the new 70.
  EXPECT_EQ(r.journal[0].substr(0, 5), "avant");
  EXPECT_EQ(r.journal[1], "apres 70");
}

TEST(VespraPanel, Picture) {
  // One panel per bevel cut, then a disabled one, in a row.
  const std::vector<std::pair<TBevelCut, TBevelCut>> coupes = {
      {TBevelCut::bvRaised, TBevelCut::bvNone},  {TBevelCut::bvLowered, TBevelCut::bvNone},
      {TBevelCut::bvSpace, TBevelCut::bvNone},   {TBevelCut::bvNone, TBevelCut::bvNone},
      {TBevelCut::bvRaised, TBevelCut::bvLowered}};
  // Six cells of 44 hold panels of 40 by 20 with a margin of 2 on each side: x runs 2, 46, 90,
  // 134, 178, 222, and the last panel ends at 262 of 264.
  QImage planche(6 * 44, 24, QImage::Format_RGB32);
  planche.fill(Qt::white);
  QPainter peintre(&planche);
  int x = 2;
  for (const auto& [ext, inte] : coupes) {
    TVespraPanel p;
    Colorer(p);
    p.SetBevelOuter(ext);
    p.SetBevelInner(inte);
    p.SetBevelWidth(2);
    p.SetCaption("Ab");
    peintre.drawImage(x, 2, p.Dessiner());
    x += 44;
  }
  TVespraPanel d;
  Colorer(d);
  d.DisabledColor = 0xC0C0C0;
  d.setEnabled(false);
  d.SetCaption("Ab");
  peintre.drawImage(x, 2, d.Dessiner());
  // The painter must release the image before it is compared.
  peintre.end();
  EXPECT_TRUE(kc::essai::ui::ResembleReference(planche, "vespra_panel"));
}

}  // namespace essai_ui_widgets_selection_vespra_panel
