#pragma once
// Case mapping of UTF-8 texts, code point by code point (the simple Unicode
// mappings, which keep one character for one character).

#include <string>
#include <string_view>

namespace kc::platform {

// Upper case of every code point; invalid UTF-8 sequences become U+FFFD.
std::string MajusculesSimples(std::string_view s);

}  // namespace kc::platform
