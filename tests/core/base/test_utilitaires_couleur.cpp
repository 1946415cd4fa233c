/*
 * Tests colour packing, the conversions between RGB and HSL or HSV, and the choice of a dominant
 * colour. Colour values hold red in the low byte, while the pixels given to CouleurDominante hold
 * blue there, so that function also swaps the order. The last test sends a list of colours to
 * Python in one run, then reads the replies back in the same order.
 */
#include "core/base/UtilitairesCouleur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "tests/Commande.h"

namespace kc::essai_core_base_utilitaires_couleur {
namespace {

using U = TUtilitairesCouleur;

TEST(UtilitairesCouleur, OrdresDesOctets) {
  const int32_t valeur = 0x123456;  // low byte 0x56, then 0x34, then 0x12
  // The top byte 0xAB must not survive: Reserved comes back as 0 and repacking gives valeur again.
  const TypeCouleurRGB p = U::GetRGB(valeur | static_cast<int32_t>(0xAB000000u));
  EXPECT_EQ(p.Bleu, 0x12);
  EXPECT_EQ(p.Vert, 0x34);
  EXPECT_EQ(p.Rouge, 0x56);
  EXPECT_EQ(p.Reserved, 0);
  EXPECT_EQ(U::SetRGB(0x56, 0x34, 0x12), valeur);
  EXPECT_EQ(U::SetRGB(p), valeur);
  EXPECT_TRUE(U::EstUnNiveauDeGris(U::SetRGB(0xB3, 0xB3, 0xB3)));
  EXPECT_FALSE(U::EstUnNiveauDeGris(U::SetRGB(0xB3, 0xB3, 0xB4)));
  // Reserved differs, 9 against 0, and takes no part in the comparison.
  EXPECT_TRUE(U::CouleursIdentique(TypeCouleurRGB{1, 2, 3, 9}, TypeCouleurRGB{1, 2, 3, 0}));
}

TEST(UtilitairesCouleur, RougePur) {
  double h, s, l, v;
  U::RGBtoHSL(U::SetRGB(255, 0, 0), h, s, l);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 100);
  EXPECT_EQ(l, 50);
  U::RGBtoHSV(U::SetRGB(255, 0, 0), h, s, v);
  EXPECT_EQ(v, 100);
  EXPECT_EQ(U::HSLtoRGB(0, 100, 50), U::SetRGB(255, 0, 0));
}

// A hue of 360 (which RGBtoHSV gives for a red slightly towards blue) is red,
// not the last sector's magenta.
TEST(UtilitairesCouleur, TeinteDe360EstRouge) {
  EXPECT_EQ(U::HSVtoRGB(360, 100, 100), U::SetRGB(255, 0, 0));
  EXPECT_EQ(U::HSVtoRGB(360, 50, 100), U::HSVtoRGB(0, 50, 100));
  double h, s, v;
  // The hue of 255, 0, 1 is 360 - 60/255, about 359.76, which rounds up to 360 instead of
  // returning to 0.
  U::RGBtoHSV(U::SetRGB(255, 0, 1), h, s, v);
  EXPECT_EQ(h, 360);
  EXPECT_EQ(U::HSVtoRGB(h, s, v), U::SetRGB(255, 0, 0));
}

TEST(UtilitairesCouleur, CouleurDominante) {
  const uint32_t blanc = 0x00FFFFFF, noir = 0;
  const std::vector<uint32_t> troisDeux{noir, blanc, noir, blanc, blanc};
  EXPECT_EQ(U::CouleurDominante(troisDeux.data(), troisDeux.size()), 0xFFFFFF);
  const std::vector<uint32_t> egalite{blanc, noir, blanc, noir};
  // Two pixels each: the tie goes to white, which comes first here.
  EXPECT_EQ(U::CouleurDominante(egalite.data(), egalite.size()), 0xFFFFFF);
  const std::vector<uint32_t> pixel{0xFF0000FFu};  // blue in the low byte: the colour value 0xFF0000
  EXPECT_EQ(U::CouleurDominante(pixel.data(), 1), 0xFF0000);
  EXPECT_EQ(U::CouleurDominante(nullptr, 0), 0);
}

// Shortest way round the hue circle, in whole degrees: 359 and 1 give d = 358, then min(358, 2) =
// 2. A plain difference would reject hues that lie on either side of red.
int EcartTeinte(double a, double b) {
  int d = std::abs(static_cast<int>(a) - static_cast<int>(b)) % 360;
  return std::min(d, 360 - d);
}

// Against the reference conversions of Python's colorsys: every component
// within one unit of the rounding.
TEST(UtilitairesCouleur, CommeColorsys) {
  std::vector<int32_t> couleurs;
  // The steps give 6 reds, 7 greens and 9 blues, 378 colours; the list below adds pure colours and
  // greys or near greys, where hue and saturation are the most sensitive to rounding.
  for (int r = 0; r < 256; r += 51)
    for (int g = 0; g < 256; g += 37)
      for (int b = 0; b < 256; b += 29) couleurs.push_back(U::SetRGB(r, g, b));
  for (int32_t c : {0x0000FF, 0x00FF00, 0xFF0000, 0x808080, 0x0100FF, 0xB3B3B4, 0x7F7F80, 0x123456})
    couleurs.push_back(c);
  std::ostringstream entree;
  for (int32_t c : couleurs) entree << (c & 0xFF) << ' ' << ((c >> 8) & 0xFF) << ' ' << ((c >> 16) & 0xFF) << '\n';
  // The shell receives this between single quotes, so it must contain none. colorsys puts
  // lightness before saturation, hence the h,l,s order inside, while the print gives H,S,L as the
  // C++ side reads them.
  const std::string script =
      "import colorsys,sys\n"
      "for ligne in sys.stdin:\n"
      " r,g,b=[int(x)/255 for x in ligne.split()]\n"
      " h,l,s=colorsys.rgb_to_hls(r,g,b)\n"
      " hv,sv,v=colorsys.rgb_to_hsv(r,g,b)\n"
      " H,S,L,HV,SV,V=round(h*360),round(s*100),round(l*100),round(hv*360),round(sv*100),round(v*100)\n"
      " a=[round(x*255) for x in colorsys.hls_to_rgb(H/360,L/100,S/100)]\n"
      " w=[round(x*255) for x in colorsys.hsv_to_rgb(HV/360,SV/100,V/100)]\n"
      " print(H,S,L,HV,SV,V,*a,*w)\n";
  int code = 0;
  const std::string sortie = essais::ExecuterCommande(
      "printf '" + entree.str() + "' | /usr/bin/python3 -c '" + script + "'", code, false);
  ASSERT_EQ(code, 0) << sortie;
  std::istringstream lignes(sortie);
  for (int32_t c : couleurs) {
    int h, s, l, hv, sv, v, r1, g1, b1, r2, g2, b2;
    // A short or missing reply stops the test here, before leftover values could be compared.
    ASSERT_TRUE(lignes >> h >> s >> l >> hv >> sv >> v >> r1 >> g1 >> b1 >> r2 >> g2 >> b2);
    double H, S, L, V;
    U::RGBtoHSL(c, H, S, L);
    EXPECT_LE(EcartTeinte(H, h), 1) << std::hex << c;
    EXPECT_LE(std::abs(S - s), 1) << std::hex << c;
    EXPECT_LE(std::abs(L - l), 1) << std::hex << c;
    U::RGBtoHSV(c, H, S, V);
    EXPECT_LE(EcartTeinte(H, hv), 1) << std::hex << c;
    EXPECT_LE(std::abs(S - sv), 1) << std::hex << c;
    EXPECT_LE(std::abs(V - v), 1) << std::hex << c;
    // And back, from the same whole components.
    const TypeCouleurRGB a = U::GetRGB(U::HSLtoRGB(h, s, l)), w = U::GetRGB(U::HSVtoRGB(hv, sv, v));
    // The way back starts from Python's whole components, not from H, S, L and V, so a unit of
    // difference on the way out cannot add to this one.
    EXPECT_LE(std::abs(a.Rouge - r1), 1) << std::hex << c;
    EXPECT_LE(std::abs(a.Vert - g1), 1) << std::hex << c;
    EXPECT_LE(std::abs(a.Bleu - b1), 1) << std::hex << c;
    EXPECT_LE(std::abs(w.Rouge - r2), 1) << std::hex << c;
    EXPECT_LE(std::abs(w.Vert - g2), 1) << std::hex << c;
    EXPECT_LE(std::abs(w.Bleu - b2), 1) << std::hex << c;
  }
}

}  // namespace
}  // namespace kc::essai_core_base_utilitaires_couleur
