/*
 * Converts between UTF-8 and UTF-16 and counts in UTF-16 units. Decoder reads one code point and
 * moves the index, Encoder writes one back, and the public functions are loops over one or both of
 * them. EstUtf8Valide alone works on the raw bytes, and must accept the same sequences as Decoder.
 */
#include "platform/Utf16.h"

#include <cstdint>
#include <cstring>

namespace kc::platform {
namespace {

// Decodes one code point at s[i], advancing i; U+FFFD for a bad sequence.
char32_t Decoder(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int suite;
  char32_t cp;
  if ((c & 0xE0) == 0xC0) {
    suite = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    suite = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    suite = 3;
    cp = c & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < suite; ++k) {
    // A byte that does not continue the sequence is left unread, so E2 41 gives U+FFFD and then
    // the letter A.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    // For E2 82 AC, cp goes from 2 to 0x82 and then to 0x20AC.
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  // Smallest value allowed for each number of continuation bytes; C0 AF decodes to 0x2F, below
  // 0x80, and is refused as overlong.
  static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
  if (cp < minimum[suite] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

void Encoder(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string Utf8VersUtf16(std::string_view s) {
  std::u16string r;
  // Never too small: a sequence gives at most as many units as it has bytes.
  r.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t cp = Decoder(s, i);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, split into 0xD83D and 0xDE00.
      cp -= 0x10000;
      r += static_cast<char16_t>(0xD800 + (cp >> 10));
      r += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      r += static_cast<char16_t>(cp);
    }
  }
  return r;
}

std::string Utf16VersUtf8(std::u16string_view s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    Encoder(c, r);
  }
  return r;
}

size_t LongueurUtf16(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) n += Decoder(s, i) >= 0x10000 ? 2 : 1;
  return n;
}

std::string PremiersUtf16(std::string_view s, int64_t n) {
  std::u16string u = Utf8VersUtf16(s);
  if (n < 0) n = 0;
  if (static_cast<int64_t>(u.size()) <= n) return std::string(s);
  size_t fin = static_cast<size_t>(n);
  // Keeping one unit of U+1F600 would end on 0xD83D, so the cut moves back and the result is
  // empty.
  if (fin > 0 && u[fin - 1] >= 0xD800 && u[fin - 1] <= 0xDBFF) --fin;
  u.resize(fin);
  return Utf16VersUtf8(u);
}

std::string Utf8Valide(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  if (i == s.size()) return std::string(s);
  std::string r(s.substr(0, i));
  r.reserve(s.size());
  while (i < s.size()) Encoder(Decoder(s, i), r);
  return r;
}

bool EstUtf8Valide(std::string_view s) {
  // The sequences Decoder accepts: no overlong form, no surrogate, nothing
  // above U+10FFFF.
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  auto suite = [&](size_t k) { return (p[k] & 0xC0) == 0x80; };
  size_t i = 0;
  while (i < n) {
    // Eight ASCII bytes at a time.
    if (i + 8 <= n) {
      uint64_t bloc;
      // Copied with memcpy because p + i may not be aligned for a 64-bit read.
      std::memcpy(&bloc, p + i, 8);
      if ((bloc & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
    } else if (c >= 0xC2 && c <= 0xDF) {
      // C0 and C1 could only start overlong forms, so two-byte sequences begin at C2.
      if (i + 1 >= n || !suite(i + 1)) return false;
      i += 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      if (i + 2 >= n || !suite(i + 1) || !suite(i + 2)) return false;
      // E0 followed by less than A0 would be overlong, and ED followed by A0 or more would encode
      // a surrogate: ED A0 80 is U+D800.
      if ((c == 0xE0 && p[i + 1] < 0xA0) || (c == 0xED && p[i + 1] >= 0xA0)) return false;
      i += 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      if (i + 3 >= n || !suite(i + 1) || !suite(i + 2) || !suite(i + 3)) return false;
      // F0 followed by less than 90 would be overlong; F4 90 80 80 would be 0x110000, past the
      // last code point.
      if ((c == 0xF0 && p[i + 1] < 0x90) || (c == 0xF4 && p[i + 1] >= 0x90)) return false;
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

std::string TransformerCodePoints(std::string_view s, char32_t (*f)(char32_t)) {
  std::string r;
  r.reserve(s.size());
  // The result of f is encoded without a check, so f must return a valid code point.
  for (size_t i = 0; i < s.size();) Encoder(f(Decoder(s, i)), r);
  return r;
}

}  // namespace kc::platform
