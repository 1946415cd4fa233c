// The test kit on itself: a widget drawn with a rectangle and "Arial" 8 text
// matches its reference picture; the comparison accepts what is within its
// tolerance and refuses a picture with one pixel beyond it, another size, or
// too many pixels beyond.
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/commun/Essais.h"
#include "tests/ui/commun/ComparaisonImages.h"

namespace essai_ui_comparaison_images {

using namespace kc::essai::ui;

// A frame in the button-shadow grey, a filled blue rectangle and a line of
// text in "Arial" 8, on white.
class TWidgetEchantillon : public QWidget {
 public:
  TWidgetEchantillon() { resize(120, 40); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, width() - 1, height() - 1);
    p.fillRect(4, 4, 24, 32, QColor(0x1F, 0x4E, 0x9C));
    p.setPen(Qt::black);
    p.setFont(QFont("Arial", 8));
    p.drawText(QRect(34, 4, 82, 32), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8("Réglé à 8 pt"));
  }
};

TEST(KitImages, ArialResolvesToLiberationSans) {
  QFontInfo info(QFont("Arial", 8));
  EXPECT_EQ(info.family().toStdString(), "Liberation Sans");
}

TEST(KitImages, SampleWidgetMatchesItsReference) {
  TWidgetEchantillon w;
  EXPECT_TRUE(ResembleReference(w, "kit_echantillon"));
}

// A reference made from the widget's own picture, doctored.
TEST(KitImages, ComparisonOfDoctoredPictures) {
  TWidgetEchantillon w;
  const QImage base = w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(base.size(), QSize(120, 40));
  const TToleranceImage tolerance;  // 8 per channel, one pixel in 10 000

  struct Cas {
    const char* nom;
    std::function<QImage(QImage)> retouche;
    bool conformes;
  };
  auto ecart = [](QRgb c, int d) {
    return qRgba(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255), std::clamp(qBlue(c) + d, 0, 255),
                 qAlpha(c));
  };
  const std::vector<Cas> cas = {
      {"the same picture", [](QImage i) { return i; }, true},
      {"every pixel within the tolerance",
       [&](QImage i) {
         for (int y = 0; y < i.height(); ++y)
           for (int x = 0; x < i.width(); ++x) {
             const QRgb c = i.pixel(x, y);
             i.setPixel(x, y, ecart(c, qRed(c) > 128 ? -tolerance.ToleranceCanal : tolerance.ToleranceCanal));
           }
         return i;
       },
       true},
      {"one pixel just beyond the tolerance",
       [&](QImage i) {
         i.setPixel(60, 20, ecart(i.pixel(60, 20), qRed(i.pixel(60, 20)) > 128 ? -9 : 9));
         return i;
       },
       false},
      {"one pixel of the rectangle turned white",
       [](QImage i) {
         i.setPixel(10, 10, qRgb(255, 255, 255));
         return i;
       },
       false},
      {"one pixel made transparent",
       [](QImage i) {
         i.setPixel(2, 30, qRgba(qRed(i.pixel(2, 30)), qGreen(i.pixel(2, 30)), qBlue(i.pixel(2, 30)), 0));
         return i;
       },
       false},
      {"one column fewer", [](QImage i) { return i.copy(0, 0, i.width() - 1, i.height()); }, false},
  };
  for (const Cas& c : cas) {
    QImage difference;
    const TComparaisonImages r = ComparerImages(c.retouche(base), base, tolerance, &difference);
    EXPECT_EQ(r.Conformes, c.conformes) << c.nom << ": " << r.Raison;
    EXPECT_EQ(r.Raison.empty(), c.conformes) << c.nom;
    EXPECT_FALSE(difference.isNull()) << c.nom;
  }
}

// The share of pixels allowed beyond the tolerance: one in PixelsParEcart,
// counted on the whole picture.
TEST(KitImages, ShareOfPixelsBeyondTheTolerance) {
  QImage reference(200, 100, QImage::Format_ARGB32);  // 20 000 pixels: 2 allowed
  reference.fill(qRgb(240, 240, 240));
  struct Cas {
    int pixels;
    bool conformes;
  } cas[] = {{0, true}, {1, true}, {2, true}, {3, false}, {50, false}};
  for (const Cas& c : cas) {
    QImage actuelle = reference.copy();
    for (int i = 0; i < c.pixels; ++i) actuelle.setPixel(i % 200, i / 200, qRgb(0, 0, 0));
    QImage difference;
    const TComparaisonImages r = ComparerImages(actuelle, reference, {}, &difference);
    EXPECT_EQ(r.Conformes, c.conformes) << c.pixels << " pixels: " << r.Raison;
    EXPECT_EQ(r.PixelsHorsTolerance, c.pixels);
    EXPECT_EQ(r.PixelsPermis, 2);
    // The difference picture marks exactly those pixels in red.
    int rouges = 0;
    for (int y = 0; y < difference.height(); ++y)
      for (int x = 0; x < difference.width(); ++x) rouges += difference.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(rouges, c.pixels);
  }
}

// A picture that differs from its reference leaves the actual and the
// difference pictures in the failures' folder (here the test's own), named
// in the failure.
TEST(KitImages, FailureWritesTheActualAndDifferencePictures) {
  if (const char* regeneration = std::getenv("KC_REFERENCES_IMAGES"); regeneration && std::string(regeneration) == "1")
    GTEST_SKIP() << "references being written";
  TWidgetEchantillon w;
  QImage image = w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 8; y < 12; ++y)
    for (int x = 8; x < 12; ++x) image.setPixel(x, y, qRgb(255, 255, 0));
  const std::filesystem::path dossier = std::filesystem::path(kc::essai::DossierEssais()) / "echecs-images";
  kc::essai::TGardeEnv echecs("KC_IMAGES_ECHECS", dossier.string());
  const ::testing::AssertionResult r = ResembleReference(image, "kit_echantillon");
  ASSERT_FALSE(r);
  const std::string message = r.message();
  for (const char* fichier : {"kit_echantillon.actuelle.png", "kit_echantillon.difference.png"}) {
    const std::filesystem::path chemin = dossier / fichier;
    EXPECT_NE(message.find(chemin.string()), std::string::npos) << message;
    QImage lue;
    ASSERT_TRUE(lue.load(QString::fromStdString(chemin.string()))) << chemin;
    EXPECT_EQ(lue.size(), image.size());
  }
  QImage difference(QString::fromStdString((dossier / "kit_echantillon.difference.png").string()));
  EXPECT_EQ(difference.pixel(9, 9), qRgb(255, 0, 0));
  EXPECT_NE(difference.pixel(60, 30), qRgb(255, 0, 0));
}

}  // namespace essai_ui_comparaison_images
