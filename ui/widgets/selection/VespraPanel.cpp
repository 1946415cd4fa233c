/*
 * Draws a bevelled, captioned panel into an off-screen image, which the paint event then copies to
 * the widget. One rectangle is handed by reference from layer to layer and shrinks with each ring
 * drawn, so the order of the drawing calls is the layout. The setters store a value and ask for a
 * repaint; those that change the frame's thickness also reset the contents margins.
 */
#include "ui/widgets/selection/VespraPanel.h"

#include <QEvent>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include "ui/controls/TexteDessin.h"

namespace kc::ui {

namespace {

// A 3D frame of one pixel: top and left in haut, bottom and right in bas;
// the rectangle shrinks by one pixel.
void CadreVespra(TCanvas& canvas, TRect& r, TColor haut, TColor bas) {
  // The haut strips stop one pixel short, so the top-right and bottom-left corners belong to bas.
  // On 0,0,10,10 the top strip covers x 0 to 8 and the right strip x 9.
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = haut;
  canvas.FillRect(Rect(r.Left, r.Top, r.Right - 1, r.Top + 1));
  canvas.FillRect(Rect(r.Left, r.Top, r.Left + 1, r.Bottom - 1));
  canvas.Brush.Color = bas;
  canvas.FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
  canvas.FillRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
  r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
}

void BiseauVespra(TCanvas& canvas, TRect& r, TBevelCut coupe, int largeur, TColor clair, TColor ombre) {
  if (coupe == TBevelCut::bvNone) return;
  const bool creux = coupe == TBevelCut::bvLowered;
  // Every cut but lowered (space too) takes the raised colours.
  for (int i = 0; i < largeur; ++i) CadreVespra(canvas, r, creux ? ombre : clair, creux ? clair : ombre);
}

}  // namespace

TVespraCustomPanel::TVespraCustomPanel(QWidget* parent) : QWidget(parent) {
  Font.Name = "Tahoma";
  Font.Size = 8;
  resize(185, 41);
}

TVespraCustomPanel::~TVespraCustomPanel() = default;

// Must stay equal to the rings Dessiner draws before its fill: a border of 3, a bevel width of 2
// and both bevels present give 3 + 2 + 2 = 7.
int TVespraCustomPanel::Retrait() const {
  int r = FBorderWidth;
  if (FBevelOuter != TBevelCut::bvNone) r += FBevelWidth;
  if (FBevelInner != TBevelCut::bvNone) r += FBevelWidth;
  return r;
}

void TVespraCustomPanel::Realigner() {
  const int r = Retrait();
  setContentsMargins(r, r, r, r);
  update();
}

void TVespraCustomPanel::SetBevelInner(TBevelCut b) {
  FBevelInner = b;
  Realigner();
}

void TVespraCustomPanel::SetBevelOuter(TBevelCut b) {
  FBevelOuter = b;
  Realigner();
}

void TVespraCustomPanel::SetBevelWidth(int w) {
  FBevelWidth = std::max(1, w);
  Realigner();
}

void TVespraCustomPanel::SetBorderWidth(int w) {
  FBorderWidth = std::max(0, w);
  Realigner();
}

void TVespraCustomPanel::SetColor(TColor c) {
  FColor = c;
  update();
}

void TVespraCustomPanel::SetCaption(const std::string& c) {
  FCaption = c;
  update();
}

void TVespraCustomPanel::SetAlignment(int a) {
  FAlignment = a;
  update();
}

QImage TVespraCustomPanel::Dessiner() const {
  // A QImage of zero size is null and cannot be painted on, hence at least one pixel each way; r
  // keeps the real size.
  QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
  TCanvas canvas(image);
  TRect r = Rect(0, 0, width(), height());
  BiseauVespra(canvas, r, FBevelOuter, FBevelWidth, BevelOuterLightColor, BevelOuterShadowColor);
  // The border: a frame of BorderWidth in Color.
  canvas.Brush.Color = FColor;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  for (int i = 0; i < FBorderWidth; ++i) CadreVespra(canvas, r, FColor, FColor);
  BiseauVespra(canvas, r, FBevelInner, FBevelWidth, BevelInnerLightColor, BevelInnerShadowColor);
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = !isEnabled() && DisabledColor != clNoneVespra ? DisabledColor : FColor;
  canvas.FillRect(r);
  if (!FCaption.empty()) {
    // The cut to 255 bytes comes before the doubling, so the doubled text may be longer: "a & b"
    // becomes "a && b".
    std::string texte = FCaption.substr(0, 255);
    if (DoublerEsperluettes) {
      std::string double_;
      for (char c : texte) {
        double_ += c;
        if (c == '&') double_ += '&';
      }
      texte = double_;
    }
    canvas.Font = Font;
    canvas.ModeFond = TModeFond::Transparent;
    // One text line ("W") centred vertically.
    const int h = canvas.TextHeight("W");
    // With r from 1 to 40 and a text height of 13, the line runs from (41 - 13) / 2 = 14 to 27.
    TRect ligne = Rect(r.Left, (r.Top + r.Bottom - h) / 2, r.Right, (r.Top + r.Bottom - h) / 2 + h);
    uint32_t d = DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER;
    if (FAlignment == taCenter) d |= DT_CENTER;
    if (FAlignment == taRightJustify) d |= DT_RIGHT;
    canvas.DrawText(ligne, texte, d);
  }
  return image;
}

void TVespraCustomPanel::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  QPainter peintre(this);
  peintre.drawImage(0, 0, Dessiner());
}

void TVespraCustomPanel::resizeEvent(QResizeEvent* evenement) {
  // Qt sends this event once the geometry has changed, so OnPreResize already reads the new size;
  // it comes first only relative to the base class's handling.
  if (OnPreResize) OnPreResize(this);
  QWidget::resizeEvent(evenement);
  if (OnPostResize) OnPostResize(this);
}

void TVespraCustomPanel::changeEvent(QEvent* evenement) {
  // Children follow the panel's enabled state (Qt does it); repaint.
  if (evenement->type() == QEvent::EnabledChange) update();
  QWidget::changeEvent(evenement);
}

}  // namespace kc::ui
