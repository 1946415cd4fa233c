// The decoders of photos (PNG, GIF, BMP) on arbitrary bytes: a picture is
// decoded or refused with EImageInvalide, and a decoded one holds exactly
// its width x height pixels within the cap. The same bytes then take the
// road of a teacher's new photo, as the chosen format and as a JPEG
// (decoding, JPEG encoding, fitting): a stored photo is a JPEG that decodes,
// and a JPEG within the byte limit is kept as it came. Then the reduced
// decoding of the bytes, by a factor from 2 to 8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/base/Exception.h"
#include "platform/Image.h"
#include "platform/Images.h"
#include "webservice/ConversionsSvcW.h"

namespace {

void Stocker(kc::TKcSvcWFormatPhoto format, const std::vector<uint8_t>& octets) {
  std::vector<uint8_t> jpeg;
  try {
    jpeg = kc::PhotoAStocker(format, octets);
  } catch (const kc::platform::EImageInvalide&) {
    return;
  }
  kc::platform::TImageRGB image;
  if (!kc::platform::DecoderJPEG(jpeg.data(), jpeg.size(), image)) std::abort();
  if (format == kc::TKcSvcWFormatPhoto::fpJpeg && octets.size() <= size_t(kc::kOctetsMaxPhoto) && jpeg != octets)
    std::abort();
}

// The reduced decoding of the bytes: a picture it reads holds the blocks of
// the size its header announces, three bytes each.
void Reduire(kc::platform::TFormatImage format, const std::vector<uint8_t>& octets, uint32_t facteur) {
  kc::platform::TImageRGB reduite;
  if (!kc::platform::DecoderReduit(format, octets.data(), octets.size(), facteur, reduite)) return;
  uint32_t largeur = 0, hauteur = 0;
  if (!kc::platform::LireTailleImage(format, octets.data(), octets.size(), largeur, hauteur)) std::abort();
  if (uint32_t(reduite.Largeur) != (largeur + facteur - 1) / facteur ||
      uint32_t(reduite.Hauteur) != (hauteur + facteur - 1) / facteur ||
      reduite.Pixels.size() != size_t(reduite.Largeur) * size_t(reduite.Hauteur) * 3)
    std::abort();
}

}  // namespace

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
  }
  if (!image->EstVide()) {
    const uint64_t pixels = uint64_t{image->Largeur()} * image->Hauteur();
    if (pixels == 0 || pixels > kc::platform::kPixelsMax || image->Pixels().size() != pixels) std::abort();
  }
  const std::vector<uint8_t> photo(data + 1, data + size);
  static constexpr kc::TKcSvcWFormatPhoto kFormats[] = {kc::TKcSvcWFormatPhoto::fpPng, kc::TKcSvcWFormatPhoto::fpGif,
                                                        kc::TKcSvcWFormatPhoto::fpBitmap};
  Stocker(kFormats[data[0] % 3], photo);
  Stocker(kc::TKcSvcWFormatPhoto::fpJpeg, photo);
  const uint32_t facteur = 2 + data[0] / 3 % 7;
  Reduire(format, photo, facteur);
  Reduire(kc::platform::TFormatImage::Jpeg, photo, facteur);
  return 0;
}
