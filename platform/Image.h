#pragma once
// Pictures of the formats a caller may send (PNG, GIF, BMP), decoded from
// their bytes into 32-bit pixels, over libpng and giflib (BMP read here).
// The bytes come from outside: every decoder is bounded by the bytes there
// are and by a pixel cap, and a picture that does not decode raises
// EImageInvalide, never reads past its bytes.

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

// The largest picture decoded: 64 Mi pixels, 32768 on a side.
inline constexpr uint64_t kPixelsImageMax = uint64_t{64} << 20;
inline constexpr uint32_t kCoteImageMax = 32768;

class TImage {
 public:
  virtual ~TImage() = default;
  virtual TFormatImage Format() const = 0;
  // Replaces the picture by the one the bytes hold (the first frame of an
  // animation); raises EImageInvalide and leaves the picture empty when they
  // hold none.
  void ChargerDepuisOctets(std::string_view octets);

  uint32_t Largeur() const { return FLargeur; }
  uint32_t Hauteur() const { return FHauteur; }
  bool EstVide() const { return FPixels.empty(); }
  // Rows from the top, each pixel 0xAARRGGBB.
  const std::vector<uint32_t>& Pixels() const { return FPixels; }

 protected:
  virtual void Decoder(std::string_view octets, uint32_t& largeur, uint32_t& hauteur,
                       std::vector<uint32_t>& pixels) = 0;

 private:
  uint32_t FLargeur = 0, FHauteur = 0;
  std::vector<uint32_t> FPixels;
};

// A new empty picture of the format; null for JPEG, which this layer does
// not decode.
std::unique_ptr<TImage> CreerImage(TFormatImage format);

// Checks the size of a picture about to be decoded; raises EImageInvalide.
void VerifierTailleImage(uint64_t largeur, uint64_t hauteur);

}  // namespace kc::platform
