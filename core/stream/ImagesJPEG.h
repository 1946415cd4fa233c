#pragma once
// JPEG pictures made from the pictures a base holds (logos, signatures,
// photos): a picture decoded by its extension (".jpeg", ".jpg", ".bmp",
// ".gif", ".png", case ignored) and kept as a JPEG. A JPEG keeps its own
// bytes; the other kinds are encoded at the quality asked.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kc {

namespace platform {
struct TImageRGB;
class TImage;
enum class TFormatImage : uint8_t;
}  // namespace platform

class TStream;

class TJPEGImage {
 public:
  int32_t Largeur() const { return FLargeur; }
  int32_t Hauteur() const { return FHauteur; }
  int32_t Qualite() const { return FQualite; }
  const std::vector<uint8_t>& Octets() const { return FOctets; }

 private:
  friend std::unique_ptr<TJPEGImage> ChargerImageSelonExtension(TStream&, const std::string&, int64_t&, int32_t);
  friend void ReduireImageJPEG(TJPEGImage&, int32_t, int32_t, int64_t&, int64_t);
  friend std::unique_ptr<TJPEGImage> AjusterImageReduite(const platform::TImageRGB&, int32_t, int32_t, int32_t, int32_t,
                                                         int64_t, int32_t);
  int32_t FLargeur = 0;
  int32_t FHauteur = 0;
  int32_t FQualite = 90;
  std::vector<uint8_t> FOctets;
};

// The number of bytes of the picture's data.
int64_t TailleJPEG(const TJPEGImage& image);

// The rest of the stream from its position, decoded by the extension (with
// its dot); `taille` gets the JPEG's byte count. Null, never an exception,
// for an unknown extension or a picture that does not decode.
std::unique_ptr<TJPEGImage> ChargerImageSelonExtension(TStream& flux, const std::string& extension,
                                                       int64_t& taille, int32_t qualite);
// The same over bytes, at quality 90.
std::unique_ptr<TJPEGImage> ChargerImageJPEGDepuisOctets(const std::vector<uint8_t>& octets,
                                                         const std::string& extension);

// Shrinks the picture until its JPEG holds at most ATailleMax bytes: a
// picture within the box and the limit is left as it is, and one over the
// box but within the limit too (the box only bounds the shrinking). Each
// round fits the picture into the box (keeping its proportions), encodes it
// again at its quality, then narrows the box by a tenth. The rounds stop at
// the limit, once the box can shrink the picture no more, or after a bounded
// number; the smallest picture made is kept. A box below 1 pixel, or a
// picture that does not decode, leaves it as it is. ATaille gets its size.
void ReduireImageJPEG(TJPEGImage& image, int32_t AHauteurMax, int32_t ALargeurMax, int64_t& ATaille,
                      int64_t ATailleMax);

// The reduction of ReduireImageJPEG for a picture of ALargeur x AHauteur
// pixels known only by `pixels`, a reduction of it made while it was read,
// whose JPEG at its own size would exceed ATailleMax: the first round fits
// ALargeur x AHauteur into the box, drawing from `pixels`, and the rounds go
// on as there, at `qualite`, until the limit is met. Null for a box or
// pixels below 1, or a picture that does not encode.
std::unique_ptr<TJPEGImage> AjusterImageReduite(const platform::TImageRGB& pixels, int32_t ALargeur, int32_t AHauteur,
                                                int32_t AHauteurMax, int32_t ALargeurMax, int64_t ATailleMax,
                                                int32_t qualite);

// Resamples the source into the destination, whose size is set already (a
// size not positive: nothing drawn). Stretching in a direction copies the
// nearest source pixel; shrinking in a direction then recomputes each pixel
// that source pixels reach as the weighted mean of the source pixels whose
// scaled position lies within 1 of it (weight 1 - distance), rounded half
// to even.
void RedimensionnerBitmap(const platform::TImageRGB& source, platform::TImageRGB& destination);

// The picture a stream holds, read from its start (its format told by its
// first bytes: PNG, GIF, BMP or JPEG). Null for no stream, an empty one, or
// bytes that hold no picture of those formats.
std::unique_ptr<platform::TImage> CreerWICImageDepuisFlux(TStream* flux);
// Sets the picture's format (nothing for no picture).
void ModifierFormatWICImage(platform::TImage* image, platform::TFormatImage format);

}  // namespace kc
