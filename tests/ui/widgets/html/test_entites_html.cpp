// The HTML entity table against the entities of HTML 4.01 written out in
// tests/data/ui/html/entites-html401.txt, both ways, and the shared table.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/base/Exception.h"
#include "core/text/UtilitairesTexte.h"
#include "tests/commun/CheminsEssai.h"
#include "ui/widgets/html/EntitesHtml.h"

namespace essai_ui_widgets_html_entites_html {

using namespace kc;
using namespace kc::ui;

// name -> code point, from the data file.
std::map<std::string, int> EntitesDeReference() {
  const std::string chemin = std::string(KC_TEST_DATA_DIR) + "/ui/html/entites-html401.txt";
  std::ifstream fichier(chemin);
  std::map<std::string, int> entites;
  std::string ligne;
  // If the file can't be opened, the loop ends at once and the map stays empty; the caller's size
  // check catches it.
  while (std::getline(fichier, ligne)) {
    if (ligne.empty() || ligne[0] == '#') continue;
    std::istringstream flux(ligne);
    std::string nom;
    // A line with a name and no number leaves this at -1 and is skipped.
    int code = -1;
    flux >> nom >> code;
    if (!nom.empty() && code >= 0) entites.emplace(nom, code);
  }
  return entites;
}

TEST(EntitesHtml, TheTableIsTheSetOfHtml401BothWays) {
  const std::map<std::string, int> reference = EntitesDeReference();
  // Stops the test here, since an empty reference would let the next loop pass without checking
  // anything.
  ASSERT_EQ(reference.size(), 252u) << "the data file could not be read whole";
  const TEntitesHtml table;
  // The reverse map, from code point to entity, for the second direction.
  std::map<int, std::string> parCode;
  for (const auto& [nom, code] : reference) {
    const std::string entite = "&" + nom + ";";
    char16_t lu = 0;
    EXPECT_TRUE(table.CodeDeNom(entite, lu)) << entite;
    EXPECT_EQ(lu, code) << entite;
    EXPECT_EQ(table.EntiteDuCaractere(static_cast<char16_t>(code)), entite);
    parCode.emplace(code, entite);
  }
  // Every character the table names is one of the reference list.
  for (int c = 0; c <= 0xFFFF; ++c) {
    const std::string entite = table.EntiteDuCaractere(static_cast<char16_t>(c));
    // A character without a name comes back in numeric form, starting with "&#"; it must then be
    // absent from the reference.
    if (entite.rfind("&#", 0) == 0) {
      EXPECT_EQ(parCode.count(c), 0u) << c;
      continue;
    }
    ASSERT_EQ(parCode.count(c), 1u) << entite;
    EXPECT_EQ(parCode[c], entite);
  }
}

TEST(EntitesHtml, DecodingAndEncodingThroughTheTable) {
  const TEntitesHtml table;
  EXPECT_EQ(DecoderEntitesHtml("caf&eacute; 5&euro; &amp; &lt;", table, false), "café 5€ & <");
  // 233, 8364 and 38 are the code points of é, € and &.
  EXPECT_EQ(table.RemplacerCodesEntitesParNoms("&#233;&#8364;&#38;"), "&eacute;&euro;&amp;");
  // An unknown name throws here, whereas the document reader leaves it in the text as written.
  EXPECT_THROW(DecoderEntitesHtml("&inconnu;", table, false), EConvertError);
}

TEST(EntitesHtml, TheSharedTableIsMadeOnceUntilFinalised) {
  TEntitesHtml& premiere = GetEntitesHtmlParDefaut();
  EXPECT_EQ(&premiere, &GetEntitesHtmlParDefaut());
  char16_t code = 0;
  EXPECT_TRUE(premiere.CodeDeNom("&euro;", code));
  EXPECT_EQ(code, 0x20AC);
  TEntitesHtmlParDefaut::Finaliser();
  // The table is fetched again, because the reference taken before Finaliser must not be used
  // after it.
  EXPECT_TRUE(GetEntitesHtmlParDefaut().CodeDeNom("&eacute;", code));
  EXPECT_EQ(code, 0xE9);
}

}  // namespace essai_ui_widgets_html_entites_html
