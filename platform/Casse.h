#pragma once
// Case mapping of UTF-8 texts, code point by code point (the simple Unicode
// mappings, which keep one character for one character), and of ASCII
// letters alone (machine names, switches, hexadecimal), never through the C
// locale.

#include <string>
#include <string_view>

namespace kc::platform {

// Upper case of every code point; invalid UTF-8 sequences become U+FFFD.
std::string MajusculesSimples(std::string_view s);

// a-z to A-Z (and back); every other byte unchanged, UTF-8 sequences included.
constexpr char MajusculeAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char MinusculeAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string MajusculesAscii(std::string_view s);
std::string MinusculesAscii(std::string_view s);

// True for a character of the Unicode category Mn (non-spacing mark), which
// belongs to the character before it when a text is stepped through.
bool EstMarqueSansChasse(char32_t c);

}  // namespace kc::platform
