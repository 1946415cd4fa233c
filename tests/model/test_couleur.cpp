#include "model/Couleur.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_couleur {

using namespace kc;

TEST(Couleur, HtmlTextIsRedGreenBlueInUpperCase) {
  struct Cas {
    TColor couleur;
    std::string html;
  };
  for (const Cas& c : std::vector<Cas>{{0x0000FF, "#FF0000"},   // red (the low byte)
                                       {0xFF0000, "#0000FF"},   // blue
                                       {0x7B2A0C, "#0C2A7B"},   // mixed: each byte in its place
                                       {0x000000, "#000000"},
                                       {0xFFFFFF, "#FFFFFF"},
                                       {clBtnFace, "#F0F0F0"},  // system colours: light grey
                                       {static_cast<TColor>(0xFF000005), "#F0F0F0"}}) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(CouleurVersHtml(c.couleur), c.html);
  }
}

}  // namespace essai_model_couleur
