#pragma once
// The reading of a fuzz input: values and texts taken from the front of the
// bytes; past the end, zeros and empty texts.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fuzz {

struct TLecteur {
  const uint8_t* p;
  size_t reste;
  template <class T>
  T Lire() {
    T v{};
    const size_t n = std::min(sizeof(T), reste);
    std::memcpy(&v, p, n);
    p += n;
    reste -= n;
    return v;
  }
  std::string Octets(size_t n) {
    n = std::min(n, reste);
    std::string r(reinterpret_cast<const char*>(p), n);
    p += n;
    reste -= n;
    return r;
  }
  uint8_t Octet() { return Lire<uint8_t>(); }
};

}  // namespace fuzz
