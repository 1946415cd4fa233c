#pragma once
// Colour arithmetic: the byte orders of a colour value (red in the low byte,
// then green, then blue) and of a 32-bit pixel (blue, green, red, a fourth
// byte), RGB to and from HSL and HSV, grey and equality tests, the dominant
// colour of a run of pixels. Hue in degrees 0..360, the other components in
// percent 0..100, exchanged as doubles holding whole values; intermediates in
// single precision, every rounding to the nearest with halves to even.

#include <cstddef>
#include <cstdint>

namespace kc {

// A pixel value: blue in the low byte.
struct TypeCouleurRGB {
  uint8_t Bleu = 0;
  uint8_t Vert = 0;
  uint8_t Rouge = 0;
  uint8_t Reserved = 0;
  bool operator==(const TypeCouleurRGB&) const = default;
};

class TUtilitairesCouleur {
 public:
  TUtilitairesCouleur() = delete;

  // The colour value in pixel order: low and third bytes exchanged, the fourth 0.
  static TypeCouleurRGB GetRGB(int32_t couleur);
  // AR + AG * 256 + AB * 65536.
  static int32_t SetRGB(uint8_t r, uint8_t g, uint8_t b);
  static int32_t SetRGB(const TypeCouleurRGB& rgb);

  static void RGBtoHSL(int32_t couleur, double& teinte, double& saturation, double& luminance);
  static int32_t HSLtoRGB(double teinte, double saturation, double luminance);
  static void RGBtoHSV(int32_t couleur, double& teinte, double& saturation, double& valeur);
  // A hue of 360 is the hue 0 (red).
  static int32_t HSVtoRGB(double teinte, double saturation, double valeur);

  // The three colour bytes are equal.
  static bool EstUnNiveauDeGris(const TypeCouleurRGB& rgb);
  static bool EstUnNiveauDeGris(int32_t couleur);
  static bool CouleursIdentique(const TypeCouleurRGB& c1, const TypeCouleurRGB& c2);

  // The most frequent colour value of `nombre` 32-bit pixels (pixel order);
  // on a tie, the colour that reached the count first; 0 when there is none.
  static int32_t CouleurDominante(const uint32_t* pixels, size_t nombre);
};

}  // namespace kc
