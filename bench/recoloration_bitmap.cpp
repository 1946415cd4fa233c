// Recolouring a skin picture from the base colour set to another:
// TBitmapChangeColor::ChangeImage on a 1024 x 1024 bitmap of 4,000 distinct
// colours (blends of the base set's seven colours with a little noise, among
// magenta, white, black and greys), with the seven pairs of a colour set
// (the base set's olives to a set of blues). The anchor does the same
// conversions through the colour utilities over a copy of the pixels, with
// its own curves and a std::unordered_map cache. Each side starts from the
// original pixels on every iteration (the copy is measured on both sides)
// with a new table; both give the same pixels (a digest of them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/Ratios.h"
#include "core/base/UtilitairesCouleur.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/skin/BitmapChangeColor.h"

namespace {
namespace banc_recoloration_bitmap {

using kc::TUtilitairesCouleur;

constexpr int kCote = 1024;
constexpr size_t kCouleurs = 4000;

// A colour value from RGB hexadecimal (RRGGBB).
constexpr uint32_t Hexa(uint32_t rrggbb) {
  return (rrggbb >> 16 & 0xFF) | (rrggbb & 0xFF00) | (rrggbb & 0xFF) << 16;
}

// From the darkest to the lightest: the base set (olives) to a set of blues.
constexpr std::pair<uint32_t, uint32_t> kPaires[7] = {
    {Hexa(0x63660A), Hexa(0x0063D4)}, {Hexa(0x898C1C), Hexa(0x2073D3)}, {Hexa(0xAFB33E), Hexa(0x3F85D4)},
    {Hexa(0xC9CC66), Hexa(0x73A8E6)}, {Hexa(0xD6D98D), Hexa(0xA1C1E6)}, {Hexa(0xFEFFD9), Hexa(0xD6E3F3)},
    {Hexa(0xFEFFE5), Hexa(0xE6F2FF)},
};

struct TAlea {
  uint64_t Etat = 0x2545F4914F6CDD1Dull;
  uint32_t Suivant() {
    Etat = Etat * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(Etat >> 33);
  }
};

uint32_t Pixel(uint32_t couleur) {
  return 0xFF000000u | (couleur & 0xFF) << 16 | (couleur & 0xFF00) | (couleur >> 16 & 0xFF);
}

// The picture's pixels (pixel order, opaque), top row first.
const std::vector<uint32_t>& PixelsSource() {
  static const std::vector<uint32_t> pixels = [] {
    TAlea alea;
    std::vector<uint32_t> speciales = {Hexa(0xFF00FF), Hexa(0xFFFFFF), 0};
    for (uint32_t g = 16; g < 255; g += 16) speciales.push_back(g | g << 8 | g << 16);
    std::set<uint32_t> palette(speciales.begin(), speciales.end());
    for (const auto& [source, _] : kPaires) palette.insert(source);
    // Blends of two colours of the set, each channel moved by -3 to 3.
    while (palette.size() < kCouleurs) {
      const uint32_t a = kPaires[alea.Suivant() % 7].first;
      const uint32_t b = kPaires[alea.Suivant() % 7].first;
      const uint32_t t = alea.Suivant() % 257;
      uint32_t c = 0;
      for (int decalage = 0; decalage < 24; decalage += 8) {
        const int ca = static_cast<int>(a >> decalage & 0xFF), cb = static_cast<int>(b >> decalage & 0xFF);
        int v = (ca * static_cast<int>(256 - t) + cb * static_cast<int>(t)) / 256 + static_cast<int>(alea.Suivant() % 7) - 3;
        v = v < 0 ? 0 : (v > 255 ? 255 : v);
        c |= static_cast<uint32_t>(v) << decalage;
      }
      palette.insert(c);
    }
    const std::vector<uint32_t> couleurs(palette.begin(), palette.end());
    std::vector<uint32_t> r(static_cast<size_t>(kCote) * kCote);
    // One pixel in eight a colour that is kept (transparent, white, black,
    // grey), as around a skin's pictures.
    for (uint32_t& p : r)
      p = Pixel(alea.Suivant() % 8 == 0 ? speciales[alea.Suivant() % speciales.size()]
                                         : couleurs[alea.Suivant() % couleurs.size()]);
    return r;
  }();
  return pixels;
}

uint64_t Empreinte(const uint32_t* pixels, size_t nombre) {
  kc::bench::TEmpreinte e;
  e.AjouterOctets(pixels, nombre * sizeof(uint32_t));
  return e.Valeur();
}

void BM_RecolorationBitmap(benchmark::State& state) {
  const std::vector<uint32_t>& source = PixelsSource();
  kc::ui::TBitmap bitmap(kCote, kCote);
  bool reussi = true;
  for (auto _ : state) {
    // The rows of the bitmap follow one another: the picture in one copy.
    std::memcpy(static_cast<void*>(bitmap.ScanLine(0)), source.data(), source.size() * sizeof(uint32_t));
    kc::ui::TBitmapChangeColor recoloration;
    for (const auto& [s, d] : kPaires)
      recoloration.AjouterCouleursEnCorrespondance(static_cast<int32_t>(s), static_cast<int32_t>(d));
    reussi = recoloration.ChangeImage(bitmap) && reussi;
    benchmark::DoNotOptimize(bitmap.ScanLine(0));
  }
  kc::bench::Verifier(state, reussi, "ChangeImage a échoué");
  state.counters["couleurs"] = static_cast<double>(kCouleurs);
  kc::bench::VerifierResultat(state, "pixels",
                              Empreinte(reinterpret_cast<const uint32_t*>(bitmap.ScanLine(0)), source.size()));
}
BENCHMARK(BM_RecolorationBitmap)->Unit(benchmark::kMillisecond);

// The anchor's piecewise-linear curve: points sorted by x, each x once,
// extrapolated by its end segments.
class TCourbeAncre {
 public:
  void Ajouter(double x, double y) {
    for (const auto& [px, _] : FPoints)
      if (px == x) return;
    FPoints.emplace_back(x, y);
    std::sort(FPoints.begin(), FPoints.end());
  }
  double Y(double x) const {
    size_t i = 0;
    while (i + 2 < FPoints.size() && FPoints[i + 1].first <= x) ++i;
    const auto [x0, y0] = FPoints[i];
    const auto [x1, y1] = FPoints[i + 1];
    const double dx = x1 - x0;
    // One division of an exact numerator: the line's value at x, rounded once.
    return (y0 * dx + (y1 - y0) * (x - x0)) / dx;
  }

 private:
  std::vector<std::pair<double, double>> FPoints;
};

void BM_AncreRecolorationBitmap(benchmark::State& state) {
  const std::vector<uint32_t>& source = PixelsSource();
  std::vector<uint32_t> pixels;
  for (auto _ : state) {
    pixels = source;
    std::unordered_map<uint32_t, uint32_t> cache;
    cache.reserve(2 * kCouleurs);
    TCourbeAncre valeur, saturation;
    double teinte = 0;
    // Sources in increasing order: the hue of the first destination not red.
    std::vector<std::pair<uint32_t, uint32_t>> paires(std::begin(kPaires), std::end(kPaires));
    std::sort(paires.begin(), paires.end());
    for (const auto& [s, d] : paires) {
      double hs, ss, vs, hd, sd, vd;
      TUtilitairesCouleur::RGBtoHSV(static_cast<int32_t>(s), hs, ss, vs);
      TUtilitairesCouleur::RGBtoHSV(static_cast<int32_t>(d), hd, sd, vd);
      valeur.Ajouter(vs, vd);
      saturation.Ajouter(ss, sd);
      if (teinte == 0) teinte = hd;
      cache.emplace(s, d);
    }
    for (TCourbeAncre* c : {&valeur, &saturation}) {
      c->Ajouter(0, 0);
      c->Ajouter(100, 100);
    }
    for (uint32_t& p : pixels) {
      const uint32_t couleur = (p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16;
      const uint32_t r = couleur & 0xFF, g = couleur >> 8 & 0xFF, b = couleur >> 16;
      // Magenta, and every grey level (white and black among them).
      if (couleur == Hexa(0xFF00FF) || (r == g && g == b)) continue;
      auto [it, nouvelle] = cache.try_emplace(couleur, 0);
      if (nouvelle) {
        double h, s, v;
        TUtilitairesCouleur::RGBtoHSV(static_cast<int32_t>(couleur), h, s, v);
        it->second = static_cast<uint32_t>(TUtilitairesCouleur::HSVtoRGB(teinte, saturation.Y(s), valeur.Y(v)));
      }
      p = Pixel(it->second);
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["couleurs"] = static_cast<double>(kCouleurs);
  kc::bench::VerifierResultat(state, "pixels", Empreinte(pixels.data(), pixels.size()));
}
BENCHMARK(BM_AncreRecolorationBitmap)->Unit(benchmark::kMillisecond);

}  // namespace banc_recoloration_bitmap
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_RecolorationBitmap", "BM_AncreRecolorationBitmap"}})
