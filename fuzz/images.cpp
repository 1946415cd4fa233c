// Each picture decoder on arbitrary bytes (the first byte chooses it), then
// the JPEG made of what it gave, decoded again at the same size, then that
// JPEG shrunk into a small box and byte limit (it must end, within the box
// or no larger than it was, and decode again).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/stream/ImagesJPEG.h"
#include "platform/Images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kc;
  if (size < 1) return 0;
  static const char* const kExtensions[] = {".jpg", ".png", ".gif", ".bmp"};
  const char* extension = kExtensions[data[0] % 4];
  const std::vector<uint8_t> octets(data + 1, data + size);
  std::unique_ptr<TJPEGImage> image = ChargerImageJPEGDepuisOctets(octets, extension);
  if (!image) return 0;
  if (image->Largeur() <= 0 || image->Hauteur() <= 0 ||
      static_cast<uint64_t>(image->Largeur()) * static_cast<uint64_t>(image->Hauteur()) > platform::kPixelsMax)
    std::abort();
  platform::TImageRGB rgb;
  if (!platform::DecoderJPEG(image->Octets().data(), image->Octets().size(), rgb) ||
      rgb.Largeur != image->Largeur() || rgb.Hauteur != image->Hauteur())
    std::abort();
  const int64_t avant = TailleJPEG(*image);
  int64_t taille = 0;
  ReduireImageJPEG(*image, 16, 16, taille, 600);
  if (taille != TailleJPEG(*image) || taille > avant || image->Largeur() < 1 || image->Hauteur() < 1)
    std::abort();
  if (!platform::DecoderJPEG(image->Octets().data(), image->Octets().size(), rgb) ||
      rgb.Largeur != image->Largeur() || rgb.Hauteur != image->Hauteur())
    std::abort();
  return 0;
}
