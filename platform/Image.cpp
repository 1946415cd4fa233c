#include "platform/Image.h"

#include "platform/Images.h"

namespace kc::platform {

void TImage::ChargerDepuisOctets(std::string_view octets) {
  FLargeur = FHauteur = 0;
  FPixels.clear();
  const auto* o = reinterpret_cast<const uint8_t*>(octets.data());
  TImageRGB rgb;
  bool lue = false;
  switch (FFormat) {
    case TFormatImage::Png: lue = DecoderPNG(o, octets.size(), rgb); break;
    case TFormatImage::Gif: lue = DecoderGIF(o, octets.size(), rgb); break;
    case TFormatImage::Bitmap: lue = DecoderBMP(o, octets.size(), rgb); break;
    case TFormatImage::Jpeg: lue = DecoderJPEG(o, octets.size(), rgb); break;
  }
  const size_t n = size_t(rgb.Largeur) * size_t(rgb.Hauteur);
  if (!lue || n == 0 || rgb.Pixels.size() != 3 * n) throw EImageInvalide("Image illisible ou de format inattendu");
  std::vector<uint32_t> pixels(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = &rgb.Pixels[3 * i];
    pixels[i] = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
  FLargeur = uint32_t(rgb.Largeur);
  FHauteur = uint32_t(rgb.Hauteur);
  FPixels = std::move(pixels);
}

std::unique_ptr<TImage> CreerImage(TFormatImage format) {
  if (format == TFormatImage::Jpeg) return nullptr;
  return std::make_unique<TImage>(format);
}

}  // namespace kc::platform
