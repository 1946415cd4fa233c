/*
 * Converts colours by moving bytes: a TColor keeps red lowest, so 0x00FF8000 becomes red 0, green
 * 128, blue 255.
 */
#include "ui/base/CouleursQt.h"

#include <QColor>

namespace kc::ui {

QColor VersQColor(TColor couleur) {
  const auto rgb = static_cast<uint32_t>(ColorToRGB(couleur));
  return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

TColor VersTColor(const QColor& couleur) {
  const QRgb rgb = couleur.rgb();
  return static_cast<TColor>(uint32_t(qRed(rgb)) | uint32_t(qGreen(rgb)) << 8 | uint32_t(qBlue(rgb)) << 16);
}

}  // namespace kc::ui
