/*
 * Lowercases UTF-8 texts by French rules and reduces them to US-ASCII through ICU. The reduction
 * decodes the text to UTF-16, then maps one code point at a time: ASCII as is, then a fixed table,
 * then compatibility decomposition, with '?' as the last resort.
 */
#include "platform/ConversionTexte.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace kc::platform {

namespace {

// Naming the locale keeps the lowercase mapping independent of the process's default locale.
const icu::Locale& Francais() {
  static const icu::Locale fr("fr", "FR");
  return fr;
}

}  // namespace

std::string EnMinuscules(std::string_view texte) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(texte.data(), static_cast<int32_t>(texte.size())));
  std::string r;
  u.toLower(Francais()).toUTF8String(r);
  return r;
}

char CaractereUsAscii(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  switch (c) {  // punctuation that decomposition does not reach
    case 0x2018: case 0x2019: case 0x201A: case 0x2032: return '\'';
    case 0x201C: case 0x201D: case 0x201E: case 0x2033: return '"';
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212: case 0x00AD: return '-';
    case 0x00AB: case 0x2039: return '<';
    case 0x00BB: case 0x203A: return '>';
    case 0x00A9: return 'c';
    case 0x00AE: return 'r';
    case 0x00D7: return 'x';
    case 0x00F7: return '/';
    case 0x00B7: case 0x2022: return '.';
    case 0x00A6: return '|';
    case 0x00D0: case 0x0110: return 'D';
    case 0x00F0: case 0x0111: return 'd';
    case 0x00D8: return 'O';
    case 0x00F8: return 'o';
    case 0x0141: return 'L';
    case 0x0142: return 'l';
    case 0x0131: return 'i';
    default: break;
  }
  // The normalizer is a shared instance owned by ICU and must not be deleted.
  UErrorCode err = U_ZERO_ERROR;
  const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(err);
  if (U_FAILURE(err)) return '?';
  // 'é' decomposes to 'e' and U+0301 and gives 'e'. The ligature 'ﬁ' decomposes to 'f' and 'i',
  // and since 'i' is not a mark the answer is '?', which keeps one output byte per character.
  icu::UnicodeString d = nfkd->normalize(icu::UnicodeString(static_cast<UChar32>(c)), err);
  if (U_FAILURE(err) || d.length() == 0) return '?';
  // One ASCII base followed only by combining marks.
  UChar32 base = d.char32At(0);
  if (base >= 0x80) return '?';
  for (int32_t i = U16_LENGTH(base); i < d.length();) {
    UChar32 m = d.char32At(i);
    if (u_getCombiningClass(m) == 0 && u_charType(m) != U_NON_SPACING_MARK) return '?';
    i += U16_LENGTH(m);
  }
  return static_cast<char>(base);
}

std::string VersUsAscii(std::string_view texte) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(texte.data(), static_cast<int32_t>(texte.size())));
  std::string r;
  r.reserve(texte.size());
  // The step is 2 units for a surrogate pair, so an emoji yields a single '?' rather than two.
  // Malformed UTF-8 was decoded to U+FFFD and also ends up as '?'.
  for (int32_t i = 0; i < u.length();) {
    UChar32 c = u.char32At(i);
    r.push_back(CaractereUsAscii(static_cast<char32_t>(c)));
    i += U16_LENGTH(c);
  }
  return r;
}

}  // namespace kc::platform
