/*
 * Turns the text flags into Qt's and uses them to draw or measure a text. Alignment and wrapping
 * are mapped separately and combined for the drawing; measuring replaces the rectangle's right and
 * bottom and paints nothing. DessinerTexteDrapeaux relies on the font already set on the painter,
 * whereas EtendueTexte builds its own through VersQFont and needs no painter.
 */
#include "ui/controls/TexteDessin.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <climits>
#include <cmath>

namespace kc::ui {

namespace {

// A large extent for a side the flags leave free when measuring.
constexpr int kEtendueLibre = INT_MAX / 4;

// DT_CENTER wins over DT_RIGHT when both are given.
int AlignementQt(uint32_t drapeaux) {
  int alignement = (drapeaux & DT_CENTER) != 0  ? int(Qt::AlignHCenter)
                   : (drapeaux & DT_RIGHT) != 0 ? int(Qt::AlignRight)
                                                : int(Qt::AlignLeft);
  if ((drapeaux & DT_SINGLELINE) != 0 && (drapeaux & DT_VCENTER) != 0)
    alignement |= Qt::AlignVCenter;
  else if ((drapeaux & DT_SINGLELINE) != 0 && (drapeaux & DT_BOTTOM) != 0)
    alignement |= Qt::AlignBottom;
  else
    alignement |= Qt::AlignTop;
  return alignement;
}

// DT_SINGLELINE wins over DT_WORDBREAK. The ellipsis flags are not mapped here:
// DessinerTexteDrapeaux shortens the text itself.
int DrapeauxTexteQt(uint32_t drapeaux) {
  int qt = 0;
  if ((drapeaux & DT_SINGLELINE) != 0)
    qt |= Qt::TextSingleLine;
  else if ((drapeaux & DT_WORDBREAK) != 0)
    qt |= Qt::TextWordWrap;
  if ((drapeaux & DT_EXPANDTABS) != 0) qt |= Qt::TextExpandTabs;
  if ((drapeaux & DT_NOCLIP) != 0) qt |= Qt::TextDontClip;
  return qt;
}

}  // namespace

QFont VersQFont(const TFont& police) {
  QFont qfont(QString::fromStdString(police.Name));
  // A size in points at 96 DPI, rounded to whole pixels (8 points: 11 pixels);
  // a negative size is a height in pixels.
  const int pixels = police.Size < 0 ? -police.Size : int(std::lround(police.Size * 96.0 / 72.0));
  // Qt refuses a pixel size of zero or less, so a size of 0 becomes 1 pixel.
  qfont.setPixelSize(std::max(pixels, 1));
  qfont.setBold((police.Style & fsBold) != 0);
  qfont.setItalic((police.Style & fsItalic) != 0);
  qfont.setUnderline((police.Style & fsUnderline) != 0);
  qfont.setStrikeOut((police.Style & fsStrikeOut) != 0);
  return qfont;
}

int DessinerTexteDrapeaux(QPainter& peintre, TRect& rect, const std::string& texte, uint32_t drapeaux) {
  const QString qtexte = QString::fromStdString(texte);
  const QFontMetrics metriques = peintre.fontMetrics();
  const int qtDrapeaux = DrapeauxTexteQt(drapeaux);
  const bool uneLigne = (drapeaux & DT_SINGLELINE) != 0;
  if ((drapeaux & DT_CALCRECT) != 0) {
    if (qtexte.isEmpty()) {
      rect.Right = rect.Left;
      rect.Bottom = rect.Top;
      return 0;
    }
    // One line measures as the canvas's text extent; several through the
    // layout of their lines.
    const bool coupe = (drapeaux & DT_WORDBREAK) != 0 && !uneLigne;
    QSize taille;
    // Qt draws a line break as a space under TextSingleLine, so the measured text gets the same
    // replacement.
    if (uneLigne || (!coupe && !qtexte.contains(u'\n'))) {
      taille = QSize(metriques.horizontalAdvance(uneLigne ? QString(qtexte).replace(u'\n', u' ') : qtexte), metriques.height());
    } else {
      // Without word breaks the width is left open, so that only the text's own line breaks make
      // lines.
      const int largeurLibre = coupe ? std::max(rect.Width(), 1) : kEtendueLibre;
      taille = metriques.boundingRect(QRect(rect.Left, rect.Top, largeurLibre, kEtendueLibre), Qt::AlignLeft | Qt::AlignTop | qtDrapeaux, qtexte).size();
    }
    rect.Right = rect.Left + taille.width();
    rect.Bottom = rect.Top + taille.height();
    return taille.height();
  }
  QString aDessiner = qtexte;
  if (uneLigne && (drapeaux & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0 &&
      metriques.horizontalAdvance(qtexte) > rect.Width())
    aDessiner = metriques.elidedText(qtexte, Qt::ElideRight, std::max(rect.Width(), 0));
  const QRect zone(rect.Left, rect.Top, rect.Width(), rect.Height());
  QRect utilise;
  peintre.drawText(zone, AlignementQt(drapeaux) | qtDrapeaux, aDessiner, &utilise);
  if (qtexte.isEmpty()) return 0;
  // QRect::bottom() is the last row inside, hence the + 1. A text 12 high centred in a rectangle
  // from 10 to 30 covers rows 14 to 25: 25 + 1 - 10 returns 16, the space above included.
  return utilise.bottom() + 1 - rect.Top;
}

TSize EtendueTexte(const TFont& police, const std::string& texte) {
  if (texte.empty()) return {};
  // An image as the device: its 96 DPI whatever the screen.
  QImage support(1, 1, QImage::Format_RGB32);
  const QFontMetrics metriques(VersQFont(police), &support);
  const QString qtexte = QString::fromStdString(texte);
  return {metriques.horizontalAdvance(qtexte), metriques.height()};
}

}  // namespace kc::ui
