// The decoders of photos (PNG, GIF, BMP) on arbitrary bytes: a picture is
// decoded or refused with EImageInvalide, and a decoded one holds exactly
// its width x height pixels within the cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/Image.h"
#include "platform/Images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the decoder.
  const auto format = static_cast<kc::platform::TFormatImage>(data[0] % 3);
  const std::string_view octets(reinterpret_cast<const char*>(data + 1), size - 1);
  auto image = kc::platform::CreerImage(format);
  try {
    image->ChargerDepuisOctets(octets);
  } catch (const kc::platform::EImageInvalide&) {
    if (!image->EstVide()) std::abort();
    return 0;
  }
  const uint64_t pixels = uint64_t{image->Largeur()} * image->Hauteur();
  if (pixels == 0 || pixels > kc::platform::kPixelsMax || image->Pixels().size() != pixels) std::abort();
  return 0;
}
