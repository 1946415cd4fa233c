/*
 * Draws a text label through an off-screen image and measures its text for auto-sizing. Setters
 * store a value, then repaint, resize or both; those that change the text's extent go through
 * AjusterTaille, which does nothing unless auto-size is on. Measuring and drawing share the flags
 * from Drapeaux, so both break lines alike. paintEvent only copies the image that Dessiner builds.
 */
#include "ui/widgets/NvLabel.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

#include "ui/controls/Canevas.h"
#include "ui/controls/TexteDessin.h"

namespace kc::ui {

void TNvMarges::Ecrire(int index, int valeur) {
  FValeurs[index] = valeur;
  if (FOwner) FOwner->update();
}

TNvLabel::TNvLabel(QWidget* parent) : QWidget(parent), FMarges(this) {
  FFont.Name = "Tahoma";
  FFont.Size = 8;
}

TNvLabel::~TNvLabel() = default;

void TNvLabel::SetCaption(const std::string& texte) {
  FCaption = texte;
  AjusterTaille();
  update();
}

void TNvLabel::SetFont(const TFont& police) {
  FFont = police;
  AjusterTaille();
  update();
}

void TNvLabel::SetAlignment(int a) {
  FAlignment = a;
  update();
}

void TNvLabel::SetLayout(TDispositionLabel l) {
  FLayout = l;
  update();
}

void TNvLabel::SetTransparent(bool t) {
  FTransparent = t;
  setAttribute(Qt::WA_TranslucentBackground, t);
  update();
}

void TNvLabel::SetColor(TColor c) {
  FColor = c;
  update();
}

void TNvLabel::SetWordWrap(bool w) {
  FWordWrap = w;
  AjusterTaille();
  update();
}

void TNvLabel::SetAutoSize(bool a) {
  FAutoSize = a;
  AjusterTaille();
}

uint32_t TNvLabel::Drapeaux() const {
  uint32_t d = DT_EXPANDTABS;
  if (FAlignment == taCenter) d |= DT_CENTER;
  if (FAlignment == taRightJustify) d |= DT_RIGHT;
  if (FWordWrap) d |= DT_WORDBREAK;
  return d;
}

QSize TNvLabel::sizeHint() const {
  // The one-pixel image only gives the canvas something to measure on; DT_CALCRECT returns the
  // extent in r and draws nothing.
  QImage mesure(1, 1, QImage::Format_RGB32);
  TCanvas canvas(mesure);
  canvas.Font = FFont;
  TRect r = Rect(0, 0, FWordWrap ? std::max(width(), 1) : 0, 0);
  // An empty caption measures as one line.
  canvas.DrawText(r, FCaption.empty() ? std::string(" ") : FCaption, Drapeaux() | DT_CALCRECT);
  return {r.Right - r.Left, r.Bottom - r.Top};
}

void TNvLabel::AjusterTaille() {
  if (!FAutoSize) return;
  const QSize s = sizeHint();
  // With wrapping the width is an input of the measure, so it is kept and only the height follows
  // the text.
  resize(FWordWrap ? width() : s.width(), s.height());
}

TRect TNvLabel::RectangleTexte() const {
  // A negative margin is clamped to the client area: at width 100, a right margin of -5 still ends
  // the text at 100.
  return Rect(std::max(0, FMarges.Left()), std::max(0, FMarges.Top()), std::min(width(), width() - FMarges.Right()),
              std::min(height(), height() - FMarges.Bottom()));
}

QImage TNvLabel::Dessiner() const {
  QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    TCanvas canvas(image);
    if (!FTransparent) {
      canvas.Brush.Color = FColor;
      canvas.Brush.Style = TBrushStyle::bsSolid;
      canvas.FillRect(Rect(0, 0, width(), height()));
    }
    canvas.Font = FFont;
    canvas.ModeFond = TModeFond::Transparent;
    TRect r = RectangleTexte();
    // Vertical layout: the measured text placed in the narrowed rectangle.
    if (FLayout != TDispositionLabel::tlTop) {
      TRect m = Rect(0, 0, r.Right - r.Left, 0);
      canvas.DrawText(m, FCaption, Drapeaux() | DT_CALCRECT);
      // With a height of 40 and text of 12, 28 is free: centring lowers the top by 14, bottom
      // layout by 28. Text taller than the rectangle gives a negative value and moves the top up.
      const int libre = (r.Bottom - r.Top) - (m.Bottom - m.Top);
      r.Top += FLayout == TDispositionLabel::tlCenter ? libre / 2 : libre;
    }
    canvas.DrawText(r, FCaption, Drapeaux());
  }
  return image;
}

void TNvLabel::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  QPainter peintre(this);
  peintre.drawImage(0, 0, Dessiner());
}

}  // namespace kc::ui
