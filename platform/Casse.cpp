/*
 * Changes the case of UTF-8 text, with a plain byte loop for ASCII and ICU for other code points.
 */
#include "platform/Casse.h"

#include <unicode/uchar.h>

#include "platform/Utf16.h"

namespace kc::platform {

std::string MajusculesAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = MajusculeAscii(c);
  return r;
}

std::string MinusculesAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = MinusculeAscii(c);
  return r;
}

bool EstMarqueSansChasse(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK; }

std::string MajusculesSimples(std::string_view s) {
  bool ascii = true;
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  // Pure ASCII needs no decoding. Otherwise u_toupper maps each code point to exactly one, so "ß"
  // stays "ß" rather than becoming "SS".
  if (ascii) return MajusculesAscii(s);
  return TransformerCodePoints(s, [](char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); });
}

}  // namespace kc::platform
