#pragma once
// Pictures of the formats a caller may send as a photo (PNG, GIF, BMP),
// decoded from their bytes by the picture layer (platform/Images.h) into
// 32-bit pixels. The bytes come from outside: the layer bounds every decoder
// by the bytes there are and by its pixel cap, and a picture that does not
// decode raises EImageInvalide and leaves the picture empty.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace kc::platform {

class EImageInvalide : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The formats of the imaging component.
enum class TFormatImage : uint8_t { Png, Gif, Bitmap, Jpeg };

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

 private:
  TFormatImage FFormat;
  uint32_t FLargeur = 0, FHauteur = 0;
  std::vector<uint32_t> FPixels;
};

// A new empty picture of the format; null for JPEG, which callers decode
// themselves.
std::unique_ptr<TImage> CreerImage(TFormatImage format);

}  // namespace kc::platform
