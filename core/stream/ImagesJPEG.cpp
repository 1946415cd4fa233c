#include "core/stream/ImagesJPEG.h"

#include "core/stream/Stream.h"
#include "platform/Casse.h"
#include "platform/Images.h"

namespace kc {

int64_t TailleJPEG(const TJPEGImage& image) { return static_cast<int64_t>(image.Octets().size()); }

std::unique_ptr<TJPEGImage> ChargerImageSelonExtension(TStream& flux, const std::string& extension,
                                                       int64_t& taille, int32_t qualite) {
  taille = 0;
  try {
    const std::string ext = platform::MinusculesAscii(extension);
    const int64_t reste = flux.Restant();
    if (reste <= 0) return nullptr;
    std::vector<uint8_t> octets(static_cast<size_t>(reste));
    if (flux.Read(octets.data(), reste) != reste) return nullptr;
    auto image = std::make_unique<TJPEGImage>();
    image->FQualite = qualite;
    platform::TImageRGB rgb;
    if (ext == ".jpeg" || ext == ".jpg") {
      if (!platform::DecoderJPEG(octets.data(), octets.size(), rgb)) return nullptr;
      image->FOctets = std::move(octets);
    } else {
      bool decodee = false;
      if (ext == ".bmp")
        decodee = platform::DecoderBMP(octets.data(), octets.size(), rgb);
      else if (ext == ".gif")
        decodee = platform::DecoderGIF(octets.data(), octets.size(), rgb);
      else if (ext == ".png")
        decodee = platform::DecoderPNG(octets.data(), octets.size(), rgb);
      if (!decodee || !platform::EncoderJPEG(rgb, qualite, image->FOctets)) return nullptr;
    }
    image->FLargeur = rgb.Largeur;
    image->FHauteur = rgb.Hauteur;
    taille = TailleJPEG(*image);
    return image;
  } catch (...) {
    taille = 0;
    return nullptr;
  }
}

std::unique_ptr<TJPEGImage> ChargerImageJPEGDepuisOctets(const std::vector<uint8_t>& octets,
                                                         const std::string& extension) {
  try {
    TMemoryStream flux(octets.data(), octets.size());
    int64_t taille = 0;
    return ChargerImageSelonExtension(flux, extension, taille, 90);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace kc
