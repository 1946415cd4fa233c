#include <gtest/gtest.h>

#include "platform/Utf16.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_utf16 {

using namespace kc::platform;

TEST(Utf16, RoundTripAndCounts) {
  struct Cas {
    std::string utf8;
    size_t unites;
  } cas[] = {{"", 0}, {"abc", 3}, {"\xC3\xA9t\xC3\xA9", 3}, {"\xF0\x9F\x98\x80", 2}, {"\xE2\x82\xAC", 1}};
  for (const auto& c : cas) {
    EXPECT_EQ(LongueurUtf16(c.utf8), c.unites) << c.utf8;
    EXPECT_EQ(Utf8VersUtf16(c.utf8).size(), c.unites);
    EXPECT_EQ(Utf16VersUtf8(Utf8VersUtf16(c.utf8)), c.utf8);
  }
}

TEST(Utf16, InvalidSequencesBecomeReplacementCharacter) {
  EXPECT_EQ(Utf8VersUtf16("a\xC3"), u"a\uFFFD");
  EXPECT_EQ(Utf8VersUtf16("\xC0\xAF"), u"\uFFFD");        // overlong
  EXPECT_EQ(Utf8VersUtf16("\xED\xA0\x80"), u"\uFFFD");    // encoded surrogate
  EXPECT_EQ(Utf16VersUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

// The in-place check agrees with the copying one on valid and invalid texts.
TEST(Utf16, ControleEnPlaceCommeLaCopie) {
  const std::string cas[] = {"",
                             "abcdefghijklmnop",
                             "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                             "\xEF\xBF\xBD",            // U+FFFD itself is valid
                             "abcdefgh\xC3",            // cut after 8 ASCII bytes
                             "\xC0\xAF",                // overlong
                             "\xED\xA0\x80",            // encoded surrogate
                             "\xF4\x90\x80\x80",        // above U+10FFFF
                             "abc\x80",                 // stray continuation byte
                             "\xE2\x82",                // cut sequence
                             "12345678\xFF" "12345678"};
  for (const std::string& s : cas) EXPECT_EQ(EstUtf8Valide(s), Utf8Valide(s) == s) << s;
  // Random bytes around the bounds of every sequence length.
  const unsigned char octets[] = {'a', 0x7F, 0x80, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF,
                                  0xF0, 0xF4, 0xF5, 0xFF, 0x9F, 0xA0, 0x8F, 0x90};
  uint32_t graine = 12345;
  for (int i = 0; i < 200000; ++i) {
    std::string s;
    size_t longueur = (graine >> 8) % 7;
    for (size_t k = 0; k < longueur; ++k) {
      graine = graine * 1103515245u + 12345u;
      s += static_cast<char>(octets[(graine >> 16) % sizeof octets]);
    }
    graine = graine * 1103515245u + 12345u;
    ASSERT_EQ(EstUtf8Valide(s), Utf8Valide(s) == s) << i;
  }
}

}  // namespace essai_platform_utf16
