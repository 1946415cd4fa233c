/*
 * Holds a picture as 32-bit pixels and decodes photos under a pixel budget, on top of the decoders
 * of the picture layer. TImage goes from bytes to RGB triples to packed pixels. DecoderPhoto reads
 * the announced size first, then refuses the photo, decodes it whole or reduces it. Unusable input
 * raises EImageInvalide.
 */
#include "platform/Image.h"

#include <string>

#include "platform/Images.h"

namespace kc::platform {

namespace {

constexpr const char* kImageIllisible = "Image illisible ou de format inattendu";

std::string MessagePhotoTropGrande(uint32_t largeur, uint32_t hauteur, uint64_t limite) {
  return "Photo trop grande : " + std::to_string(largeur) + " x " + std::to_string(hauteur) +
         " pixels, au-delà de la limite de " + std::to_string(limite) + " pixels.";
}

}  // namespace

void TImage::ChargerDepuisOctets(std::string_view octets) {
  // Emptied before decoding, so the throw below leaves an empty picture and not the former one.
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
  if (!lue || n == 0 || rgb.Pixels.size() != 3 * n) throw EImageInvalide(kImageIllisible);
  std::vector<uint32_t> pixels(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = &rgb.Pixels[3 * i];
    // The top byte is always opaque: the bytes 12, 34, 56 (hexadecimal) become 0xFF123456.
    pixels[i] = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
  FLargeur = uint32_t(rgb.Largeur);
  FHauteur = uint32_t(rgb.Hauteur);
  FPixels = std::move(pixels);
}

void TImage::DefinirPixels(uint32_t largeur, uint32_t hauteur, std::vector<uint32_t> pixels) {
  // Checked before the fields change, so a refusal keeps the old picture. 0 x 0 with no pixels
  // passes and empties it. The product is taken in 64 bits, where two 32-bit sizes cannot
  // overflow.
  if (uint64_t{largeur} * hauteur != pixels.size() || uint64_t{largeur} * hauteur > kPixelsMax)
    throw EImageInvalide(kImageIllisible);
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  FLargeur = largeur;
  FHauteur = hauteur;
  FPixels = std::move(pixels);
}

TPhotoDecodee DecoderPhoto(TFormatImage format, std::string_view octets) {
  const auto* o = reinterpret_cast<const uint8_t*>(octets.data());
  TPhotoDecodee photo;
  // The size the header announces decides, before a pixel is decoded.
  if (!LireTailleImage(format, o, octets.size(), photo.Largeur, photo.Hauteur) || photo.Largeur == 0 ||
      photo.Hauteur == 0)
    throw EImageInvalide(kImageIllisible);
  const uint64_t pixels = uint64_t{photo.Largeur} * photo.Hauteur;
  if (pixels > kPixelsMax) throw EImageInvalide(MessagePhotoTropGrande(photo.Largeur, photo.Hauteur, kPixelsMax));
  // Only the decoders that read row by row can reduce: a larger bitmap is refused.
  if (pixels > kPixelsPhotoPleins && format == TFormatImage::Bitmap)
    throw EImageInvalide(MessagePhotoTropGrande(photo.Largeur, photo.Hauteur, kPixelsPhotoPleins));
  // A 4000 x 3000 JPEG within kPixelsMax has 12,000,000 pixels, too many to decode whole: factor 3
  // would leave 1334 x 1000, still over 1,000,000, so factor 4 gives 1000 x 750. Largeur and
  // Hauteur stay 4000 x 3000, which is how Reduite() tells.
  const uint32_t facteur =
      pixels > kPixelsPhotoPleins ? FacteurReduction(photo.Largeur, photo.Hauteur, kPixelsPhotoReduite) : 1;
  TImageRGB& rgb = photo.Pixels;
  if (!DecoderReduit(format, o, octets.size(), facteur, rgb) || rgb.Largeur <= 0 || rgb.Hauteur <= 0)
    throw EImageInvalide(kImageIllisible);
  // Decoded whole, the picture's own size is what the decoder found.
  if (facteur == 1) {
    photo.Largeur = uint32_t(rgb.Largeur);
    photo.Hauteur = uint32_t(rgb.Hauteur);
  }
  return photo;
}

std::unique_ptr<TImage> CreerImage(TFormatImage format) {
  if (format == TFormatImage::Jpeg) return nullptr;
  return std::make_unique<TImage>(format);
}

}  // namespace kc::platform
