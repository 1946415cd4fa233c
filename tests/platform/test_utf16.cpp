#include <gtest/gtest.h>

#include "platform/Utf16.h"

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
