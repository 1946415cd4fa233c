/*
 * Moves pictures between the platform's two pixel holders and QImage, and gives row access to the
 * pixels. A TImageRGB takes three bytes a pixel, red first, and is converted pixel by pixel; a
 * TImage holds 32-bit words used as Format_RGB32, so its pixels are borrowed or copied a row at a
 * time. Pixels are read as words only in the formats Format32 accepts: the converters bring others
 * to Format_RGB32 first, while LignePixels answers null for them.
 */
#include "ui/base/ImagesQt.h"

#include <QImage>

#include <bit>
#include <cstring>
#include <vector>

#include "platform/Image.h"
#include "platform/Images.h"

namespace kc::ui {

namespace images_qt {

static_assert(sizeof(TypeCouleurRGB) == 4 && alignof(TypeCouleurRGB) <= alignof(uint32_t),
              "a pixel is one 32-bit word");
static_assert(std::endian::native == std::endian::little,
              "Format_RGB32 keeps blue in the first byte of a pixel only on a little-endian machine");

bool Format32(const QImage& image) {
  return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
}

}  // namespace images_qt

QImage VersQImage(const platform::TImageRGB& image) {
  // At three bytes a pixel, 640 by 480 needs 921600 bytes; a shorter buffer gives a null image,
  // the tail of a longer one is ignored.
  if (image.Largeur <= 0 || image.Hauteur <= 0 ||
      image.Pixels.size() < size_t(image.Largeur) * size_t(image.Hauteur) * 3)
    return QImage();
  QImage resultat(image.Largeur, image.Hauteur, QImage::Format_RGB32);
  const uint8_t* source = image.Pixels.data();
  for (int y = 0; y < image.Hauteur; ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(resultat.scanLine(y));
    for (int x = 0; x < image.Largeur; ++x, source += 3) ligne[x] = qRgb(source[0], source[1], source[2]);
  }
  return resultat;
}

QImage VersQImage(const platform::TImage& image) {
  if (image.EstVide()) return QImage();
  // No copy is made: the QImage reads this buffer in place, so the memory must outlive it and
  // every QImage sharing its data.
  return QImage(reinterpret_cast<const uchar*>(image.Pixels().data()), int(image.Largeur()), int(image.Hauteur()),
                qsizetype(image.Largeur()) * 4, QImage::Format_RGB32);
}

platform::TImageRGB VersImageRGB(const QImage& image) {
  platform::TImageRGB resultat;
  if (image.isNull()) return resultat;
  const QImage source = images_qt::Format32(image) ? image : image.convertToFormat(QImage::Format_RGB32);
  resultat.Largeur = source.width();
  resultat.Hauteur = source.height();
  resultat.Pixels.resize(size_t(source.width()) * size_t(source.height()) * 3);
  uint8_t* cible = resultat.Pixels.data();
  for (int y = 0; y < source.height(); ++y) {
    const auto* ligne = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < source.width(); ++x) {
      *cible++ = uint8_t(qRed(ligne[x]));
      *cible++ = uint8_t(qGreen(ligne[x]));
      *cible++ = uint8_t(qBlue(ligne[x]));
    }
  }
  return resultat;
}

void VersImage(const QImage& image, platform::TImage& destination) {
  const QImage source = images_qt::Format32(image) ? image : image.convertToFormat(QImage::Format_RGB32);
  std::vector<uint32_t> pixels(size_t(source.width()) * size_t(source.height()));
  // Row by row, because a QImage's stride may exceed width times 4, while the destination is
  // packed without gaps.
  for (int y = 0; y < source.height(); ++y)
    std::memcpy(&pixels[size_t(y) * size_t(source.width())], source.constScanLine(y), size_t(source.width()) * 4);
  destination.DefinirPixels(uint32_t(source.width()), uint32_t(source.height()), std::move(pixels));
}

QImage AvecTransparence(const QImage& image) {
  QImage resultat = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < resultat.height(); ++y) {
    // Magenta becomes 0 whatever its alpha, and 0x80102030 becomes 0xFF102030. The caller's image
    // keeps its pixels, since scanLine detaches shared data.
    auto* ligne = reinterpret_cast<QRgb*>(resultat.scanLine(y));
    for (int x = 0; x < resultat.width(); ++x)
      ligne[x] = (ligne[x] & 0xFFFFFFu) == 0xFF00FFu ? 0u : (ligne[x] | 0xFF000000u);
  }
  return resultat;
}

TypeCouleurRGB* LignePixels(QImage& image, int y) {
  if (!images_qt::Format32(image) || y < 0 || y >= image.height()) return nullptr;
  // A write through this pointer does not reach other copies of the image: scanLine detaches
  // first.
  return reinterpret_cast<TypeCouleurRGB*>(image.scanLine(y));
}

const TypeCouleurRGB* LignePixels(const QImage& image, int y) {
  if (!images_qt::Format32(image) || y < 0 || y >= image.height()) return nullptr;
  return reinterpret_cast<const TypeCouleurRGB*>(image.constScanLine(y));
}

}  // namespace kc::ui
