#pragma once
// Conversions between the program's UTF-8 strings and UTF-16, and counting in
// UTF-16 code units where lengths and positions are specified that way.
// Invalid UTF-8 sequences become U+FFFD; unpaired surrogates likewise.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kc::platform {

std::u16string Utf8VersUtf16(std::string_view s);
std::string Utf16VersUtf8(std::u16string_view s);
// Number of UTF-16 code units of a UTF-8 text.
size_t LongueurUtf16(std::string_view s);
// The first n UTF-16 code units of a UTF-8 text (all of it when shorter); a
// surrogate pair that the cut would split is left out whole.
std::string PremiersUtf16(std::string_view s, int64_t n);
// The text itself when it is valid UTF-8; otherwise a copy in which every
// invalid sequence became U+FFFD.
std::string Utf8Valide(std::string_view s);
// True when Utf8Valide would answer the text unchanged (checked in place,
// nothing allocated).
bool EstUtf8Valide(std::string_view s);
// Applies f to each code point (U+FFFD for an invalid sequence) and encodes
// the results.
std::string TransformerCodePoints(std::string_view s, char32_t (*f)(char32_t));

}  // namespace kc::platform
