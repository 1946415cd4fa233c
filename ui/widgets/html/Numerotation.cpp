/*
 * Writes an item's number as label text, replacing what the caller's string held; letters are
 * built lowest place first, Roman numerals place by place from the thousands down.
 */
#include "ui/widgets/html/Numerotation.h"

#include <algorithm>

namespace kc::ui {

namespace {

// One decimal digit in Roman numerals, with the letters of its place.
void ChiffreRomain(uint32_t chiffre, char un, char cinq, char dix, std::string& texte) {
  if (chiffre == 9) {
    texte += un;
    texte += dix;
  } else if (chiffre >= 5) {
    // 7 gives cinq, then un twice: "VII" in the units.
    texte += cinq;
    texte.append(chiffre - 5, un);
  } else if (chiffre == 4) {
    texte += un;
    texte += cinq;
  } else {
    texte.append(chiffre, un);
  }
}

}  // namespace

void TNumerotation::IntToTypeNumerotation(uint32_t AValue, TypeNumerotation AFormat, std::string& texte) {
  texte.clear();
  switch (AFormat) {
    case TypeNumerotation::n123:
      texte = std::to_string(AValue);
      break;
    case TypeNumerotation::nABC: {
      // Bijective base 26: the digits run from 1 ("A") to 26 ("Z").
      uint32_t valeur = AValue & 0xFFFF;
      while (valeur != 0) {
        // 28 gives 27 % 26 = 1, "B", then 27 / 26 = 1, "A": "BA", which the reversal turns into
        // "AB".
        const uint32_t reste = (valeur - 1) % 26;
        texte += static_cast<char>('A' + reste);
        valeur = (valeur - 1) / 26;
      }
      std::reverse(texte.begin(), texte.end());
      break;
    }
    case TypeNumerotation::NRoman:
      // 1994 gives "M", then "CM", "XC" and "IV".
      texte.append(AValue / 1000, 'M');
      ChiffreRomain(AValue / 100 % 10, 'C', 'D', 'M', texte);
      ChiffreRomain(AValue / 10 % 10, 'X', 'L', 'C', texte);
      ChiffreRomain(AValue % 10, 'I', 'V', 'X', texte);
      break;
  }
}

}  // namespace kc::ui
