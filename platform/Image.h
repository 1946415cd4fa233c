#pragma once
// Pictures of the formats a caller may send as a photo (PNG, GIF, BMP),
// decoded from their bytes by the picture layer (platform/Images.h) into
// 32-bit pixels, and photos decoded within a budget of pixels. The bytes come from outside: the layer bounds every decoder
// by the bytes there are and by its pixel cap, and a picture that does not
// decode raises EImageInvalide and leaves the picture empty.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/Images.h"

namespace kc::platform {

class EImageInvalide : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The budget of a photo's pixels. A photo of at most kPixelsPhotoPleins
// pixels is decoded whole; a larger one (JPEG, PNG, GIF) is reduced while it
// is read to at most kPixelsPhotoReduite pixels, by the smallest whole factor
// that brings it there; a larger BMP is refused, as is any picture over
// kPixelsMax. So one photo never holds more than a few megabytes of pixels,
// whatever size its bytes announce.
inline constexpr uint64_t kPixelsPhotoPleins = 4'000'000;
inline constexpr uint64_t kPixelsPhotoReduite = 1'000'000;

// A photo decoded within the budget.
struct TPhotoDecodee {
  TImageRGB Pixels;  // the photo, or its reduction
  uint32_t Largeur = 0, Hauteur = 0;  // the photo's own size
  bool Reduite() const { return uint32_t(Pixels.Largeur) != Largeur || uint32_t(Pixels.Hauteur) != Hauteur; }
};
// Raises EImageInvalide: "Image illisible ou de format inattendu" for bytes
// that hold no picture of the format, and "Photo trop grande : ..." naming
// the photo's size and the limit it passes.
TPhotoDecodee DecoderPhoto(TFormatImage format, std::string_view octets);

class TImage {
 public:
  explicit TImage(TFormatImage format) : FFormat(format) {}
  TFormatImage Format() const { return FFormat; }
  // The format the picture is to be written in; its pixels stay.
  void SetFormat(TFormatImage format) { FFormat = format; }
  // Replaces the picture by the one the bytes hold (the first frame of an
  // animation; transparency over white); raises EImageInvalide and leaves
  // the picture empty when they hold none.
  void ChargerDepuisOctets(std::string_view octets);

  uint32_t Largeur() const { return FLargeur; }
  uint32_t Hauteur() const { return FHauteur; }
  bool EstVide() const { return FPixels.empty(); }
  // Rows from the top, each pixel 0xFFRRGGBB.
  const std::vector<uint32_t>& Pixels() const { return FPixels; }
  // Replaces the picture by largeur x hauteur pixels of that order (the
  // fourth byte forced to 0xFF); raises EImageInvalide, the picture left as
  // it was, when their count is not largeur x hauteur.
  void DefinirPixels(uint32_t largeur, uint32_t hauteur, std::vector<uint32_t> pixels);

 private:
  TFormatImage FFormat;
  uint32_t FLargeur = 0, FHauteur = 0;
  std::vector<uint32_t> FPixels;
};

// A new empty picture of the format; null for JPEG, which callers decode
// themselves.
std::unique_ptr<TImage> CreerImage(TFormatImage format);

}  // namespace kc::platform
