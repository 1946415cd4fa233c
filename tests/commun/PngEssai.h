#pragma once
// PNG files written by hand for the tests (zlib's deflate and CRC), a row at a
// time: a picture of tens of millions of pixels costs one row of memory to
// write, and a one-colour one compresses to about a thousandth of its pixels.
// 8-bit RGB or RGBA, interlaced (Adam7) or not.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kc::essai {

// The pixel at (x, y): R, G, B, A (A is read only for an RGBA file).
using TPixelPng = std::function<void(uint32_t x, uint32_t y, uint8_t* rgba)>;

// The pixels of row y from column x0, one every dx columns, appended to `ligne`
// (3 or 4 bytes each).
using TRangeePng = std::function<void(uint32_t y, uint32_t x0, uint32_t dx, std::vector<uint8_t>& ligne)>;

inline std::string PngDeRangees(uint32_t largeur, uint32_t hauteur, const TRangeePng& rangee, bool entrelacee,
                                bool alpha) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  const auto gros32 = [](std::string& o, uint32_t v) {
    for (int i = 3; i >= 0; --i) o.push_back(static_cast<char>(v >> (8 * i)));
  };
  const auto bloc = [&](const char* type, const std::string& donnees) {
    gros32(png, static_cast<uint32_t>(donnees.size()));
    const std::string corps = std::string(type, 4) + donnees;
    png += corps;
    gros32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(corps.data()), static_cast<uInt>(corps.size()))));
  };
  std::string entete;
  gros32(entete, largeur);
  gros32(entete, hauteur);
  entete.push_back(8);                // bits per component
  entete.push_back(alpha ? 6 : 2);    // RGBA or RGB
  entete.push_back(0);                // deflate
  entete.push_back(0);                // adaptive filters
  entete.push_back(entrelacee ? 1 : 0);
  bloc("IHDR", entete);

  z_stream z{};
  deflateInit(&z, Z_DEFAULT_COMPRESSION);
  std::string idat;
  std::vector<uint8_t> sortie(1 << 16);
  const auto pousser = [&](const uint8_t* octets, size_t n, int vidage) {
    z.next_in = const_cast<Bytef*>(octets);
    z.avail_in = static_cast<uInt>(n);
    do {
      z.next_out = sortie.data();
      z.avail_out = static_cast<uInt>(sortie.size());
      deflate(&z, vidage);
      idat.append(reinterpret_cast<const char*>(sortie.data()), sortie.size() - z.avail_out);
    } while (z.avail_out == 0);
  };
  // The passes of Adam7 (first column and row, steps), or the whole picture.
  struct TPasse {
    uint32_t x0, y0, dx, dy;
  };
  const std::vector<TPasse> passes =
      entrelacee ? std::vector<TPasse>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                 : std::vector<TPasse>{{0, 0, 1, 1}};
  std::vector<uint8_t> ligne;
  for (const TPasse& p : passes) {
    if (p.x0 >= largeur || p.y0 >= hauteur) continue;  // an empty pass has no rows at all
    for (uint32_t y = p.y0; y < hauteur; y += p.dy) {
      ligne.assign(1, 0);  // filter None
      rangee(y, p.x0, p.dx, ligne);
      pousser(ligne.data(), ligne.size(), Z_NO_FLUSH);
    }
  }
  pousser(nullptr, 0, Z_FINISH);
  deflateEnd(&z);
  bloc("IDAT", idat);
  bloc("IEND", "");
  return png;
}

inline std::string PngEssai(uint32_t largeur, uint32_t hauteur, const TPixelPng& pixel, bool entrelacee = false,
                            bool alpha = false) {
  return PngDeRangees(
      largeur, hauteur,
      [&](uint32_t y, uint32_t x0, uint32_t dx, std::vector<uint8_t>& ligne) {
        for (uint32_t x = x0; x < largeur; x += dx) {
          uint8_t rgba[4] = {0, 0, 0, 255};
          pixel(x, y, rgba);
          ligne.insert(ligne.end(), rgba, rgba + (alpha ? 4 : 3));
        }
      },
      entrelacee, alpha);
}

// One colour all over (RGB), a row copied at once.
inline std::string PngUni(uint32_t largeur, uint32_t hauteur, uint8_t r, uint8_t v, uint8_t b, bool entrelacee = false) {
  std::vector<uint8_t> modele;
  modele.reserve(size_t(largeur) * 3);
  for (uint32_t x = 0; x < largeur; ++x) modele.insert(modele.end(), {r, v, b});
  return PngDeRangees(
      largeur, hauteur,
      [&](uint32_t, uint32_t x0, uint32_t dx, std::vector<uint8_t>& ligne) {
        const size_t n = (largeur - x0 + dx - 1) / dx;
        ligne.insert(ligne.end(), modele.begin(), modele.begin() + static_cast<std::ptrdiff_t>(n * 3));
      },
      entrelacee, false);
}

}  // namespace kc::essai
