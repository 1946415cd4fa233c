#pragma once
// TGUID: a 128-bit identifier of classes and interfaces, in the Windows layout
// (one 32-bit, two 16-bit and eight 8-bit fields). Its binary form is the
// mixed-endian one (first three fields little-endian).

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kc {

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  std::array<uint8_t, 8> D4{};

  // Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional, any case).
  // Usable at compile time for interface identifiers.
  static constexpr TGUID Parse(std::string_view s) {
    auto r = TryParse(s);
    if (!r) throw std::invalid_argument("invalid GUID text");
    return *r;
  }
  static constexpr std::optional<TGUID> TryParse(std::string_view s) {
    if (s.size() == 38) {
      if (s.front() != '{' || s.back() != '}') return std::nullopt;
      s = s.substr(1, 36);
    }
    if (s.size() != 36) return std::nullopt;
    if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return std::nullopt;
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    auto field = [&](size_t pos, size_t len, uint64_t& out) -> bool {
      out = 0;
      for (size_t i = 0; i < len; ++i) {
        int h = hex(s[pos + i]);
        if (h < 0) return false;
        out = out * 16 + static_cast<uint64_t>(h);
      }
      return true;
    };
    TGUID g;
    uint64_t v = 0;
    if (!field(0, 8, v)) return std::nullopt;
    g.D1 = static_cast<uint32_t>(v);
    if (!field(9, 4, v)) return std::nullopt;
    g.D2 = static_cast<uint16_t>(v);
    if (!field(14, 4, v)) return std::nullopt;
    g.D3 = static_cast<uint16_t>(v);
    for (size_t i = 0; i < 2; ++i) {
      if (!field(19 + 2 * i, 2, v)) return std::nullopt;
      g.D4[i] = static_cast<uint8_t>(v);
    }
    for (size_t i = 0; i < 6; ++i) {
      if (!field(24 + 2 * i, 2, v)) return std::nullopt;
      g.D4[2 + i] = static_cast<uint8_t>(v);
    }
    return g;
  }

  // "{9F05F894-1D75-4419-9290-49726A62FAA8}": upper case, with braces.
  std::string ToString() const;

  // The 16 bytes of the binary form (D1, D2, D3 little-endian, then D4).
  std::array<uint8_t, 16> ToBytes() const;
  static TGUID FromBytes(const uint8_t* bytes16);

  constexpr bool IsNull() const { return *this == TGUID{}; }
  constexpr bool operator==(const TGUID&) const = default;
  constexpr auto operator<=>(const TGUID&) const = default;
};

inline constexpr TGUID GUID_NULL{};

// A fresh random GUID (version 4).
TGUID NouveauGUID();

struct TGUIDHash {
  size_t operator()(const TGUID& g) const noexcept {
    uint64_t a = (uint64_t(g.D1) << 32) | (uint64_t(g.D2) << 16) | g.D3;
    uint64_t b;
    std::memcpy(&b, g.D4.data(), 8);
    return std::hash<uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
  }
};

}  // namespace kc
