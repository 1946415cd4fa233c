/*
 * Carries a panel's background in its palette, so followers pick it up by Qt's inheritance, and
 * paints through an off-screen image at the screen's pixel ratio. A setter that changes something
 * ends in update(); the following paintEvent opens the canvas, runs Paint then ApresPaint on it,
 * and copies the finished image to the widget.
 */
#include "ui/controls/PanneauBase.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include "ui/base/CouleursQt.h"
#include "ui/controls/TexteDessin.h"

namespace kc::ui {

TPanneauBase::TPanneauBase(QWidget* parent) : QWidget(parent) {}

TPanneauBase::~TPanneauBase() = default;

TColor TCouleurFond::Couleur(const QWidget& widget) { return VersTColor(widget.palette().color(QPalette::Window)); }

void TCouleurFond::SetCouleur(QWidget& widget, TColor couleur) {
  FParentColor = false;
  // A palette with only the window role of its own: every other role inherited.
  QPalette propre;
  propre.setColor(QPalette::Window, VersQColor(couleur));
  widget.setPalette(propre);
  widget.update();
}

void TCouleurFond::SetParentColor(QWidget& widget, bool suivre) {
  if (suivre == FParentColor) return;
  FParentColor = suivre;
  // A default palette sets no role of its own, so Qt resolves the window colour from the parent
  // again.
  if (suivre) widget.setPalette(QPalette());
  widget.update();
}

TColor TPanneauBase::Color() const { return TCouleurFond::Couleur(*this); }

void TPanneauBase::SetColor(TColor couleur) { FCouleur.SetCouleur(*this, couleur); }

void TPanneauBase::SetParentColor(bool suivre) { FCouleur.SetParentColor(*this, suivre); }

void TPanneauBase::SetCaption(const std::string& texte) {
  if (texte == FCaption) return;
  FCaption = texte;
  update();
}

void TPanneauBase::SetFont(const TFont& police) {
  if (police == FFont) return;
  FFont = police;
  // FFont already holds the new font here, so an override can measure with it; an equal font has
  // returned above.
  FontChanged();
  update();
}

TRect TPanneauBase::ClientRect() const { return Rect(0, 0, width(), height()); }

void TPanneauBase::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  const qreal ratio = devicePixelRatioF();
  QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    // Canvas() is valid during the two calls below; the block then destroys the canvas before the
    // image is read.
    TCanvas canvas(image);
    FCanvas = &canvas;
    Paint(canvas);
    ApresPaint(canvas);
    FCanvas = nullptr;
  }
  QPainter ecran(this);
  ecran.drawImage(0, 0, image);
}

void TPanneauBase::Paint(TCanvas& canvas) {
  canvas.Brush.Color = Color();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.FillRect(ClientRect());
  if (FCaption.empty()) return;
  canvas.Font = FFont;
  canvas.ModeFond = TModeFond::Transparent;
  TRect zone = ClientRect();
  canvas.DrawText(zone, FCaption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace kc::ui
