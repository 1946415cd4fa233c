/*
 * Converts colours between packed integers, separate channels and the HSL and HSV models, and
 * finds the most frequent colour of a pixel run. RGBtoHSL and RGBtoHSV share Composantes and
 * Teinte and differ in saturation and brightness; the reverse conversions compute channels from 0
 * to 1 and pack them through Octet and SetRGB. There is no shared state, and calls may come in any
 * order.
 */
#include "core/base/UtilitairesCouleur.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace kc {

namespace {

// Nearest integer, halves to even (the default rounding mode).
float Arrondi(float x) { return std::nearbyint(x); }

// Clamping before the cast keeps a channel slightly outside 0..1 from leaving the byte range. For
// example 0.5 gives 127.5, which rounds to the even 128.
uint8_t Octet(float canal) { return static_cast<uint8_t>(std::clamp(Arrondi(canal * 255.0f), 0.0f, 255.0f)); }

struct TComposantes {
  float R, G, B, Max, Min, Delta;
};

TComposantes Composantes(int32_t couleur) {
  const TypeCouleurRGB p = TUtilitairesCouleur::GetRGB(couleur);
  TComposantes c{};
  c.R = p.Rouge / 255.0f;
  c.G = p.Vert / 255.0f;
  c.B = p.Bleu / 255.0f;
  c.Max = std::max({c.R, c.G, c.B});
  c.Min = std::min({c.R, c.G, c.B});
  c.Delta = c.Max - c.Min;
  return c;
}

// The hue of both models, in turns (0..1); Delta is not 0.
float Teinte(const TComposantes& c) {
  // Distance of each channel from the maximum, in sixths of a turn plus a half; the half cancels
  // in the differences below. Pure green has dR = dB = 2/3 and dG = 1/2, so h = 1/3, or 120
  // degrees.
  const float dR = ((c.Max - c.R) / 6.0f + c.Delta / 2.0f) / c.Delta;
  const float dG = ((c.Max - c.G) / 6.0f + c.Delta / 2.0f) / c.Delta;
  const float dB = ((c.Max - c.B) / 6.0f + c.Delta / 2.0f) / c.Delta;
  float h;
  // Exact comparison works because Max is a copy of one of the channels. On a tie red wins, then
  // green.
  if (c.Max == c.R)
    h = dB - dG;
  else if (c.Max == c.G)
    h = 1.0f / 3.0f + dR - dB;
  else
    h = 2.0f / 3.0f + dG - dR;
  // Red with more blue than green gives a negative hue: magenta yields 1/2 - 2/3 = -1/6, brought
  // back to 5/6, or 300 degrees.
  if (h < 0) h += 1;
  if (h > 1) h -= 1;
  return h;
}

// One channel as a function of hue: it climbs from w1 to w2 over the first sixth of a turn, stays
// at w2 until the half, falls back until two thirds, then stays at w1. The wrap is applied once,
// which covers the third of a turn that HSLtoRGB adds or subtracts.
float CanalHSL(float w1, float w2, float x) {
  if (x < 0) x += 1;
  if (x > 1) x -= 1;
  if (6 * x < 1) return w1 + (w2 - w1) * 6 * x;
  if (2 * x < 1) return w2;
  if (3 * x < 2) return w1 + (w2 - w1) * (2.0f / 3.0f - x) * 6;
  return w1;
}

}  // namespace

TypeCouleurRGB TUtilitairesCouleur::GetRGB(int32_t couleur) {
  const auto v = static_cast<uint32_t>(couleur);
  return TypeCouleurRGB{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 0};
}

int32_t TUtilitairesCouleur::SetRGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<int32_t>(uint32_t{r} | uint32_t{g} << 8 | uint32_t{b} << 16);
}

int32_t TUtilitairesCouleur::SetRGB(const TypeCouleurRGB& rgb) { return SetRGB(rgb.Rouge, rgb.Vert, rgb.Bleu); }

void TUtilitairesCouleur::RGBtoHSL(int32_t couleur, double& teinte, double& saturation, double& luminance) {
  const TComposantes c = Composantes(couleur);
  const float l = (c.Max + c.Min) / 2.0f;
  float h = 0, s = 0;
  if (c.Delta != 0) {
    // A non-zero Delta means Max > Min, so Max + Min lies strictly between 0 and 2 and neither
    // divisor is zero.
    s = l < 0.5f ? c.Delta / (c.Max + c.Min) : c.Delta / (2.0f - c.Max - c.Min);
    h = Teinte(c);
  }
  teinte = Arrondi(h * 360.0f);
  saturation = Arrondi(s * 100.0f);
  luminance = Arrondi(l * 100.0f);
}

int32_t TUtilitairesCouleur::HSLtoRGB(double teinte, double saturation, double luminance) {
  const float S = static_cast<float>(saturation) / 100.0f;
  const float L = static_cast<float>(luminance) / 100.0f;
  if (S == 0) {
    const uint8_t v = Octet(L);
    return SetRGB(v, v, v);
  }
  // w1 and w2 are the lowest and highest channel values, with L as their mean. Saturation 100 and
  // luminance 50 give w2 = 1 and w1 = 0.
  const float w2 = L < 0.5f ? L * (1 + S) : L + S - S * L;
  const float w1 = 2 * L - w2;
  const float H = static_cast<float>(teinte) / 360.0f;
  return SetRGB(Octet(CanalHSL(w1, w2, H + 1.0f / 3.0f)), Octet(CanalHSL(w1, w2, H)),
                Octet(CanalHSL(w1, w2, H - 1.0f / 3.0f)));
}

void TUtilitairesCouleur::RGBtoHSV(int32_t couleur, double& teinte, double& saturation, double& valeur) {
  const TComposantes c = Composantes(couleur);
  float h = 0, s = 0;
  if (c.Delta != 0) {
    s = c.Delta / c.Max;
    h = Teinte(c);
  }
  teinte = Arrondi(h * 360.0f);
  saturation = Arrondi(s * 100.0f);
  valeur = Arrondi(c.Max * 100.0f);
}

int32_t TUtilitairesCouleur::HSVtoRGB(double teinte, double saturation, double valeur) {
  const float S = static_cast<float>(saturation) / 100.0f;
  const float V = static_cast<float>(valeur) / 100.0f;
  // The integer part of h is the sector of 60 degrees, the fraction f the position inside it. Hue
  // 210 gives 3.5: sector 3, halfway, so at full saturation and value red is 0, green about half
  // and blue full.
  const float h = static_cast<float>(teinte) / 360.0f * 6.0f;
  if (S == 0) {
    const uint8_t v = Octet(V);
    return SetRGB(v, v, v);
  }
  float i = std::floor(h);
  const float f = h - i;
  const float p = V * (1 - S), q = V * (1 - S * f), t = V * (1 - S * (1 - f));
  // A full turn (360 degrees, which RGBtoHSV gives for some reds) is sector 0,
  // not the last one: f is 0 there, and the last sector would give magenta.
  if (i == 6) i = 0;
  float r, g, b;
  switch (static_cast<int>(i)) {
    case 0: r = V, g = t, b = p; break;
    case 1: r = q, g = V, b = p; break;
    case 2: r = p, g = V, b = t; break;
    case 3: r = p, g = q, b = V; break;
    case 4: r = t, g = p, b = V; break;
    default: r = V, g = p, b = q; break;
  }
  return SetRGB(Octet(r), Octet(g), Octet(b));
}

bool TUtilitairesCouleur::EstUnNiveauDeGris(const TypeCouleurRGB& rgb) {
  return rgb.Rouge == rgb.Vert && rgb.Vert == rgb.Bleu;
}

bool TUtilitairesCouleur::EstUnNiveauDeGris(int32_t couleur) { return EstUnNiveauDeGris(GetRGB(couleur)); }

bool TUtilitairesCouleur::CouleursIdentique(const TypeCouleurRGB& c1, const TypeCouleurRGB& c2) {
  return c1.Rouge == c2.Rouge && c1.Vert == c2.Vert && c1.Bleu == c2.Bleu;
}

int32_t TUtilitairesCouleur::CouleurDominante(const uint32_t* pixels, size_t nombre) {
  std::unordered_map<uint32_t, uint32_t> comptes;
  int32_t resultat = 0;
  uint32_t maximum = 0;
  for (size_t i = 0; i < nombre; ++i) {
    const uint32_t p = pixels[i];
    const int32_t couleur =
        SetRGB(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
    const uint32_t n = ++comptes[static_cast<uint32_t>(couleur)];
    // The strict comparison keeps the earlier colour on a tie: for A, B, B, A the second B raises
    // the maximum to 2, and the second A only equals it.
    if (n > maximum) {
      maximum = n;
      resultat = couleur;
    }
  }
  return resultat;
}

}  // namespace kc
