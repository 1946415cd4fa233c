/*
 * Checks text formatting and GUID conversion against literal results. The formatting cases form a
 * table whose obtained strings are built before the loop compares them, and malformed formats must
 * raise EConvertError. The GUID part parses one constant at compile time, takes it to text and
 * bytes and back, then looks at the version and variant bits of generated values.
 */
#include <gtest/gtest.h>

#include "core/text/Format.h"
#include "core/base/Guid.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_text_format {

using namespace kc;

// Width counts characters, not bytes: the last case has three characters in five UTF-8 bytes, so
// %-4s adds one space. A plain %s follows the last index used: after %0:s it takes argument 1.
TEST(Format, Placeholders) {
  struct Cas {
    std::string attendu, obtenu;
  } cas[] = {
      {"a 12 b", Format("a %d b", {12})},
      {"x=abc", Format("x=%s", {"abc"})},
      {" (0x00000005) : Input/output error",
       Format(" (0x%0:.8x) : %1:s", {5, std::string("Input/output error")})},
      {"FFFFFFFF", Format("%x", {-1})},
      {"-0042", Format("%.4d", {-42})},
      {"  ab|cd  ", Format("%4s|%-4s", {"ab", "cd"})},
      {"abc", Format("%.3s", {"abcdef"})},
      {"b a b", Format("%1:s %0:s %s", {"a", "b"})},
      {"100%", Format("%d%%", {100})},
      {"3.14", Format("%.2f", {3.14159})},
      {"1,234,567.50", Format("%n", {1234567.5})},
      {"1.50000000000000E+003", Format("%e", {1500.0})},
      {"0.5", Format("%g", {0.5})},
      {"4294967295", Format("%u", {-1})},
      {"   7", Format("%*d", {4, 7})},
      {"\xC3\xA9t\xC3\xA9 ", Format("%-4s", {"\xC3\xA9t\xC3\xA9"})},
  };
  for (const auto& c : cas) EXPECT_EQ(c.attendu, c.obtenu);
}

TEST(Format, BadFormatsRaise) {
  EXPECT_THROW(Format("%d", {}), EConvertError);
  EXPECT_THROW(Format("%d", {"texte"}), EConvertError);
  EXPECT_THROW(Format("%q", {1}), EConvertError);
  EXPECT_THROW(Format("abc%", {1}), EConvertError);
}

TEST(Guid, TextAndBytes) {
  constexpr TGUID g = TGUID::Parse("{9F05F894-1D75-4419-9290-49726A62FAA8}");
  EXPECT_EQ(g.ToString(), "{9F05F894-1D75-4419-9290-49726A62FAA8}");
  auto b = g.ToBytes();
  // Mixed-endian layout: first three fields little-endian.
  const uint8_t attendu[16] = {0x94, 0xF8, 0x05, 0x9F, 0x75, 0x1D, 0x19, 0x44,
                               0x92, 0x90, 0x49, 0x72, 0x6A, 0x62, 0xFA, 0xA8};
  EXPECT_EQ(0, memcmp(b.data(), attendu, 16));
  EXPECT_EQ(TGUID::FromBytes(attendu), g);
  // The length is right, but the final Z is no hexadecimal digit.
  EXPECT_FALSE(TGUID::TryParse("{9F05F894-1D75-4419-9290-49726A62FAAZ}"));
  EXPECT_FALSE(TGUID::TryParse("9F05F894"));
  EXPECT_NE(NouveauGUID(), NouveauGUID());
  // Random GUIDs carry version 4 and variant 1.
  for (int i = 0; i < 50; ++i) {
    TGUID n = NouveauGUID();
    EXPECT_EQ(n.D3 >> 12, 4);
    // The variant is the binary prefix 10, so D4[0] lies in 0x80..0xBF and the shift leaves 2.
    EXPECT_EQ(n.D4[0] >> 6, 2);
  }
}

}  // namespace essai_core_text_format
