#pragma once
// Conversions between the program's UTF-8 texts and one-byte code pages
// (through ICU). The one-byte texts of the system use Windows-1252
// (kPageCodeAnsi). A character the code page cannot hold becomes '?'.

#include <string>
#include <string_view>

namespace kc::platform {

inline constexpr int kPageCodeAnsi = 1252;
inline constexpr int kPageCodeAscii = 20127;

// UTF-8 text to the bytes of the code page; raises std::invalid_argument for
// a code page we do not know.
std::string Utf8VersPageCode(std::string_view texte, int pageCode);
// Bytes of the code page to UTF-8 text.
std::string PageCodeVersUtf8(std::string_view octets, int pageCode);

}  // namespace kc::platform
