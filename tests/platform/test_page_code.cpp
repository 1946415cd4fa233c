/*
 * Checks conversions between UTF-8 and single-byte code pages, including the question mark for
 * characters the target lacks and the exception for an unknown page.
 */
#include <gtest/gtest.h>

#include "platform/PageCode.h"

using namespace kc::platform;

TEST(PageCode, Windows1252RoundTripAndSubstitution) {
  EXPECT_EQ(Utf8VersPageCode("é€", kPageCodeAnsi), "\xE9\x80");
  EXPECT_EQ(PageCodeVersUtf8("\xE9\x80", kPageCodeAnsi), "é€");
  EXPECT_EQ(Utf8VersPageCode("a\xE2\x88\x9E" "b", kPageCodeAnsi), "a?b");  // infinity sign
  EXPECT_EQ(Utf8VersPageCode("é", kPageCodeAscii), "?");
  EXPECT_THROW(Utf8VersPageCode("x", 12345), std::invalid_argument);
}
