#pragma once
// Pixels read back by the tests of the controls' drawing routines.

#include <QImage>
#include <QRect>

#include <functional>

#include "model/Couleur.h"

namespace essai_ui_controls_pixels {

// A white picture of that size, to draw on.
inline QImage ImageBlanche(int largeur, int hauteur) {
  QImage image(largeur, hauteur, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// The pixel as a colour value (red in the low byte).
inline kc::TColor CouleurPixel(const QImage& image, int x, int y) {
  const QRgb rgb = image.pixel(x, y);
  return static_cast<kc::TColor>(uint32_t(qRed(rgb)) | uint32_t(qGreen(rgb)) << 8 | uint32_t(qBlue(rgb)) << 16);
}

// The smallest rectangle holding every pixel that the test picks (an empty
// rectangle when none is).
inline QRect ZonePixels(const QImage& image, const std::function<bool(kc::TColor)>& retenu) {
  QRect zone;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (retenu(CouleurPixel(image, x, y))) zone |= QRect(x, y, 1, 1);
  return zone;
}

// The pixels of another colour than the background.
inline QRect ZoneEncree(const QImage& image, kc::TColor fond) {
  return ZonePixels(image, [fond](kc::TColor c) { return c != fond; });
}

}  // namespace essai_ui_controls_pixels
