#include "app/Mapping.h"

namespace kc {

int ComparerOrdinalUtf16(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    // Equal prefixes end on a character boundary, so x and y are either both
    // lead bytes or both continuation bytes of same-length sequences. A lead
    // byte of a 4-byte sequence (F0..F4) against one of U+E000..U+FFFF (EE,
    // EF): the surrogate pair comes first in UTF-16.
    if (x >= 0xF0 && (y == 0xEE || y == 0xEF)) return -1;
    if (y >= 0xF0 && (x == 0xEE || x == 0xEF)) return 1;
    return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace kc
