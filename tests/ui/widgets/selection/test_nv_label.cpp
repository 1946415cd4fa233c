// The label with margins: margins of 0 draw as the plain text drawing of the
// client area, a left margin moves a left-aligned caption by exactly that
// much, a centred caption is centred in the narrowed rectangle, the measured
// size ignores the margins, and writing a margin repaints at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <memory>
#include <string>

#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/DessinCanevas.h"
#include "ui/widgets/NvLabel.h"

namespace essai_ui_widgets_selection_nv_label {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::ZoneEncree;

constexpr TColor Fond = 0xE5FEFE;

std::unique_ptr<TNvLabel> Label(const std::string& texte, int largeur, int hauteur) {
  auto label = std::make_unique<TNvLabel>();
  label->SetColor(Fond);
  label->SetCaption(texte);
  label->resize(largeur, hauteur);
  return label;
}

// The plain drawing of the caption in the whole client area.
QImage DessinSimple(const std::string& texte, int largeur, int hauteur, uint32_t drapeaux) {
  QImage image(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  TCanvas canvas(image);
  canvas.Brush.Color = Fond;
  canvas.FillRect(Rect(0, 0, largeur, hauteur));
  canvas.Font = TFont{"Tahoma", 8, clBlack, 0};
  canvas.ModeFond = TModeFond::Transparent;
  TRect r = Rect(0, 0, largeur, hauteur);
  canvas.DrawText(r, texte, drapeaux | DT_EXPANDTABS);
  return image;
}

TEST(NvLabel, NoMarginDrawsAsThePlainLabel) {
  struct Cas {
    int alignement;
    uint32_t drapeaux;
  };
  for (const Cas& c : {Cas{taLeftJustify, DT_LEFT}, Cas{taCenter, DT_CENTER},
                       Cas{taRightJustify, DT_RIGHT}}) {
    auto label = Label("Cumul par : ", 90, 16);
    label->SetAlignment(c.alignement);
    const QImage attendue = DessinSimple("Cumul par : ", 90, 16, c.drapeaux);
    EXPECT_EQ(label->Dessiner(), attendue) << c.alignement;
    ASSERT_FALSE(ZoneEncree(attendue, Fond).isEmpty());
  }
}

TEST(NvLabel, MarginsNarrowTheTextRectangle) {
  auto label = Label("Cumul par : ", 90, 16);
  const QRect sansMarge = ZoneEncree(label->Dessiner(), Fond);
  ASSERT_FALSE(sansMarge.isEmpty());
  label->Marges().SetLeft(10);
  EXPECT_EQ(ZoneEncree(label->Dessiner(), Fond), sansMarge.translated(10, 0));
  label->Marges().SetTop(3);
  EXPECT_EQ(ZoneEncree(label->Dessiner(), Fond), sansMarge.translated(10, 3));

  // Centred: the caption's centre moves by half of (left - right).
  auto centre = Label("Nom", 100, 16);
  centre->SetAlignment(taCenter);
  const QRect avant = ZoneEncree(centre->Dessiner(), Fond);
  centre->Marges().SetLeft(30);
  centre->Marges().SetRight(10);
  const QRect apres = ZoneEncree(centre->Dessiner(), Fond);
  EXPECT_EQ(apres.size(), avant.size());
  EXPECT_NEAR(apres.center().x() - avant.center().x(), 10, 1);
  EXPECT_EQ(centre->RectangleTexte(), Rect(30, 0, 90, 16));
}

TEST(NvLabel, MeasuringIgnoresTheMargins) {
  auto label = Label("Trier", 10, 10);
  label->SetAutoSize(true);
  const QSize taille = label->size();
  ASSERT_GT(taille.width(), 10);
  label->Marges().SetLeft(10);
  label->Marges().SetRight(7);
  label->SetCaption("Trier");
  EXPECT_EQ(label->size(), taille);
  EXPECT_EQ(label->sizeHint(), taille);
}

// Counts its paints.
struct LabelCompte : TNvLabel {
  int peintures = 0;
  void paintEvent(QPaintEvent* e) override {
    ++peintures;
    TNvLabel::paintEvent(e);
  }
};

TEST(NvLabel, WritingAMarginRepaints) {
  LabelCompte label;
  label.SetCaption("Nom");
  label.resize(60, 16);
  label.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
  QApplication::processEvents();
  const int avant = label.peintures;
  label.Marges().SetLeft(4);
  QApplication::processEvents();
  EXPECT_GT(label.peintures, avant);
}

TEST(NvLabel, Pictures) {
  for (int marge : {0, 10}) {
    auto label = Label("Cumul par : ", 80, 16);
    label->Marges().SetLeft(marge);
    EXPECT_TRUE(kc::essai::ui::ResembleReference(label->Dessiner(), "nv_label_marge" + std::to_string(marge)));
  }
}

}  // namespace essai_ui_widgets_selection_nv_label
