/*
 * Checks character references and line handling in texts: names to codes and back, decoding,
 * escaping, wrapping and splitting into lines. The tables of entities are objects, so a name added
 * with SetVal is known to that table from then on. Failing conversions are compared by their full
 * message, through a helper that turns the exception into a string. Wrapping and error positions
 * count characters, not UTF-8 octets.
 */
#include <gtest/gtest.h>

#include "core/text/Chaines.h"
#include "core/text/EntitesSgml.h"
#include "core/base/Exception.h"
#include "core/text/UtilitairesTexte.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_text_entites_texte {

using namespace kc;

namespace {

std::string Erreur(const std::function<void()>& f) {
  try {
    f();
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return "<none>";
}

}  // namespace

TEST(EntitesSgml, CharactersAndNames) {
  TEntitesSgml t;
  EXPECT_EQ(t.EntiteDuCaractere(u'<'), "&lt;");
  // A character without a name in the table gets its decimal code; SetVal below gives "é" a name,
  // which can then be turned back into that code.
  EXPECT_EQ(t.EntiteDuCaractere(u'é'), "&#233;");
  EXPECT_EQ(t.EntiteDuCaractere(u'\''), "&#39;");
  EXPECT_EQ(TEntitesXml().EntiteDuCaractere(u'\''), "&apos;");
  EXPECT_EQ(t.RemplacerNomsEntitesParCodes("a &amp; b"), "a &#38; b");
  EXPECT_EQ(t.RemplacerCodesEntitesParNoms("&#38;&#233;"), "&amp;&#233;");
  EXPECT_EQ(t.RemplacerCodesEntitesParNoms("a & b"), "a & b");  // only references are looked for
  t.SetVal(u'é', "&eacute;");
  EXPECT_EQ(t.RemplacerNomsEntitesParCodes("&eacute;"), "&#233;");
}

TEST(EntitesSgml, Errors) {
  TEntitesSgml t;
  EXPECT_EQ(Erreur([&] { t.RemplacerNomsEntitesParCodes("a & b"); }),
            "Une entité n'est pas terminée dans la chaîne 'a & b' à la position 3");
  EXPECT_EQ(Erreur([&] { t.RemplacerNomsEntitesParCodes("&foo;"); }), "L'entité '&foo;' est inconnue");
  // 70000 is above 65535, the largest value of one UTF-16 unit.
  EXPECT_EQ(Erreur([&] { t.RemplacerNomsEntitesParCodes("&#70000;"); }),
            "L'entité '&#70000;' est invalide, chaîne '&#70000;', position 1");
  // The hexadecimal form is refused here. Positions start at 1 and "é" counts once, although it
  // takes two octets.
  EXPECT_EQ(Erreur([&] { t.RemplacerCodesEntitesParNoms("é&#x41;"); }),
            "L'entité '&#x41;' est invalide, chaîne 'é&#x41;', position 2");
}

TEST(EntitesSgml, DecodingHtml) {
  TEntitesSgml t;
  EXPECT_EQ(DecoderEntitesHtml("x&amp;y&#233;", t, false), "x&yé");
  EXPECT_EQ(DecoderEntitesHtml("x&amp;y&#233;", t, true), "x&amp;yé");
  // With true, references to "<" and "A" stay references: the first takes its name, the second has
  // none and is left alone. Only "é" was decoded above.
  EXPECT_EQ(DecoderEntitesHtml("&lt;&#60;&#65;", t, true), "&lt;&lt;&#65;");
  EXPECT_THROW(DecoderEntitesHtml("&#70000;", t, false), EConvertError);
}

TEST(UtilitairesTexte, EscapingAndLineBreaks) {
  EXPECT_EQ(EchapperCaracteresXml("a<b>&\"c\""), "a&lt;b&gt;&amp;\"c\"");
  EXPECT_EQ(EchapperCaracteresXml("\"&\"", true), "&quot;&amp;&quot;");
  // Only CR LF gets a tag, and the break itself is kept after it; a lone LF passes unchanged.
  EXPECT_EQ(FinsDeLigneEnHtml("a\r\nb\nc"), "a<br>\r\nb\nc");
  // CR, LF and CR LF each count as one break, but LF followed by CR counts as two, hence the empty
  // line before "e".
  EXPECT_EQ(AjusterFinsDeLigne("a\nb\r\nc\rd\n\re"), "a\r\nb\r\nc\r\nd\r\n\r\ne");
  EXPECT_EQ(AjusterFinsDeLigne("a\r\nb", TTextLineBreakStyle::tlbsLF), "a\nb");
}

TEST(UtilitairesTexte, Wrapping) {
  struct Cas {
    const char* texte;
    int largeur;
    const char* attendu;
  };
  // A line is cut after the last blank that fits, and the blank stays at its end. A word longer
  // than the width is cut at the width: "ghijkl" at 4 gives "ghij" and "kl ". Breaks already in
  // the text start the count again, and width 0 cuts nothing.
  const Cas cas[] = {
      {"abc def ghi", 5, "abc \r\ndef \r\nghi"},
      {"abcdefghij", 4, "abcd\r\nefgh\r\nij"},
      {"court", 10, "court"},
      {"abc def\r\nghijkl mn", 4, "abc \r\ndef\r\nghij\r\nkl \r\nmn"},
      {"ééé ééé", 4, "ééé \r\nééé"},
      {"abc", 0, "abc"},
  };
  for (const auto& c : cas) EXPECT_EQ(CouperLignes(c.texte, c.largeur), c.attendu) << c.texte;
}

// Long inputs: 100,000 short lines, and one line of 100,000 characters cut
// into 50,000 pieces. Each piece costs its own length, not the rest's.
TEST(UtilitairesTexte, WrappingLongTexts) {
  std::string lignes, attendu;
  for (int i = 0; i < 100000; ++i) {
    lignes += "ab cd\r\n";
    attendu += "ab \r\ncd\r\n";
  }
  EXPECT_EQ(CouperLignes(lignes, 3), attendu);
  std::string longue(100000, 'x'), coupee;
  for (int i = 0; i < 50000; ++i) coupee += i ? "\nxx" : "xx";
  EXPECT_EQ(CouperLignes(longue, 2, "\n"), coupee);
  // Width one: a blank at the start of the rest makes a line of its own.
  EXPECT_EQ(CouperLignes("a b", 1, "|"), "a| |b");
}

TEST(UtilitairesTexte, UnrepresentableCharactersBecomeEntities) {
  TEntitesSgml t;
  // Only characters missing from the target encoding are replaced, so "<" stays as it is: this is
  // not markup escaping. 8364 is U+20AC in decimal.
  EXPECT_EQ(EncoderEntitesNonRepresentables("a€é<", *TEncodage::ASCII(), t), "a&#8364;&#233;<");
  EXPECT_EQ(EncoderEntitesNonRepresentables("a€é", *TEncodage::Default(), t), "a€é");
}

TEST(UtilitairesTexte, LignesDeTexte) {
  using L = std::vector<std::string>;
  // A break ends a line and does not open a new one: "un\n\n" is "un" and one empty line, and an
  // empty text has no line at all.
  const struct {
    const char* texte;
    L lignes;
  } cas[] = {
      {"", {}},
      {"un", {"un"}},
      {"un\r\n", {"un"}},  // a break at the very end adds no line
      {"un\r\ndeux", {"un", "deux"}},
      {"un\rdeux\ntrois", {"un", "deux", "trois"}},
      {"un\n\rdeux", {"un", "", "deux"}},  // LF then CR: two breaks
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"un\n\n", {"un", ""}},
  };
  for (const auto& c : cas) EXPECT_EQ(kc::LignesDeTexte(c.texte), c.lignes) << c.texte;
}

}  // namespace essai_core_text_entites_texte
