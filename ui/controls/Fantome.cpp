/*
 * Sizes, shapes, paints and places a small text window that follows the mouse. Placement picks a
 * screen, works out the corner and sets a width from the caption. Painting goes through an
 * off-screen image and, when StyleInfo or AvecQueue is set, may itself resize the window to the
 * measured text, so a paint can ask for another one. In bubble mode a resize marks the region as
 * outdated and the next paint applies it as the window mask. The public flags and the font are
 * read afresh at each step, so they must be set before placing and showing.
 */
#include "ui/controls/Fantome.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>

#include "ui/controls/RegionsFenetre.h"
#include "ui/controls/TexteCellule.h"
#include "ui/controls/TexteDessin.h"

namespace kc::ui {

namespace fantome {

constexpr int kMarge = 3;
constexpr int kDiametre = 16;
constexpr TColor kJaune = 0x00FFFF;  // RGB FFFF00
constexpr TColor kRouge = 0x0000FF;  // RGB FF0000

// QRect's right() and bottom() are the last pixels inside, while TRect's edges are one past them:
// a screen 1920 wide at 0 has right() 1919 and gives Right 1920.
TRect VersTRect(const QRect& r) { return Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }

// A canvas on a one-pixel image, in the ghost's font, for measures.
struct TCanevasMesure {
  // Must stay declared before Canevas, which is constructed from it: members are initialised in
  // declaration order.
  QImage Image{1, 1, QImage::Format_ARGB32_Premultiplied};
  TCanvas Canevas{Image};
  explicit TCanevasMesure(const TFont& police) { Canevas.Font = police; }
};

}  // namespace fantome

TFantome::TFantome() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  // Showing the ghost must not take the activation from the window the user is working in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  resize(132, 23);
}

TFantome::~TFantome() = default;

QRegion TFantome::RegionBulle(int largeur, int hauteur, bool avecQueue, bool queueADroite) {
  const int w = largeur;
  const int h = hauteur;
  const int d = (w < fantome::kDiametre || h < fantome::kDiametre) ? std::min(w, h) : fantome::kDiametre;
  if (!avecQueue) return RegionArrondie(0, 0, w + 1, h + 1, d);
  // The body leaves a strip at the bottom and on the tail's side, and the triangle overlaps it so
  // that the union has no gap. For 132 x 23 with the tail on the right, the body is given the
  // corner (128, 19) and the triangle (127, 10), (132, 23), (119, 18).
  if (queueADroite)
    return RegionArrondie(0, 0, w - 4, h - 4, d) + RegionTriangle({w - 5, h - 13}, {w, h}, {w - 13, h - 5});
  return RegionArrondie(5, 0, w + 1, h - 4, d) + RegionTriangle({5, h - 13}, {0, h}, {13, h - 5});
}

// The text is wrapped at the window's current width, so the result can change after a resize; the
// painting methods measure again after AjusterTaille for that reason.
TRect TFantome::MesurerTexte() const {
  fantome::TCanevasMesure mesure(Font);
  TRect r = Rect(0, 0, width(), 0);
  mesure.Canevas.DrawText(r, Caption, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  return r;
}

TSize TFantome::TailleVoulue() const {
  if (!StyleInfo && !AvecQueue) return {width(), height()};
  const TRect r = MesurerTexte();
  // The margins match the offsets used when painting. A text measured at 100 x 16 asks for 127 x
  // 25 in a bubble with a tail, and for 106 x 20 in a plain window.
  if (Bulle) return {r.Right + 27, r.Bottom + 4 + (AvecQueue ? 5 : 0)};
  return {r.Right + 6, r.Bottom + 4};
}

bool TFantome::AjusterTaille() {
  const TSize voulue = TailleVoulue();
  if (voulue.cx == width() && voulue.cy == height()) return false;
  QRect g = geometry();
  const QRect ancienne = g;
  g.setSize(QSize(voulue.cx, voulue.cy));
  // setSize keeps the top-left corner, so the edge that must not move is put back afterwards:
  // growing from 100 to 127 with the tail on the right shifts the left edge by 27.
  if (Bulle && QueueADroite) g.moveRight(ancienne.right());
  if (Bulle && CroissanceVersHaut) g.moveBottom(ancienne.bottom());
  setGeometry(g);
  return true;
}

void TFantome::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  // The mask fits one size only; PeindreBulle makes it again.
  if (Bulle) RegionPerimee = true;
}

void TFantome::paintEvent(QPaintEvent*) {
  // Sized before Peindre, which may resize the window; the comparison below relies on it.
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  {
    TCanvas canvas(image);
    Peindre(canvas);
  }
  // The picture was made for another size: the next paint makes it again.
  if (image.size() != size()) {
    update();
    return;
  }
  QPainter ecran(this);
  ecran.drawImage(0, 0, image);
}

void TFantome::Peindre(TCanvas& canvas) {
  canvas.Brush.Color = Color;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.FillRect(Rect(0, 0, width(), height()));
  canvas.Font = Font;
  canvas.ModeFond = TModeFond::Transparent;
  if (Bulle)
    PeindreBulle(canvas);
  else
    PeindreSimple(canvas);
}

void TFantome::PeindreUneLigne(TCanvas& canvas) {
  const TRect client = Rect(0, 0, width(), height());
  EcrireTexteTransparent(canvas, client, Caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (!PlaceAuPoint) {
    // A clear brush, otherwise the rectangle would fill over the text just written.
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Pen.Color = Font.Color;
    canvas.Rectangle(client.Left, client.Top, client.Right, client.Bottom);
    canvas.Brush.Style = TBrushStyle::bsSolid;
  }
}

void TFantome::PeindreBulle(TCanvas& canvas) {
  if (StyleInfo || AvecQueue) {
    AjusterTaille();
    TRect r = MesurerTexte();
    // With the tail on the left the body starts at x = 5, hence 5 more than on the right. Of the
    // 27 pixels added by TailleVoulue, 16 are thus on the tail's side and 11 on the other.
    const int dx = QueueADroite ? 11 : 16;
    r = Rect(r.Left + dx, r.Top + 1, r.Right + dx + 6, r.Bottom + 1 + 4);
    canvas.DrawText(r, Caption, DT_WORDBREAK | DT_VCENTER | DT_NOPREFIX);
  } else {
    PeindreUneLigne(canvas);
  }
  // Computed at each paint, since the outline is drawn from it even when the mask is still good.
  const QRegion region = RegionBulle(width(), height(), AvecQueue, QueueADroite);
  if (RegionPerimee) {
    setMask(region);
    RegionPerimee = false;
  }
  EncadrerRegion(canvas, region, width(), height(), clBlack);
}

void TFantome::PeindreSimple(TCanvas& canvas) {
  if (!StyleInfo && !AvecQueue) {
    PeindreUneLigne(canvas);
    return;
  }
  AjusterTaille();
  const TRect mesure = MesurerTexte();
  TRect r = Rect(3, 1, 3 + mesure.Right, 1 + mesure.Bottom + 2);
  canvas.DrawText(r, Caption, DT_WORDBREAK | DT_VCENTER | DT_NOPREFIX);
  const int w = width();
  const int h = height();
  if (StyleInfo) {
    // A raised look: left and top edges white, right and bottom in the text's colour.
    canvas.Pen.Color = clWhite;
    canvas.MoveTo(0, h - 1);
    canvas.LineTo(0, 0);
    canvas.LineTo(w - 1, 0);
    canvas.Pen.Color = Font.Color;
    canvas.LineTo(w - 1, h - 1);
    // Ends at -1, beyond the window, so that column 0 of the bottom row is covered even if a
    // line's end point is not drawn.
    canvas.LineTo(-1, h - 1);
  } else {
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Pen.Color = Font.Color;
    canvas.Rectangle(0, 0, w, h);
    canvas.Brush.Style = TBrushStyle::bsSolid;
  }
}

int LargeurMaxLignes(const TCanvas* canvas, const std::string& texte) {
  if (canvas == nullptr) return 0;
  int largeur = 0;
  size_t debut = 0;
  while (true) {
    const size_t fin = texte.find("\r\n", debut);
    // For "ab\r\ncde" the pieces are substr(0, 2) then substr(4) to the end; an empty text is
    // measured once, as one empty line.
    largeur = std::max(largeur, canvas->TextWidth(texte.substr(debut, fin == std::string::npos ? fin : fin - debut)));
    if (fin == std::string::npos) break;
    debut = fin + 2;
  }
  return largeur;
}

void PlacerFantomeDans(TFantome& fantome, TPoint p, bool garderDedans, const TRect& moniteur,
                       const TRect& zoneTravail) {
  constexpr int m = fantome::kMarge;
  const int h = fantome.height();
  // Integer arithmetic: a height of 23 gives 17.
  const int q = h * 3 / 4;
  const fantome::TCanevasMesure mesure(fantome.Font);
  int gauche = 0;
  int haut = 0;
  // The top, the same rule for the monitor and the work area; dessous is the
  // point's top when placed at it.
  const auto Haut = [&](const TRect& cadre, int dessous) {
    // With a frame ending at 1080 and a height of 23, a lifted ghost asked at Y = 500 goes to 483,
    // and at 1060, where 1060 + 23 + 3 passes the bottom, to 1080 - 23 - 17 = 1040.
    if (fantome.PlaceAuPoint) {
      if (p.Y < cadre.Top) return cadre.Top + m;
      if (p.Y + h + m > cadre.Bottom) return cadre.Bottom - h - m;
      return dessous;
    }
    if (p.Y < cadre.Top) return cadre.Top + q;
    if (p.Y + h + m > cadre.Bottom) return cadre.Bottom - h - q;
    return p.Y - q;
  };
  if (fantome.Bulle) {
    // Haut captures p by reference, so it sees this shift; it has to come before the call.
    if (fantome.AvecQueue) p.Y += 5;
    const int w = fantome.width();
    if (p.X < moniteur.Left)
      gauche = moniteur.Left + m;
    else if (p.X + w + m <= moniteur.Right || garderDedans)
      gauche = p.X;
    else
      gauche = moniteur.Right - w - m;
    haut = Haut(moniteur, p.Y);
    const int largeur = LargeurMaxLignes(&mesure.Canevas, fantome.Caption) + 26;
    if (garderDedans) {
      // Judged with the new width, not the current one. On a monitor ending at 1920, a 126-pixel
      // bubble at X = 1900 would reach 2026, beyond 1917: it moves to 1774 and its right edge,
      // with the tail, falls on the point. Without garderDedans the tail's side is left as it was.
      fantome.QueueADroite = gauche + largeur > moniteur.Right - m;
      if (fantome.QueueADroite) gauche -= largeur;
      gauche = std::max(gauche, moniteur.Left + m);
      haut = std::max(haut, moniteur.Top + m);
      if (haut + h > moniteur.Bottom - m) haut = moniteur.Bottom - m - h;
    }
    fantome.setGeometry(gauche, haut, largeur, h);
    return;
  }
  const int w = fantome.width();
  if (p.X < zoneTravail.Left)
    gauche = zoneTravail.Left + m;
  else if (p.X + w + m > zoneTravail.Right)
    gauche = zoneTravail.Right - w - m;
  else
    gauche = p.X + m;
  haut = Haut(zoneTravail, p.Y + m);
  const int largeur = mesure.Canevas.TextWidth(fantome.Caption) + 10;
  if (garderDedans) {
    // The right and bottom limits are applied last, so they win when the ghost is larger than the
    // work area.
    gauche = std::min(std::max(gauche, zoneTravail.Left + m), zoneTravail.Right - m - largeur);
    haut = std::min(std::max(haut, zoneTravail.Top + m), zoneTravail.Bottom - m - h);
  }
  fantome.setGeometry(gauche, haut, largeur, h);
}

void PlacerFantome(TFantome& fantome, TPoint p, bool garderDedans) {
  // The shift serves only to choose the screen; p is passed on unshifted because PlacerFantomeDans
  // adds its own 5.
  const QPoint point(p.X, p.Y + (fantome.Bulle && fantome.AvecQueue ? 5 : 0));
  QScreen* ecran = QGuiApplication::screenAt(point);
  if (ecran == nullptr) ecran = QGuiApplication::primaryScreen();
  if (ecran == nullptr) return;
  PlacerFantomeDans(fantome, p, garderDedans, fantome::VersTRect(ecran->geometry()),
                    fantome::VersTRect(ecran->availableGeometry()));
}

void ColorerFantomeSelonPosition(TFantome& fantome, TPoint p, TPoint second, int largeur, int hauteur) {
  PlacerFantome(fantome, p, false);
  // The far edges are excluded: with largeur 100, X = 99 is inside and 100 is outside.
  const bool dedans = second.X >= 0 && second.Y >= 0 && second.X < largeur && second.Y < hauteur;
  fantome.Color = dedans ? fantome::kJaune : fantome::kRouge;
  fantome.Font.Color = dedans ? clBlack : clWhite;
  fantome.update();
}

void LibererFantome(std::unique_ptr<TFantome>& fantome) {
  if (!fantome) return;
  fantome->hide();
  // Destroyed at once, not later through the event loop, so this must not be called from one of
  // the ghost's own event handlers.
  fantome.reset();
}

}  // namespace kc::ui
