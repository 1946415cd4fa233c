#include "model/Couleur.h"

#include <array>

namespace kc {

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// The default system colours, by index (scroll bar 0 .. menu bar 30).
constexpr std::array<uint32_t, 31> kCouleursSysteme = {
    Rgb(200, 200, 200),  // scroll bar
    Rgb(0, 0, 0),        // desktop
    Rgb(153, 180, 209),  // active caption
    Rgb(191, 205, 219),  // inactive caption
    Rgb(240, 240, 240),  // menu
    Rgb(255, 255, 255),  // window
    Rgb(100, 100, 100),  // window frame
    Rgb(0, 0, 0),        // menu text
    Rgb(0, 0, 0),        // window text
    Rgb(0, 0, 0),        // caption text
    Rgb(180, 180, 180),  // active border
    Rgb(244, 247, 252),  // inactive border
    Rgb(171, 171, 171),  // application workspace
    Rgb(0, 120, 215),    // highlight
    Rgb(255, 255, 255),  // highlighted text
    Rgb(240, 240, 240),  // button face
    Rgb(160, 160, 160),  // button shadow
    Rgb(109, 109, 109),  // grey text
    Rgb(0, 0, 0),        // button text
    Rgb(0, 0, 0),        // inactive caption text
    Rgb(255, 255, 255),  // button highlight
    Rgb(105, 105, 105),  // 3D dark shadow
    Rgb(227, 227, 227),  // 3D light
    Rgb(0, 0, 0),        // tooltip text
    Rgb(255, 255, 225),  // tooltip background
    Rgb(0, 0, 0),        // (unused)
    Rgb(0, 102, 204),    // hot-tracked item
    Rgb(185, 209, 234),  // active caption gradient
    Rgb(215, 228, 242),  // inactive caption gradient
    Rgb(51, 153, 255),   // highlighted menu item
    Rgb(240, 240, 240),  // menu bar
};

}  // namespace

TColor ColorToRGB(TColor couleur) {
  if (couleur >= 0) return couleur;
  const uint32_t indice = static_cast<uint32_t>(couleur) & 0xFFu;
  return indice < kCouleursSysteme.size() ? static_cast<TColor>(kCouleursSysteme[indice]) : 0;
}

std::string CouleurVersHtml(TColor couleur) {
  const uint32_t v = couleur < 0 ? 0xF0F0F0u : static_cast<uint32_t>(couleur);
  static constexpr char kHexa[] = "0123456789ABCDEF";
  std::string r = "#";
  for (uint32_t octet : {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF}) {
    r += kHexa[octet >> 4];
    r += kHexa[octet & 15];
  }
  return r;
}

}  // namespace kc
