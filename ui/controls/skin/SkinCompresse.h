#pragma once
// The skin asset: the pictures of a skin, compressed, as embedded in the
// program (layout in docs/formats/skin.md).
//   wrapper: LE32 version (3), LE32 byte count of what follows, a zlib stream;
//   inflated: LE32 picture count, then per picture LE16 name length, the
//   name (UTF-8), LE32 PNG length, the PNG bytes; nothing after.
// The reader checks every count against the bytes there are and caps the
// inflated size, the picture count, the name lengths and each picture's
// pixels (read from its PNG header) before allocating; any fault raises
// EReadError naming the asset. Plain C++ and zlib (no Qt): the fuzz target
// runs it alone.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kc::ui {

inline constexpr uint32_t VersionSkinCompresse = 3;
inline constexpr size_t TailleMaxSkinDecompresse = 16u << 20;
inline constexpr uint32_t NombreMaxImagesSkin = 4096;
inline constexpr size_t LongueurMaxNomImageSkin = 255;
inline constexpr uint64_t PixelsMaxImageSkin = 4u << 20;

struct TImageSkinCompresse {
  std::string Nom;
  std::string Png;  // the PNG file's bytes
  uint32_t Largeur = 0;
  uint32_t Hauteur = 0;
};

// The pictures of the asset, in its order.
std::vector<TImageSkinCompresse> LireSkinCompresse(std::string_view octets, const std::string& nomAsset);

// The asset's bytes for those pictures (the build's generator writes the same
// layout); for tests and seeds.
std::string EcrireSkinCompresse(const std::vector<TImageSkinCompresse>& images);

}  // namespace kc::ui
