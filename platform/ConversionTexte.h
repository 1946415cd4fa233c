#pragma once
// Case mapping in the program's locale (French) and conversions to the
// one-byte character sets, through ICU. Texts are UTF-8.

#include <string>
#include <string_view>

namespace kc::platform {

std::string EnMinuscules(std::string_view texte);

// US-ASCII with the best-fit rules of code page 20127: a letter with
// diacritics becomes its base letter ('é' -> 'e'), compatibility forms their
// plain form (full-width 'Ａ' -> 'A', no-break space -> space), typographic
// quotes and dashes their ASCII form; any other character becomes '?'.
// Characters below 128 are kept. One output byte per input code point.
std::string VersUsAscii(std::string_view texte);
// One character of VersUsAscii, '?' when none fits.
char CaractereUsAscii(char32_t c);

}  // namespace kc::platform
