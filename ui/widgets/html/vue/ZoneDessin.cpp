/*
 * Draws a widget's content into an off-screen pixmap and copies it to the screen at each paint, or
 * draws straight on the screen when buffering is off. Changes of colour, font or visibility clear
 * FBufferValid, and the next paint then calls DrawContent, which fills the background, fits the
 * pixmap to the widget and, in the derived zone, runs OnCustomDraw. Both modes share that drawing
 * code through SurCanvas, so FCanvasEcran must be set around a DrawContent made without the
 * pixmap.
 */
#include "ui/widgets/html/vue/ZoneDessin.h"

#include <QPainter>
#include <QPaintEvent>

#include "ui/base/CouleursQt.h"

namespace kc::ui {

TNvCustomDrawingZone::TNvCustomDrawingZone(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the widget before a paint, so each paint has to cover the whole area
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(65, 17);
}

TNvCustomDrawingZone::~TNvCustomDrawingZone() = default;

void TNvCustomDrawingZone::SetDoubleBuffered(bool valeur) { FDoubleBuffered = valeur; }

void TNvDrawingZone::SetDoubleBuffered(bool valeur) {
  TNvCustomDrawingZone::SetDoubleBuffered(valeur);
  Repaint();
}

void TNvCustomDrawingZone::SetColor(TColor couleur) {
  if (couleur == FColor) return;
  FBufferValid = false;
  FColor = couleur;
  update();
}

void TNvCustomDrawingZone::SetFont(const TFont& police) {
  if (police == FFont) return;
  FBufferValid = false;
  FFont = police;
  update();
}

void TNvCustomDrawingZone::Repaint() {
  // Without the pixmap, DrawContent has no canvas outside a paint, so the drawing is left to
  // paintEvent.
  if (FDoubleBuffered) DrawContent();
  repaint();
}

void TNvCustomDrawingZone::RedrawFromBuffer() {
  FSurEcran = nullptr;
  // Unbuffered, a repaint would draw the whole content again, so none is asked for.
  if (FDoubleBuffered) repaint();
}

void TNvCustomDrawingZone::DrawOnScreen(std::function<void(TCanvas&)> dessin) {
  FSurEcran = std::move(dessin);
  repaint();
}

void TNvCustomDrawingZone::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  if (!FDoubleBuffered) {
    TCanvas canvas(peintre);
    FCanvasEcran = &canvas;
    DrawContent();
    FCanvasEcran = nullptr;
    return;
  }
  if (!FBufferValid) DrawContent();
  peintre.drawPixmap(0, 0, FBuffer);
  if (FSurEcran) {
    TCanvas canvas(peintre);
    FSurEcran(canvas);
  }
}

void TNvCustomDrawingZone::DrawContent() {
  FBufferValid = true;
  FSurEcran = nullptr;
  // This fills the pixmap at its old size, and does nothing while it is null; SizeBuffer comes
  // after and colours what it adds.
  SurCanvas([this](TCanvas& canvas) { PaintBackground(canvas); });
  SizeBuffer(width(), height());
}

void TNvCustomDrawingZone::PaintBackground(TCanvas& canvas) {
  canvas.Font = FFont;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = FColor;
  canvas.FillRect({0, 0, width(), height()});
}

void TNvCustomDrawingZone::SizeBuffer(int largeur, int hauteur) {
  if (!FDoubleBuffered) {
    if (largeur != width() || hauteur != height()) resize(largeur, hauteur);
    return;
  }
  const int ancienneLargeur = FBuffer.isNull() ? 0 : FBuffer.width();
  const int ancienneHauteur = FBuffer.isNull() ? 0 : FBuffer.height();
  if (ancienneLargeur >= largeur && ancienneHauteur >= hauteur) {
    if (ancienneLargeur != largeur || ancienneHauteur != hauteur) FBuffer = FBuffer.copy(0, 0, largeur, hauteur);
    return;
  }
  if (largeur <= 0 || hauteur <= 0) {
    FBuffer = QPixmap();
    return;
  }
  // Grown: what the picture holds stays; the new strips take the colour.
  QPixmap agrandi(largeur, hauteur);
  QPainter peintre(&agrandi);
  if (!FBuffer.isNull()) peintre.drawPixmap(0, 0, FBuffer);
  const QColor couleur = VersQColor(FColor);
  // Going from 65x17 to 100x17, the first strip is 35 wide at x = 65 and the second has no height.
  peintre.fillRect(ancienneLargeur, 0, largeur - ancienneLargeur, hauteur, couleur);
  peintre.fillRect(0, ancienneHauteur, largeur, hauteur - ancienneHauteur, couleur);
  peintre.end();
  FBuffer = agrandi;
}

void TNvCustomDrawingZone::resizeEvent(QResizeEvent*) {
  if (FBuffer.size() == size()) return;
  if (isVisible())
    Repaint();
  else
    FBufferValid = false;
}

void TNvCustomDrawingZone::showEvent(QShowEvent*) { FBufferValid = false; }

void TNvCustomDrawingZone::hideEvent(QHideEvent*) { FBufferValid = false; }

QPixmap TNvCustomDrawingZone::GetDragImages() {
  FDrawContext |= dcDrag;
  if (!FDoubleBuffered) {
    // No picture of its own: the content is drawn into one for the drag.
    QPixmap image(size());
    {
      TCanvas canvas(image);
      FCanvasEcran = &canvas;
      DrawContent();
      FCanvasEcran = nullptr;
    }
    FDrawContext &= static_cast<TDrawContexts>(~dcDrag);
    return image;
  }
  DrawContent();
  QPixmap image = FBuffer.copy();
  FDrawContext &= static_cast<TDrawContexts>(~dcDrag);
  // The pixmap now holds the drag look, so it is drawn once more with dcDrag cleared; the image
  // returned is a separate copy.
  DrawContent();
  return image;
}

void TNvDrawingZone::DrawContent() {
  TNvCustomDrawingZone::DrawContent();
  // The base call has already fitted the pixmap to the widget, so this fill and the event cover
  // its new size.
  SurCanvas([this](TCanvas& canvas) {
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = Color();
    canvas.Font = Font();
    canvas.FillRect({0, 0, width(), height()});
    if (OnCustomDraw) OnCustomDraw(this, canvas, DrawContext());
  });
}

}  // namespace kc::ui
