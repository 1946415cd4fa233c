/*
 * Checks the text helpers: packing lists into one string, extraction and trimming, file names,
 * comparison, and conversion between UTF-8 and other encodings. Several helpers change the string
 * they are given, so the tests look at both the result and what is left of the argument. Source
 * texts are UTF-8, and many cases use accented letters to show that the work is done on characters
 * and not on octets.
 */
#include <gtest/gtest.h>

#include "core/text/Chaines.h"
#include "core/base/Exception.h"
#include "platform/Utf16.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_text_chaines {

using namespace kc;

TEST(Chaines, EscapedListRoundTrips) {
  // Each element ends with a separator, which keeps an empty list ("") apart from a list of one
  // empty text (";"). Texts ending in the escape character are the delicate case: the escape must
  // be doubled, or it would swallow the separator.
  const std::vector<std::vector<std::string>> listes = {
      {},
      {""},
      {"", ""},
      {"x\\", ""},
      {"a;b", "c"},
      {"\\;\\", ";;", "é;ü"},
      {"fin\\"},
  };
  for (const auto& l : listes) {
    std::string j = JoindreChaines(l, ';', '\\');
    EXPECT_EQ(SeparerChaines(j, ';', '\\'), l) << j;
  }
  EXPECT_EQ(JoindreChaines({"a;b", "c"}), "a\\;b;c;");
  EXPECT_EQ(JoindreChaines({"x\\", ""}), "x\\\\;;");
  EXPECT_EQ(JoindreChaines({}), "");
}

TEST(Chaines, BadlyPackedListIsTruncated) {
  // In each text the last element is not closed: no final separator, an escape with nothing after
  // it, or, in "a;\\;", a final separator that is escaped and so counts as text.
  for (const char* s : {"abc", "ab\\", "a;b", "a;\\;", "\\"}) {
    try {
      SeparerChaines(s);
      ADD_FAILURE() << s;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Chaîne de caractères tronquée") << s;
    }
  }
  EXPECT_TRUE(SeparerChaines("").empty());
  EXPECT_EQ(SeparerChaines(";;").size(), 2u);
}

TEST(Chaines, ExtractionAndBlanks) {
  std::string t = "a,b,c", p;
  // The element goes to p and is removed from t with its separator. Without a separator the whole
  // text is taken and t becomes empty; a further call then gives an empty element.
  ExtraireElement(t, ',', p);
  EXPECT_EQ(p, "a");
  EXPECT_EQ(t, "b,c");
  t = "abc";
  ExtraireElement(t, ',', p);
  EXPECT_EQ(p, "abc");
  EXPECT_EQ(t, "");
  ExtraireElement(t, ',', p);
  EXPECT_EQ(p, "");
  t = "un::deux::trois";
  CouperChaine(t, "::", p);
  EXPECT_EQ(p, "un");
  EXPECT_EQ(t, "deux::trois");

  t = " \t x y \t";
  // The result is the number of characters removed: space, tab and space on the left, then tab and
  // space on the right.
  EXPECT_EQ(SupprimerBlancsGauche(t), 3);
  EXPECT_EQ(t, "x y \t");
  EXPECT_EQ(SupprimerBlancs(t), 2);
  EXPECT_EQ(t, "x y");

  t = "élève-école";
  // "é" and "è" share their first UTF-8 octet, so removing octet by octet would damage the "è"
  // that must stay.
  SupprimerCaracteres(t, "é-");
  EXPECT_EQ(t, "lèvecole");
  t = "a.b,c";
  // Each character found in the second argument becomes the whole third one; the two are not
  // paired position by position.
  RemplacerCaracteres(t, ".,", "--");
  EXPECT_EQ(t, "a--b--c");
  EXPECT_TRUE(CaractereDansChaine(u'è', "élève"));
  EXPECT_TRUE(EstChiffre(u'7'));
  EXPECT_FALSE(EstChiffre(u'a'));
  EXPECT_TRUE(ContientNonAscii("é"));
  EXPECT_FALSE(ContientNonAscii("e~"));
}

TEST(Chaines, FileNamesAndAscii) {
  EXPECT_EQ(ChaineVersNomDeFichier("Mon fichier?.txt"), "Mon_fichier.txt");
  // Accents are dropped, spaces become underscores and the forbidden characters vanish, so "<1/2>"
  // leaves "12".
  EXPECT_EQ(ChaineVersNomDeFichier("Élève: \"Noël\" <1/2>|*~,\\"), "Eleve_Noel_12");
  EXPECT_EQ(ConvertirParEncodage("Ça coûte 5€ ½", *TEncodage::ASCII()), "Ca coute 5? ?");
  // The option is a set of bits: 1 lowers the case, and 3 strips the accents as well. With 2 alone
  // the text comes back unchanged.
  EXPECT_EQ(NormaliserPourComparaison("ÉCOLE Noël", 1), "école noël");
  EXPECT_EQ(NormaliserPourComparaison("ÉCOLE Noël", 3), "ecole noel");
  EXPECT_EQ(NormaliserPourComparaison("ÉCOLE", 2), "ÉCOLE");
}

TEST(Chaines, ComparisonFlags) {
  EXPECT_EQ(ComparerChaines("dupont", "DUPONT", NORM_IGNORECASE), 0);
  EXPECT_NE(ComparerChaines("dupont", "DUPONT", 0), 0);
  EXPECT_NE(ComparerChaines("e", "é", NORM_IGNORECASE), 0);
  EXPECT_EQ(ComparerChaines("E", "é", NORM_IGNORECASE | NORM_IGNORENONSPACE), 0);
  EXPECT_EQ(ComparerChaines("a", "b", NORM_IGNORECASE), -1);
  EXPECT_EQ(ComparerChaines("b", "A", NORM_IGNORECASE), 1);
}

// UTF-8 to and from bytes: valid text as it is (a copy), every invalid
// sequence as a round trip through UTF-16 gives it (U+FFFD).
TEST(Chaines, Utf8EncodingKeepsValidTextAndMendsTheRest) {
  const TEncodage* e = TEncodage::UTF8();
  // Includes the last code point, U+10FFFF, and a text with a zero inside, which needs its
  // explicit length to avoid ending at the zero.
  const std::string valides[] = {"", "abc", "\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC", "\xEF\xBF\xBF", "\xF0\x9F\x98\x80",
                                 "\xF4\x8F\xBF\xBF", std::string("a\0b", 3), "<NS1:x>12345678901234567890</NS1:x>"};
  for (const std::string& t : valides) {
    EXPECT_EQ(e->VersOctets(t), t);
    EXPECT_EQ(e->DepuisOctets(t), t);
  }
  const std::string invalides[] = {"\xC3",         "a\xC3(b",          "\xC0\xAF",          "\xE0\x80\xAF", "\xED\xA0\x80",
                                   "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\xFF" "abcdefghij", "abcdefgh\x80"};
  for (const std::string& t : invalides) {
    // The expected text comes from the UTF-16 round trip, and the check below makes sure that it
    // really differs, so a valid text put in this list by mistake would show.
    const std::string attendu = platform::Utf16VersUtf8(platform::Utf8VersUtf16(t));
    EXPECT_NE(attendu, t);
    EXPECT_EQ(e->VersOctets(t), attendu);
    EXPECT_EQ(e->DepuisOctets(t), attendu);
  }
}

TEST(Chaines, Encodings) {
  const TEncodage* e = nullptr;
  EXPECT_EQ(DetecterEncodage("\xEF\xBB\xBF" "abc", e, TEncodage::Default()), 3);
  EXPECT_EQ(e, TEncodage::UTF8());
  e = nullptr;
  EXPECT_EQ(DetecterEncodage("\xFF\xFE" "a\0", e, TEncodage::Default()), 2);
  EXPECT_EQ(e, TEncodage::Unicode());
  e = nullptr;
  EXPECT_EQ(DetecterEncodage("abc", e, TEncodage::Default()), 0);
  EXPECT_EQ(e, TEncodage::Default());
  e = TEncodage::BigEndianUnicode();
  // With an encoding already chosen, the mark of another one is not recognised and nothing is
  // skipped.
  EXPECT_EQ(DetecterEncodage("\xFF\xFE", e, nullptr), 0);

  EXPECT_EQ(TEncodage::Default()->VersOctets("é€"), "\xE9\x80");
  // An octet without a character of its own is kept as the code point of the same value: 0x81
  // becomes U+0081, written C2 81 in UTF-8.
  EXPECT_EQ(TEncodage::Default()->DepuisOctets("\xE9\x80\x81"), "é€\xC2\x81");
  EXPECT_EQ(ConvertirParEncodage("Œuvre Ā", *TEncodage::Default()), "Œuvre A");
  EXPECT_EQ(TEncodage::BigEndianUnicode()->VersOctets("é"), std::string("\x00\xE9", 2));

  const TEncodage* cree = TEncodage::CreerPageDeCode(1252);
  ASSERT_NE(cree, nullptr);
  // The pointer is taken by reference and set to null, so the caller cannot go on using it.
  LibererEncodage(cree);
  EXPECT_EQ(cree, nullptr);
  const TEncodage* standard = TEncodage::UTF8();
  LibererEncodage(standard);  // a standard encoding is only forgotten
  EXPECT_EQ(standard, nullptr);
  EXPECT_NE(TEncodage::UTF8(), nullptr);
}

}  // namespace essai_core_text_chaines
