/*
 * Carries out drawing calls on a QPainter that is either borrowed from the caller or opened here
 * on a device. The public Pen, Brush and Font are plain data: each shape or text call copies what
 * it needs into the painter just before drawing, so changing a field takes effect at the next
 * call. Text and lines share the painter's single pen, which is why no call relies on what the
 * previous one left there. Without a painter, drawing calls do nothing, while the pen position and
 * text measurement still work.
 */
#include "ui/controls/Canevas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <vector>

#include "ui/base/CouleursQt.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/TexteDessin.h"

namespace kc::ui {

namespace {

// Solid is also the result for a value outside the enumeration, since the return follows the
// switch.
Qt::PenStyle StyleCrayonQt(TPenStyle style) {
  switch (style) {
    case TPenStyle::psDash:
      return Qt::DashLine;
    case TPenStyle::psDot:
      return Qt::DotLine;
    case TPenStyle::psClear:
      return Qt::NoPen;
    case TPenStyle::psSolid:
      break;
  }
  return Qt::SolidLine;
}

}  // namespace

TCanvas::TCanvas(QPainter& peintre) : FPeintre(&peintre) {
  // Null when the device is not an image, a widget for instance; GetPixel then answers -1.
  FImage = dynamic_cast<QImage*>(peintre.device());
}

TCanvas::TCanvas(QPaintDevice& support)
    : FPeintrePropre(std::make_unique<QPainter>(&support)), FImage(dynamic_cast<QImage*>(&support)) {
  // Assigned in the body because FPeintre is declared before FPeintrePropre: an initializer would
  // read the owning pointer before it is constructed.
  FPeintre = FPeintrePropre.get();
}

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() {
  // Only the canvas's own painter is ended; a borrowed one stays active for its owner.
  if (FPeintrePropre) FPeintrePropre->end();
}

// Lines and outlines are drawn without anti-aliasing, on whole pixels, as the
// class library draws them; texts keep the font's smoothing.
void TCanvas::AppliquerCrayon() const {
  if (FPeintre == nullptr) return;
  FPeintre->setRenderHint(QPainter::Antialiasing, false);
  if (Pen.Style == TPenStyle::psClear) {
    FPeintre->setPen(Qt::NoPen);
    return;
  }
  QPen crayon(VersQColor(Pen.Color), std::max(Pen.Width, 1), StyleCrayonQt(Pen.Style), Qt::SquareCap, Qt::MiterJoin);
  // A cosmetic pen stays one device pixel wide even if the painter is scaled; wider pens follow
  // the transformation.
  crayon.setCosmetic(Pen.Width <= 1);
  FPeintre->setPen(crayon);
}

void TCanvas::AppliquerPinceau() const {
  if (FPeintre == nullptr) return;
  if (Brush.Style == TBrushStyle::bsClear)
    FPeintre->setBrush(Qt::NoBrush);
  else
    FPeintre->setBrush(VersQColor(Brush.Color));
}

void TCanvas::AppliquerPolice() const {
  if (FPeintre == nullptr) return;
  FPeintre->setFont(VersQFont(Font));
  // Glyphs take the painter's pen colour, so this overwrites the outline pen; shapes must call
  // AppliquerCrayon again after any text.
  FPeintre->setPen(VersQColor(Font.Color));
}

void TCanvas::FillRect(const TRect& rect) {
  if (FPeintre == nullptr || Brush.Style == TBrushStyle::bsClear || rect.Vide()) return;
  FPeintre->fillRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), VersQColor(Brush.Color));
}

// An outlined shape covers (x1, y1) to (x2 - 1, y2 - 1): the pen's one-pixel
// line on the edge pixels, the brush inside.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (FPeintre == nullptr || x2 <= x1 || y2 <= y1) return;
  AppliquerCrayon();
  AppliquerPinceau();
  if (Pen.Style == TPenStyle::psClear) {
    // Without an outline, drawRect would fill only the reduced size used below, losing the last
    // column and row, so the full rectangle is filled directly.
    if (Brush.Style != TBrushStyle::bsClear) FPeintre->fillRect(QRect(x1, y1, x2 - x1, y2 - y1), VersQColor(Brush.Color));
    return;
  }
  // A one-pixel outline covers one pixel more than the QRect's size each way: Rectangle(0, 0, 10,
  // 5) passes 9 by 4 and paints columns 0 to 9 and rows 0 to 4.
  FPeintre->drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (FPeintre == nullptr || x2 <= x1 || y2 <= y1) return;
  AppliquerCrayon();
  AppliquerPinceau();
  FPeintre->drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void TCanvas::Polygon(const TPoint* points, int nombre) {
  if (FPeintre == nullptr || points == nullptr || nombre < 2) return;
  AppliquerCrayon();
  AppliquerPinceau();
  QPolygon polygone(nombre);
  for (int i = 0; i < nombre; ++i) polygone.setPoint(i, points[i].X, points[i].Y);
  FPeintre->drawPolygon(polygone);
}

void TCanvas::MoveTo(int x, int y) { FPosition = {x, y}; }

void TCanvas::LineTo(int x, int y) {
  if (FPeintre != nullptr && Pen.Style != TPenStyle::psClear && !(x == FPosition.X && y == FPosition.Y)) {
    AppliquerCrayon();
    // The last pixel is excluded: the line stops one pixel short along its
    // main direction.
    const int dx = x - FPosition.X;
    const int dy = y - FPosition.Y;
    // Never zero here, as the test above rejects a line with no length; the divisions below depend
    // on it. From (0, 0) to (10, 5), pas is 10 and the line ends at (9, 4.5).
    const int pas = std::max(std::abs(dx), std::abs(dy));
    const QPointF fin(FPosition.X + double(dx) * (pas - 1) / pas, FPosition.Y + double(dy) * (pas - 1) / pas);
    FPeintre->drawLine(QPointF(FPosition.X, FPosition.Y), fin);
  }
  // The position moves even when nothing was drawn, so a chain of LineTo calls keeps its path with
  // a clear pen.
  FPosition = {x, y};
}

void TCanvas::SetPixel(int x, int y, TColor couleur) {
  if (FPeintre == nullptr) return;
  FPeintre->fillRect(QRect(x, y, 1, 1), VersQColor(couleur));
}

TColor TCanvas::GetPixel(int x, int y) const {
  if (FImage == nullptr || FPeintre == nullptr) return -1;
  // Image pixels ignore the painter's origin, so the point is mapped first: after Decaler(10, 0),
  // x = 3 reads column 13.
  const QPoint point = FPeintre->transform().map(QPoint(x, y));
  if (!FImage->rect().contains(point)) return -1;
  return VersTColor(QColor::fromRgb(FImage->pixel(point)));
}

void TCanvas::TextOut(int x, int y, const std::string& texte) {
  if (FPeintre == nullptr || texte.empty()) return;
  // Must come before the metrics are read, since they describe the painter's current font.
  AppliquerPolice();
  const QString qtexte = QString::fromStdString(texte);
  const QFontMetrics metriques = FPeintre->fontMetrics();
  if (ModeFond == TModeFond::Opaque && Brush.Style != TBrushStyle::bsClear)
    FPeintre->fillRect(QRect(x, y, metriques.horizontalAdvance(qtexte), metriques.height()), VersQColor(Brush.Color));
  // Qt places text by its baseline, so the ascent is added: y = 20 with an ascent of 12 gives a
  // baseline at 32.
  FPeintre->drawText(QPoint(x, y + metriques.ascent()), qtexte);
}

int TCanvas::DrawText(TRect& rect, const std::string& texte, uint32_t drapeaux) {
  if (FPeintre == nullptr) return 0;
  AppliquerPolice();
  if ((drapeaux & DT_CALCRECT) == 0 && ModeFond == TModeFond::Opaque && Brush.Style != TBrushStyle::bsClear &&
      !texte.empty()) {
    // The opaque background covers the text's own extent.
    TRect mesure = rect;
    // Measured on a copy because DT_CALCRECT adjusts the rectangle it receives, and the drawing
    // below needs the caller's own.
    DessinerTexteDrapeaux(*FPeintre, mesure, texte, (drapeaux | DT_CALCRECT) & ~DT_NOCLIP);
    FPeintre->fillRect(QRect(rect.Left, rect.Top, std::min(mesure.Width(), rect.Width()), std::min(mesure.Height(), rect.Height())),
                       VersQColor(Brush.Color));
  }
  return DessinerTexteDrapeaux(*FPeintre, rect, texte, drapeaux);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::string& texte) {
  if (FPeintre == nullptr) return;
  FPeintre->save();
  FPeintre->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), Qt::IntersectClip);
  if (ModeFond == TModeFond::Opaque && Brush.Style != TBrushStyle::bsClear)
    FPeintre->fillRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), VersQColor(Brush.Color));
  const TModeFond mode = ModeFond;
  // The background has just been filled over the whole rectangle; transparent mode keeps TextOut
  // from filling again behind the text. The caller's mode is put back afterwards.
  ModeFond = TModeFond::Transparent;
  TextOut(x, y, texte);
  ModeFond = mode;
  FPeintre->restore();
}

void TCanvas::Draw(int x, int y, const TGraphic& image) {
  if (FPeintre == nullptr || image.Empty()) return;
  FPeintre->drawImage(QPoint(x, y), image.PourDessin());
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& image) {
  if (FPeintre == nullptr || image.Empty() || rect.Vide()) return;
  FPeintre->drawImage(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), image.PourDessin());
}

TSize TCanvas::TextExtent(const std::string& texte) const {
  if (texte.empty()) return {};
  if (FPeintre == nullptr) return EtendueTexte(Font, texte);
  // Built from Font and the device rather than taken from the painter, so measuring leaves the
  // painter's state alone and doesn't depend on the last text drawn.
  const QFontMetrics metriques(VersQFont(Font), FPeintre->device());
  return {metriques.horizontalAdvance(QString::fromStdString(texte)), metriques.height()};
}

int TCanvas::TextWidth(const std::string& texte) const { return TextExtent(texte).cx; }
int TCanvas::TextHeight(const std::string& texte) const { return TextExtent(texte).cy; }

// Saves the painter's state only: Pen, Brush, Font, ModeFond and the MoveTo position are not
// restored by Restaurer. Each call needs its matching Restaurer.
void TCanvas::Sauver() {
  if (FPeintre != nullptr) FPeintre->save();
}

void TCanvas::Restaurer() {
  if (FPeintre != nullptr) FPeintre->restore();
}

void TCanvas::Decaler(int dx, int dy) {
  if (FPeintre != nullptr) FPeintre->translate(dx, dy);
}

void TCanvas::Decouper(const TRect& rect) {
  // Intersection can only shrink the clip; a wider area comes back only through Restaurer, so call
  // Sauver first.
  if (FPeintre != nullptr) FPeintre->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), Qt::IntersectClip);
}

}  // namespace kc::ui
