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

class TStream;

class TJPEGImage {
 public:
  int32_t Largeur() const { return FLargeur; }
  int32_t Hauteur() const { return FHauteur; }
  int32_t Qualite() const { return FQualite; }
  const std::vector<uint8_t>& Octets() const { return FOctets; }

 private:
  friend std::unique_ptr<TJPEGImage> ChargerImageSelonExtension(TStream&, const std::string&, int64_t&, int32_t);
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

}  // namespace kc
