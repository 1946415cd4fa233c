// The labels of ordered lists: decimal, letters written highest place first
// in bijective base 26, Roman numerals with the thousands as repeated "M".
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ui/widgets/html/Numerotation.h"

namespace essai_ui_widgets_html_numerotation {

using namespace kc::ui;

// Runs one table of values through the three label styles, then checks which bits of a value each
// style uses. A single string is handed to the conversions one after the other, so every call has
// to replace what the previous one left in it.
struct Cas {
  uint32_t Valeur;
  const char* Chiffres;
  const char* Lettres;
  const char* Romain;
};

TEST(Numerotation, LabelsOfATableOfValues) {
  const Cas cas[] = {
      {0, "0", "", ""},          {1, "1", "A", "I"},           {4, "4", "D", "IV"},
      {9, "9", "I", "IX"},       {14, "14", "N", "XIV"},       {26, "26", "Z", "XXVI"},
      {27, "27", "AA", "XXVII"}, {28, "28", "AB", "XXVIII"},   {52, "52", "AZ", "LII"},
      {53, "53", "BA", "LIII"},  {702, "702", "ZZ", "DCCII"},  {703, "703", "AAA", "DCCIII"},
      {999, "999", "ALK", "CMXCIX"}, {1000, "1000", "ALL", "M"}, {1234, "1234", "AUL", "MCCXXXIV"},
      {3999, "3999", "EWU", "MMMCMXCIX"},
  };
  for (const Cas& c : cas) {
    // The leftover text shows that the output is overwritten, not extended.
    std::string texte = "reste";
    TNumerotation::IntToTypeNumerotation(c.Valeur, TypeNumerotation::n123, texte);
    EXPECT_EQ(texte, c.Chiffres) << c.Valeur;
    // Bijective base 26 has no zero digit: 28 is 1*26 + 2, so "AB", and 703 is 1*676 + 1*26 + 1,
    // so "AAA".
    TNumerotation::IntToTypeNumerotation(c.Valeur, TypeNumerotation::nABC, texte);
    EXPECT_EQ(texte, c.Lettres) << c.Valeur;
    TNumerotation::IntToTypeNumerotation(c.Valeur, TypeNumerotation::NRoman, texte);
    EXPECT_EQ(texte, c.Romain) << c.Valeur;
  }
}

TEST(Numerotation, LettersUseTheLower16BitsOfTheValue) {
  std::string texte;
  TNumerotation::IntToTypeNumerotation(65536 + 28, TypeNumerotation::nABC, texte);
  EXPECT_EQ(texte, "AB");
  // The low 16 bits are 0 here, which gives the same empty label as the value 0.
  TNumerotation::IntToTypeNumerotation(65536, TypeNumerotation::nABC, texte);
  EXPECT_EQ(texte, "");
  // Decimal labels keep all 32 bits.
  TNumerotation::IntToTypeNumerotation(4294967295u, TypeNumerotation::n123, texte);
  EXPECT_EQ(texte, "4294967295");
}

}  // namespace essai_ui_widgets_html_numerotation
