/*
 * Draws text, frames and pictures on a QPainter with font heights handled in pixels, so that
 * measuring and drawing agree on one device. The fitting methods first shrink the painter's font
 * to the rectangle, then pass to EcrireTexte, which cuts, aligns and paints. The painter is the
 * state they all share: methods that change its font restore it through a guard object, and pens,
 * background mode and transforms are put back by hand or with save and restore. The debug tracing
 * reuses the same text and frame drawing.
 */
#include "output/impression/DessinImp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtCore/QRect>
#include <QtCore/QString>

#include "output/impression/ConvertisseurUnitesImp.h"

namespace kc {

namespace dessin_imp {

QString EnQString(std::string_view texte) { return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size())); }

// QRect::right() gives x + width - 1 for historical reasons; this gives the true edge. For x = 10
// and width 20 it returns 30, not 29. Alignment and frames depend on this.
int Droite(const QRect& r) { return r.x() + r.width(); }
int Bas(const QRect& r) { return r.y() + r.height(); }

// The painter font's height in pixels of its device.
int HauteurPixels(const QPainter& canevas) {
  const QFont& police = canevas.font();
  // Qt reports -1 here for a font sized in points, and such a font is converted below: 12 points
  // at 96 dpi give 12 * 96 / 72 = 16 pixels.
  if (police.pixelSize() > 0) return police.pixelSize();
  const QPaintDevice* device = canevas.device();
  const int dpi = device ? device->logicalDpiY() : 96;
  return std::max(1, TConvertisseurUnitesImp::Arrondir(police.pointSizeF() * dpi / 72.0L));
}

void FixerHauteur(QPainter& canevas, int hauteur) {
  QFont police = canevas.font();
  // Qt rejects a pixel size of zero or less, so the height is held at 1 or more.
  police.setPixelSize(std::max(1, hauteur));
  canevas.setFont(police);
}

int Largeur(const QPainter& canevas, const QString& texte) { return canevas.fontMetrics().horizontalAdvance(texte); }

// The last character removed (a surrogate pair as one).
void RetirerDernierCaractere(QString& texte) {
  // Expects a text that is not empty. Cutting only half of a surrogate pair would leave an invalid
  // character at the end.
  qsizetype n = texte.size() - 1;
  if (n > 0 && texte.at(n).isLowSurrogate() && texte.at(n - 1).isHighSurrogate()) --n;
  texte.truncate(n);
}

QColor EnQColor(TColor couleur) {
  const TColor rgb = ColorToRGB(couleur);
  // The low byte is red, the reverse of the usual RRGGBB order: an rgb value of 0x0000FF is pure
  // red.
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Puts the painter's font back on destruction.
class TPoliceCanevasSauvegardee {
 public:
  // Copies the font but only refers to the painter, so the painter must outlive this object.
  explicit TPoliceCanevasSauvegardee(QPainter& canevas) : FCanevas(canevas), FPolice(canevas.font()) {}
  ~TPoliceCanevasSauvegardee() { FCanevas.setFont(FPolice); }
  // Copying is forbidden because each copy would restore the font in turn, the later one undoing
  // changes made in between.
  TPoliceCanevasSauvegardee(const TPoliceCanevasSauvegardee&) = delete;
  TPoliceCanevasSauvegardee& operator=(const TPoliceCanevasSauvegardee&) = delete;

 private:
  QPainter& FCanevas;
  QFont FPolice;
};

}  // namespace dessin_imp

using namespace dessin_imp;

// Holds a copy and a reference: the caller's font is overwritten with the copy on destruction, so
// it must live longer than this object.
TFontSauvegarde::TFontSauvegarde(QFont& reference)
    : FFontSauvegarde(std::make_unique<QFont>(reference)), FFontReference(reference) {}

TFontSauvegarde::~TFontSauvegarde() { FFontReference = *FFontSauvegarde; }

// Returns true only when the size really changed. A font sized in points has no pixel size and is
// left alone.
bool TDessinImp::AdapterResolutionFont(int32_t pixelsParPouceFont, int32_t pixelsParPouce, QFont& police) {
  if (pixelsParPouceFont <= 0 || pixelsParPouce <= 0 || pixelsParPouceFont == pixelsParPouce) return false;
  const int avant = police.pixelSize();
  if (avant <= 0) return false;
  // For example, 12 pixels at 96 per inch become 12 * 600 / 96 = 75 pixels at 600 per inch.
  const int apres =
      std::max(1, TConvertisseurUnitesImp::Arrondir(static_cast<long double>(avant) * pixelsParPouce / pixelsParPouceFont));
  if (apres == avant) return false;
  police.setPixelSize(apres);
  return true;
}

void TDessinImp::FixerPolice(QFont& police, std::string_view nomPolice, int32_t hauteur) {
  police.setFamily(EnQString(nomPolice));
  police.setPixelSize(std::max(1, ConvertisseurCourant().PicasEnPixelsY(hauteur)));
}

void TDessinImp::EcrireTexte(QPainter& canevas, const QRect& rect, std::string_view suffixe, bool couper,
                             uint8_t vertical, uint8_t horizontal, std::string_view texte, int32_t orientation) {
  QString affiche = EnQString(texte);
  if (couper) {
    const QString fin = EnQString(suffixe);
    QString reste = affiche;
    // Characters leave reste, not affiche, so the suffix is never eaten: "Bonjour" with "." tries
    // "Bonjou.", then "Bonjo.". When nothing fits, the suffix alone remains, even if it is wider
    // than the rectangle.
    while (!reste.isEmpty() && Largeur(canevas, affiche) > rect.width()) {
      RetirerDernierCaractere(reste);
      affiche = reste + fin;
    }
  }
  // Measured after the cut, so alignment uses the text actually drawn.
  const QFontMetrics mesures = canevas.fontMetrics();
  const int largeur = mesures.horizontalAdvance(affiche);
  const int hauteur = mesures.height();
  // Angles are in tenths of a degree. Only 900, a quarter turn, has its own centring; other angles
  // are placed like level text and then turned.
  const bool tourne = orientation == 900;
  int x = rect.x();
  int y = rect.y();
  switch (vertical) {
    case impVBas:
      // With a rectangle from 100 to 150 and a text 20 high, bottom alignment gives y = 130 and
      // centring gives (100 + 150 - 20) / 2 = 115.
      y = Bas(rect) - hauteur;
      break;
    case impVCentre:
      y = tourne ? (rect.y() + Bas(rect) + largeur) / 2 : (rect.y() + Bas(rect) - hauteur) / 2;
      break;
    default:
      break;
  }
  switch (horizontal) {
    case impHDroite:
      x = Droite(rect) - largeur;
      break;
    case impHCentre:
      if (tourne) {
        y = (rect.y() + Bas(rect) + hauteur) / 2;
      } else {
        x = (rect.x() + Droite(rect) - largeur) / 2;
      }
      break;
    default:
      break;
  }
  // The text's box starts at (x, y); a turned text turns about that point.
  const Qt::BGMode fond = canevas.backgroundMode();
  canevas.setBackgroundMode(Qt::TransparentMode);
  if (orientation != 0) {
    canevas.save();
    canevas.translate(x, y);
    // Positive orientations turn counterclockwise while Qt turns clockwise, hence the sign: 900
    // becomes -90 degrees.
    canevas.rotate(-orientation / 10.0);
    canevas.drawText(0, mesures.ascent(), affiche);
    canevas.restore();
  } else {
    // drawText expects the baseline, whereas y is the top of the text box, so the ascent is added.
    canevas.drawText(x, y + mesures.ascent(), affiche);
  }
  canevas.setBackgroundMode(fond);
}

// Gives the pixel height at which the text fits, without exceeding the painter's current height or
// the rectangle's. An empty rectangle gives 0, and the painter's font is unchanged on return.
int32_t TDessinImp::CalculerTaillePolice(QPainter& canevas, const QRect& rect, std::string_view texte) {
  if (rect.width() <= 0 || rect.height() <= 0) return 0;
  TPoliceCanevasSauvegardee garde(canevas);
  const QString q = EnQString(texte);
  int hauteur = std::min(HauteurPixels(canevas), rect.height());
  FixerHauteur(canevas, hauteur);
  const int largeur = Largeur(canevas, q);
  if (largeur > rect.width()) {
    // Scales in proportion to the width: 100 available and 200 measured at height 12 give 6. The
    // division is only reached with a positive measured width.
    hauteur = std::max(1, static_cast<int>(std::floor(static_cast<double>(rect.width()) / largeur * hauteur)));
    FixerHauteur(canevas, hauteur);
    // Glyph widths do not shrink exactly in proportion, so one more pixel is taken off. The result
    // is not measured again.
    if (Largeur(canevas, q) > rect.width()) hauteur = std::max(1, hauteur - 1);
  }
  return hauteur;
}

void TDessinImp::EcrireTexteAjuste(QPainter& canevas, const QRect& rect, std::string_view suffixe, bool couper,
                                   uint8_t vertical, uint8_t horizontal, int32_t hauteurMin, std::string_view texte) {
  TPoliceCanevasSauvegardee garde(canevas);
  // A minimum of zero or less turns fitting off. Otherwise the minimum wins: with 8 required and 5
  // needed to fit, the text is drawn at 8 and overflows or is cut, depending on couper.
  if (hauteurMin > 0) FixerHauteur(canevas, std::max(hauteurMin, CalculerTaillePolice(canevas, rect, texte)));
  EcrireTexte(canevas, rect, suffixe, couper, vertical, horizontal, texte);
}

void TDessinImp::EcrireTextesDroiteEtGaucheAjustes(QPainter& canevas, const QRect& rect, uint8_t vertical,
                                                   int32_t hauteurMin, std::string_view texteGauche,
                                                   std::string_view texteDroite) {
  TPoliceCanevasSauvegardee garde(canevas);
  const QString gauche = EnQString(texteGauche);
  const QString droite = EnQString(texteDroite);
  const QString blanc = QStringLiteral(" ");
  const double total = Largeur(canevas, gauche) + Largeur(canevas, droite) + Largeur(canevas, blanc);
  if (total > 0.999 * rect.width()) {
    // In a rectangle 100 wide the limit is 99.9; a total of 199.8 gives a ratio of 2, so height 12
    // becomes 6. A width of zero gives an infinite ratio, and thus height 0 before the minimum
    // applies.
    const double rapport = rect.width() > 0 ? total / (0.999 * rect.width()) : HUGE_VAL;
    const int hauteur = static_cast<int>(std::floor(std::abs(HauteurPixels(canevas)) / rapport));
    FixerHauteur(canevas, std::max(std::abs(hauteurMin), hauteur));
  }
  QRect resteGauche = rect;
  // Measured again because the font may just have changed. The right text has priority: the left
  // one gets what remains after it and a blank, and is not drawn when nothing remains.
  resteGauche.setWidth(rect.width() - Largeur(canevas, droite) - Largeur(canevas, blanc));
  if (resteGauche.width() > 0) EcrireTexte(canevas, resteGauche, ".", true, vertical, impHGauche, texteGauche);
  EcrireTexte(canevas, rect, ".", true, vertical, impHDroite, texteDroite);
}

void TDessinImp::EncadrerRect(QPainter& canevas, const QRect& rect, TypeTraitsCellule traits) {
  const int g = rect.x(), h = rect.y(), d = Droite(rect), b = Bas(rect);
  // The frame flag overrides the single sides. The first corner is repeated as fifth point because
  // a polyline does not close itself.
  if (traits & impTraitCadre) {
    const QPoint coins[] = {{g, h}, {d, h}, {d, b}, {g, b}, {g, h}};
    canevas.drawPolyline(coins, 5);
    return;
  }
  if (traits & impTraitHaut) canevas.drawLine(g, h, d, h);
  if (traits & impTraitDroite) canevas.drawLine(d, h, d, b);
  if (traits & impTraitBas) canevas.drawLine(d, b, g, b);
  if (traits & impTraitGauche) canevas.drawLine(g, b, g, h);
}

void TDessinImp::TracerTrait(QPainter& canevas, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  canevas.drawLine(x1, y1, x2, y2);
}

TPoliceInclinee TDessinImp::CreerPoliceInclinee(const QFont& modele, int32_t angle) {
  // A QFont carries no angle, so the angle travels beside the copy for the drawing code to apply.
  return {std::make_unique<QFont>(modele), angle};
}

void TDessinImp::DessinerImageSurCanvas(QPainter& canevas, const QRect& rect, TColor couleurTransparente,
                                        bool enGris, const QImage* image) {
  if (!image || image->isNull()) return;
  QImage bitmap(image->size(), QImage::Format_RGB32);
  // The target has no alpha channel, so the background must be filled first: transparent pixels of
  // the image show this colour once it is drawn over.
  bitmap.fill(couleurTransparente == kCouleurBrosseCanevas ? canevas.brush().color() : EnQColor(couleurTransparente));
  {
    // The inner scope ends this painter before the pixels are edited directly and before the
    // bitmap is drawn on the canvas.
    QPainter compose(&bitmap);
    compose.drawImage(0, 0, *image);
  }
  if (enGris) {
    for (int y = 0; y < bitmap.height(); ++y) {
      auto* ligne = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
      for (int x = 0; x < bitmap.width(); ++x) {
        // The weights add up to 1, so white stays white; a pure red of 200 becomes grey 60.
        const int gris = TConvertisseurUnitesImp::Arrondir(0.3L * qRed(ligne[x]) + 0.59L * qGreen(ligne[x]) +
                                                           0.11L * qBlue(ligne[x]));
        ligne[x] = qRgb(gris, gris, gris);
      }
    }
  }
  canevas.save();
  // Without smoothing, an enlarged image keeps hard pixel edges. The surrounding save and restore
  // put the hint back.
  canevas.setRenderHint(QPainter::SmoothPixmapTransform, false);
  canevas.drawImage(rect, bitmap);
  canevas.restore();
}

void TTraceDebug::TraceZone(QPainter& canevas, const QRect& rect, std::string_view texte, TColor couleur) {
  TraceCoins(canevas, rect.x(), rect.y(), Droite(rect), Bas(rect), couleur);
  if (!texte.empty()) TraceTexte(canevas, rect, texte, couleur);
}

void TTraceDebug::TraceTexte(QPainter& canevas, const QRect& rect, std::string_view texte, TColor couleur) {
  TPoliceCanevasSauvegardee garde(canevas);
  const QPen stylo = canevas.pen();
  canevas.setPen(EnQColor(couleur));
  // A starting height of 60 only sets the upper limit: the call below shrinks it to the rectangle,
  // down to 5 pixels at least, and cuts the text beyond that.
  FixerHauteur(canevas, 60);
  TDessinImp::EcrireTexteAjuste(canevas, rect, ".", true, impVCentre, impHCentre, 5, texte);
  canevas.setPen(stylo);
}

void TTraceDebug::TraceCoins(QPainter& canevas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor couleur) {
  const QPen stylo = canevas.pen();
  // A pen of width 0 is cosmetic in Qt: it stays one pixel wide whatever the painter's scale.
  canevas.setPen(QPen(EnQColor(couleur), 0, Qt::DashDotLine));
  // The width is x2 - x1 without adding 1, because EncadrerRect computes the right edge as x +
  // width and so lands exactly on x2.
  TDessinImp::EncadrerRect(canevas, QRect(x1, y1, x2 - x1, y2 - y1), impTraitCadre);
  canevas.setPen(stylo);
}

}  // namespace kc
