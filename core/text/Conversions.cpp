/*
 * Converts numbers and booleans to and from text without depending on the C locale. The Try
 * routines answer false on bad text and leave their output untouched; the StrTo routines for
 * numbers wrap them and raise EConvertError quoting the text as received. TryStrToInt builds on
 * the 64-bit parser and StrToBool on the floating-point one, so a change to either syntax reaches
 * those too.
 */
#include "core/text/Conversions.h"

#include <charconv>
#include <cmath>

#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "platform/Casse.h"

namespace kc {
namespace {

// The result is a view into the caller's text. Only blanks and tabs go; a line break stays and
// makes the number parsers refuse the text.
std::string_view Rogner(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string FloatToStr(long double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // to_chars ignores the C locale: "." whatever setlocale did.
  char buf[64];
  // Fifteen significant digits hide binary rounding, so 0.1 gives "0.1". The exponent form is then
  // rewritten below: "1e+20" becomes "1E20" and "1e-05" becomes "1E-5", with at least one exponent
  // digit kept.
  auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  if (ec != std::errc()) throw EConvertError("FloatToStr: value too long");
  std::string s(buf, fin);
  size_t e = s.find('e');
  if (e == std::string::npos) return s;
  std::string mantisse = s.substr(0, e);
  std::string exposant = s.substr(e + 1);
  bool negatif = !exposant.empty() && exposant[0] == '-';
  size_t i = (!exposant.empty() && (exposant[0] == '-' || exposant[0] == '+')) ? 1 : 0;
  while (i + 1 < exposant.size() && exposant[i] == '0') ++i;
  return mantisse + "E" + (negatif ? "-" : "") + exposant.substr(i);
}

bool TryStrToFloat(std::string_view texte, long double& v) {
  std::string_view s = Rogner(texte);
  if (s.empty()) return false;
  // Digits, one ".", an optional exponent: nothing read differently in
  // another locale (no hexadecimal, no "inf").
  size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  size_t chiffres = 0;
  bool nonNul = false;
  // Used only to tell overflow from underflow, since from_chars reports both alike: "123.4" gives
  // 3 and "0.001" gives -2. With its exponent added, "1e5000" gives 5001 and is refused, while
  // "1e-5000" gives -4999 and reads as zero.
  int64_t puissance = 0;  // decimal exponent of the first significant digit, roughly
  bool virgule = false;
  auto chiffre = [&](char c) {
    ++chiffres;
    if (c != '0' && !nonNul) nonNul = true;
    if (nonNul && !virgule) ++puissance;
    if (!nonNul && virgule) --puissance;
  };
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') chiffre(s[i++]);
  if (i < s.size() && s[i] == '.') {
    ++i;
    virgule = true;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') chiffre(s[i++]);
  }
  // At least one digit is required on either side of the point: "5." and ".5" pass, "." and "-" do
  // not.
  if (chiffres == 0) return false;
  bool exposantNegatif = false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) exposantNegatif = s[i++] == '-';
    size_t ex = 0;
    int64_t exposant = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      // Stops accumulating once far beyond any representable exponent, so the integer cannot
      // overflow; the remaining digits are still consumed.
      if (exposant < 100000000) exposant = exposant * 10 + (s[i] - '0');
      ++i, ++ex;
    }
    if (ex == 0) return false;
    puissance += exposantNegatif ? -exposant : exposant;
  }
  if (i != s.size()) return false;
  // from_chars ignores the C locale and takes no "+".
  std::string_view nombre = s.front() == '+' ? s.substr(1) : s;
  long double r = 0;
  auto [fin, ec] = std::from_chars(nombre.data(), nombre.data() + nombre.size(), r, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Too large is refused; too small reads as a zero of its sign.
    if (puissance > 0) return false;
    r = s.front() == '-' ? -0.0L : 0.0L;
  } else if (ec != std::errc() || fin != nombre.data() + nombre.size()) {
    return false;
  }
  v = r;
  return true;
}

long double StrToFloat(std::string_view texte) {
  long double v = 0;
  if (!TryStrToFloat(texte, v))
    throw EConvertError(Format("'%s' is not a valid floating point value", {texte}));
  return v;
}

bool TryStrToInt64(std::string_view texte, int64_t& v) {
  std::string_view s = Rogner(texte);
  if (s.empty()) return false;
  bool negatif = false;
  if (s[0] == '+' || s[0] == '-') {
    negatif = s[0] == '-';
    s.remove_prefix(1);
  }
  // The sign comes before the prefix, so "-$10" is -16. A bare "$" or "0x" followed by nothing is
  // refused.
  int base = 10;
  if (!s.empty() && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  // 128 bits leave room to check after each digit: r is at most 2^64 before the next
  // multiplication, so that step cannot wrap, however long the text.
  unsigned __int128 r = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    r = r * base + static_cast<unsigned>(d);
    if (r > (static_cast<unsigned __int128>(1) << 64)) return false;
  }
  // Unsigned hexadecimal fills the bit pattern: "$FFFFFFFFFFFFFFFF" gives -1.
  if (base == 16 && !negatif && r <= UINT64_MAX) {
    v = static_cast<int64_t>(static_cast<uint64_t>(r));  // hexadecimal covers the 64 bits
    return true;
  }
  if (negatif) {
    // The negative side reaches one further, to 2^63; negating in 128 bits keeps that value from
    // overflowing.
    if (r > static_cast<unsigned __int128>(INT64_MAX) + 1) return false;
    v = static_cast<int64_t>(-static_cast<__int128>(r));
  } else {
    if (r > INT64_MAX) return false;
    v = static_cast<int64_t>(r);
  }
  return true;
}

int64_t StrToInt64(std::string_view texte) {
  int64_t v = 0;
  if (!TryStrToInt64(texte, v)) throw EConvertError(Format("'%s' is not a valid integer value", {texte}));
  return v;
}

bool TryStrToInt(std::string_view texte, int32_t& v) {
  int64_t r = 0;
  if (!TryStrToInt64(texte, r)) return false;
  std::string_view s = Rogner(texte);
  // The text has already parsed, so these characters can only come from a hexadecimal prefix.
  // "$FFFFFFFF" gives -1, whereas "4294967295" is refused as out of range.
  bool hexa = s.find('$') != std::string_view::npos || s.find('x') != std::string_view::npos ||
              s.find('X') != std::string_view::npos;
  if (hexa && r >= 0 && r <= UINT32_MAX) {
    v = static_cast<int32_t>(static_cast<uint32_t>(r));
    return true;
  }
  if (r < INT32_MIN || r > INT32_MAX) return false;
  v = static_cast<int32_t>(r);
  return true;
}

int32_t StrToInt(std::string_view texte) {
  int32_t v = 0;
  if (!TryStrToInt(texte, v)) throw EConvertError(Format("'%s' is not a valid integer value", {texte}));
  return v;
}

bool StrToBool(std::string_view texte) {
  long double n = 0;
  // Numbers are tried first: any non-zero value is true, so "-1" and "0.5" are true and "0.0" is
  // false. Only then are the two words compared, without regard to case.
  if (TryStrToFloat(texte, n)) return n != 0;
  std::string s = platform::MinusculesAscii(Rogner(texte));
  if (s == "true") return true;
  if (s == "false") return false;
  throw EConvertError(Format("'%s' is not a valid boolean value", {texte}));
}

}  // namespace kc
