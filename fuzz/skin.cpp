// The skin asset's reader on arbitrary bytes: it ends with pictures or with
// EReadError, never otherwise; what it read, written again, reads back the
// same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/base/Exception.h"
#include "ui/controls/skin/SkinCompresse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kc;
  using namespace kc::ui;
  std::vector<TImageSkinCompresse> images;
  try {
    images = LireSkinCompresse(std::string_view(reinterpret_cast<const char*>(data), size), "SKIN_COMMUN");
  } catch (const EReadError&) {
    return 0;
  }
  if (images.size() > NombreMaxImagesSkin) std::abort();
  for (const TImageSkinCompresse& image : images)
    if (image.Nom.empty() || image.Nom.size() > LongueurMaxNomImageSkin ||
        uint64_t(image.Largeur) * image.Hauteur > PixelsMaxImageSkin || image.Largeur == 0 || image.Hauteur == 0)
      std::abort();
  const std::vector<TImageSkinCompresse> relues = LireSkinCompresse(EcrireSkinCompresse(images), "SKIN_COMMUN");
  if (relues.size() != images.size()) std::abort();
  for (size_t i = 0; i < images.size(); ++i)
    if (relues[i].Nom != images[i].Nom || relues[i].Png != images[i].Png || relues[i].Largeur != images[i].Largeur ||
        relues[i].Hauteur != images[i].Hauteur)
      std::abort();
  return 0;
}
