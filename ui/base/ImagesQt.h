#pragma once
// Pictures between the picture layer and the toolkit. A 32-bit pixel of the
// planning (TypeCouleurRGB: blue, green, red, a fourth byte) is the memory
// layout of QImage's Format_RGB32 and Format_ARGB32 on this platform, so a
// scan line is read and recoloured in place; TImage's pixels (0xFFRRGGBB) are
// shared without a copy. Magenta (FF00FF) is the transparent colour of the
// planning's pictures: it becomes alpha 0 when a picture is drawn.

#include <cstdint>

#include "core/base/UtilitairesCouleur.h"

class QImage;

namespace kc::platform {
struct TImageRGB;
class TImage;
}  // namespace kc::platform

namespace kc::ui {

// The pixels of the picture in Format_RGB32 (3 bytes a pixel become 4: a copy).
QImage VersQImage(const platform::TImageRGB& image);
// Format_RGB32 over the picture's own pixels, without a copy: the picture
// must outlive the image and stay unchanged (a write to the image copies).
QImage VersQImage(const platform::TImage& image);
// The picture's pixels, 3 bytes each (alpha dropped); converted first when
// the image is of another format.
platform::TImageRGB VersImageRGB(const QImage& image);
// Sets the picture's pixels from the image (alpha dropped).
void VersImage(const QImage& image, platform::TImage& destination);
// The image in Format_ARGB32, its magenta pixels transparent (alpha 0), the
// others opaque.
QImage AvecTransparence(const QImage& image);
// Scan line y of an image in Format_RGB32 or Format_ARGB32, as pixels (the
// image detaches first, as for any write); null for another format.
TypeCouleurRGB* LignePixels(QImage& image, int y);
const TypeCouleurRGB* LignePixels(const QImage& image, int y);

}  // namespace kc::ui
