#include "platform/Casse.h"

#include <unicode/uchar.h>

#include "platform/Utf16.h"

namespace kc::platform {

std::string MajusculesSimples(std::string_view s) {
  bool ascii = true;
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  if (ascii) {
    std::string r(s);
    for (char& c : r)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
  }
  return TransformerCodePoints(s, [](char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); });
}

}  // namespace kc::platform
