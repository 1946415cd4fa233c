#include <gtest/gtest.h>

#include "core/stream/FluxTexte.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_stream_flux_texte {

using namespace kc;

TEST(FluxTexte, WholeTextsWithByteOrderMarks) {
  TFluxMemoireTexte f;
  EXPECT_EQ(f.EcrireContenu("", *TEncodage::UTF8()), 0);
  EXPECT_EQ(f.GetSize(), 0);
  EXPECT_EQ(f.EcrireContenu("a", *TEncodage::UTF8()), 4);
  std::string texte;
  const TEncodage* effectif = nullptr;
  EXPECT_EQ(f.LireContenu(texte, TEncodage::Default(), effectif), 4);
  EXPECT_EQ(texte, "a");
  EXPECT_EQ(effectif->PageDeCode(), 65001u);

  f.EcrireContenu("é€", *TEncodage::Unicode());
  f.SetPosition(3);  // read from the start whatever the position
  f.LireContenu(texte, TEncodage::Default());
  EXPECT_EQ(texte, "é€");

  TRessourceTexte r("caf\xE9");  // no mark: the default encoding
  EXPECT_EQ(r.LireContenu(texte, TEncodage::Default(), effectif), 4);
  EXPECT_EQ(texte, "café");
  EXPECT_EQ(effectif, TEncodage::Default());
}

}  // namespace essai_core_stream_flux_texte
