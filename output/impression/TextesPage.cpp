/*
 * Plays a recorded page through a QPainter onto a device that has no surface, so that only its
 * text runs come out, in drawing order. The device reports its dimensions to the painter and hands
 * it an engine whose drawing calls are empty except the one for text. That engine appends to a
 * vector owned by the reading function, which must therefore outlive device and engine.
 */
#include "output/impression/TextesPage.h"

#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QPainter>
#include <QPicture>

#include <cmath>

namespace kc {

namespace textes_page {

// A paint engine that keeps the text items with their position on the
// device (the painter's transformation applied) and draws nothing.
class TMoteurTextes : public QPaintEngine {
 public:
  // Claiming AllFeatures makes the painter pass untransformed coordinates along with its state
  // instead of emulating transformations, so the engine has to map positions itself.
  explicit TMoteurTextes(std::vector<TTexteLuImp>& textes) : QPaintEngine(QPaintEngine::AllFeatures), FTextes(textes) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& etat) override {
    // The transformation is sent only when it changed; the last one stays valid for the texts that
    // follow.
    if (etat.state() & QPaintEngine::DirtyTransform) FTransformation = etat.transform();
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawRects(const QRectF*, int) override {}
  void drawRects(const QRect*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawEllipse(const QRect&) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawPoints(const QPoint*, int) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    // With a translation of (100, 50), a text at (10.4, 20.6) maps to (110.4, 70.6) and is kept as
    // (110, 71).
    const QPointF d = FTransformation.map(p);
    FTextes.push_back({item.text().toStdString(), static_cast<int32_t>(std::lround(d.x())),
                       static_cast<int32_t>(std::lround(d.y()))});
  }
  Type type() const override { return QPaintEngine::User; }

 private:
  std::vector<TTexteLuImp>& FTextes;
  QTransform FTransformation;
};

// A device of the page's extent at 96 dots per inch, painted by that engine.
class TPeripheriqueTextes : public QPaintDevice {
 public:
  TPeripheriqueTextes(std::vector<TTexteLuImp>& textes, const QRect& etendue) : FMoteur(textes), FEtendue(etendue) {}
  ~TPeripheriqueTextes() override = default;
  QPaintEngine* paintEngine() const override { return &FMoteur; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      // Measured from the device origin, not from the rectangle's left edge: left 10 and width 200
      // give right 209, hence 210. A null rectangle gives 0, raised to 1.
      case PdmWidth: return std::max(1, FEtendue.right() + 1);
      case PdmHeight: return std::max(1, FEtendue.bottom() + 1);
      // 25.4 mm per 96 dots in integers: 960 pixels give 254 mm.
      case PdmWidthMM: return std::max(1, (FEtendue.right() + 1) * 254 / 960);
      case PdmHeightMM: return std::max(1, (FEtendue.bottom() + 1) * 254 / 960);
      case PdmNumColors: return 0x1000000;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  // Mutable because paintEngine is const yet must return a modifiable engine.
  mutable TMoteurTextes FMoteur;
  QRect FEtendue;
};

}  // namespace textes_page

std::vector<TTexteLuImp> LireTextesPage(const QPicture& page) {
  std::vector<TTexteLuImp> textes;
  textes_page::TPeripheriqueTextes peripherique(textes, page.boundingRect());
  QPainter p(&peripherique);
  p.drawPicture(0, 0, page);
  p.end();
  return textes;
}

}  // namespace kc
