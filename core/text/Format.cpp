/*
 * Expands directives of the form %[index:][-][width][.precision]type over a list of typed
 * arguments. Format walks the text once, copies ordinary characters, and for a directive reads its
 * parts in that order, takes the argument at argIndex, turns it into text, with a helper for most
 * number forms, and pads the result to the width. Separators come from the settings. A malformed
 * directive, a missing argument or a type mismatch ends the call through Invalide.
 */
#include "core/text/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "platform/Casse.h"

namespace kc {
namespace {

[[noreturn]] void Invalide(std::string_view format) {
  throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

// Characters of a UTF-8 text (code points), for width and precision.
size_t NbCaracteres(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Cuts where the character after the last kept one starts, so a UTF-8 sequence stays whole: "été"
// limited to 2 gives "ét", three bytes.
std::string Tronquer(const std::string& s, size_t maxCar) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == maxCar) return s.substr(0, i);
      ++n;
    }
  }
  return s;
}

// A separator goes in when the count of digits still to come is a multiple of 3: in 1234567, after
// the 1 (6 left) and the 4 (3 left). A zero separator turns grouping off.
std::string Grouper(const std::string& chiffres, char sep) {
  if (!sep) return chiffres;
  std::string r;
  size_t n = chiffres.size();
  for (size_t i = 0; i < n; ++i) {
    r += chiffres[i];
    size_t reste = n - i - 1;
    if (reste > 0 && reste % 3 == 0) r += sep;
  }
  return r;
}

// The digits of a number with "." whatever the C locale (printf would follow it).
std::string Chiffres(double v, std::chars_format forme, int prec) {
  prec = std::clamp(prec, 0, 1000);
  std::string buf(static_cast<size_t>(prec) + 400, '\0');  // 309 integer digits at most, sign, exponent
  auto [fin, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, forme, prec);
  if (ec != std::errc()) throw EConvertError("Format: number too long");
  buf.resize(static_cast<size_t>(fin - buf.data()));
  return buf;
}

std::string Fixe(double v, int prec, const TFormatSettings& fs, bool milliers) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  std::string s = Chiffres(v, std::chars_format::fixed, prec);
  // The sign comes off before grouping, which would count it as a digit and turn -123456 into
  // "-,123,456".
  bool neg = !s.empty() && s[0] == '-';
  if (neg) s.erase(0, 1);
  std::string entier = s, frac;
  if (auto p = s.find('.'); p != std::string::npos) {
    entier = s.substr(0, p);
    frac = s.substr(p + 1);
  }
  if (milliers) entier = Grouper(entier, fs.ThousandSeparator);
  std::string r = (neg ? "-" : "") + entier;
  if (!frac.empty()) r += fs.DecimalSeparator + frac;
  return r;
}

std::string Scientifique(double v, int prec, const TFormatSettings& fs) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  // prec counts significant digits, hence prec - 1 after the point: 1234.5 on 3 gives "1.23E+003".
  if (prec < 1) prec = 1;
  if (prec > 18) prec = 18;
  std::string s = Chiffres(v, std::chars_format::scientific, prec - 1);
  auto e = s.find('e');
  std::string mant = s.substr(0, e);
  int exposant = std::atoi(s.c_str() + e + 1);
  if (auto p = mant.find('.'); p != std::string::npos) mant[p] = fs.DecimalSeparator;
  std::string ex = std::to_string(std::abs(exposant));
  if (ex.size() < 3) ex.insert(0, 3 - ex.size(), '0');
  return mant + "E" + (exposant < 0 ? "-" : "+") + ex;
}

std::string General(double v, int prec, const TFormatSettings& fs) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (prec < 1 || prec > 18) prec = 15;
  std::string s = Chiffres(v, std::chars_format::general, prec);
  std::string mant = s, ex;
  if (auto e = s.find('e'); e != std::string::npos) {
    mant = s.substr(0, e);
    // atoi drops the "+" and the leading zero of the exponent: "1e-05" becomes "1E-5" and "1e+20"
    // becomes "1E20".
    int exposant = std::atoi(s.c_str() + e + 1);
    ex = "E" + std::to_string(exposant);
  }
  // Without a point nothing is trimmed, since the zeros of "100" count. p stays valid below
  // because only characters after it have gone.
  if (auto p = mant.find('.'); p != std::string::npos) {
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    if (mant.back() == '.') mant.pop_back();
    else mant[p] = fs.DecimalSeparator;
  }
  return mant + ex;
}

std::string Hexa(uint64_t v, int prec) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
  std::string s = buf;
  if (prec > 0 && static_cast<size_t>(prec) > s.size()) s.insert(0, prec - s.size(), '0');
  return s;
}

}  // namespace

std::string Format(std::string_view format, std::initializer_list<TVarRec> args) {
  return Format(format, args, TFormatSettings{});
}

std::string Format(std::string_view format, std::initializer_list<TVarRec> argList, const TFormatSettings& fs) {
  std::vector<const TVarRec*> args;
  args.reserve(argList.size());
  for (const auto& a : argList) args.push_back(&a);

  std::string out;
  size_t argIndex = 0;
  size_t i = 0;
  const size_t n = format.size();

  // Leaves valeur alone and returns false when there is no number, so the caller's default stands.
  // A "*" takes its number from the next argument, ahead of the value itself: "%*d" with 5 and 42
  // pads 42 to 5 characters.
  auto lireNombre = [&](int& valeur) -> bool {  // digits or '*'
    if (i < n && format[i] == '*') {
      ++i;
      if (argIndex >= args.size()) Invalide(format);
      const TVarRec* a = args[argIndex++];
      if (a->GetGenre() != TVarRec::Genre::Entier && a->GetGenre() != TVarRec::Genre::Entier64 &&
          a->GetGenre() != TVarRec::Genre::EntierNonSigne)
        Invalide(format);
      valeur = static_cast<int>(a->Entier());
      return true;
    }
    if (i < n && format[i] >= '0' && format[i] <= '9') {
      long v = 0;
      while (i < n && format[i] >= '0' && format[i] <= '9') {
        v = v * 10 + (format[i] - '0');
        if (v > 100000) Invalide(format);
        ++i;
      }
      valeur = static_cast<int>(v);
      return true;
    }
    return false;
  };

  while (i < n) {
    char c = format[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    ++i;
    if (i >= n) Invalide(format);
    if (format[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // [index ":"]
    {
      // Digits here may be an index or a width, and the ":" alone tells, so j looks ahead and i
      // moves only for an index; otherwise lireNombre reads the same digits again. An index also
      // moves the sequence on: "%1:s %s" takes arguments 1 and 2.
      size_t j = i;
      size_t index = 0;
      while (j < n && format[j] >= '0' && format[j] <= '9' && index < 100000) index = index * 10 + (format[j++] - '0');
      if (j > i && j < n && format[j] == ':') {
        argIndex = index;
        i = j + 1;
      }
    }
    bool gauche = false;
    if (i < n && format[i] == '-') {
      gauche = true;
      ++i;
    }
    int largeur = -1;
    lireNombre(largeur);
    int prec = -1;
    if (i < n && format[i] == '.') {
      ++i;
      // A point without digits means 0: "%.f" shows no decimals whereas "%f" shows 2.
      prec = 0;
      lireNombre(prec);
    }
    if (i >= n) Invalide(format);
    char type = platform::MinusculeAscii(format[i]);
    ++i;
    if (argIndex >= args.size()) Invalide(format);
    const TVarRec& a = *args[argIndex++];
    using G = TVarRec::Genre;
    bool entier = a.GetGenre() == G::Entier || a.GetGenre() == G::Entier64 || a.GetGenre() == G::EntierNonSigne ||
                  a.GetGenre() == G::Booleen;
    std::string s;
    switch (type) {
      case 'd':
      case 'u': {
        if (!entier) Invalide(format);
        int64_t v = a.Entier();
        if (type == 'u' && a.GetGenre() == G::Entier) v = static_cast<uint32_t>(v);
        bool neg = v < 0;
        // The smallest int64_t has no positive counterpart, so 1 is added before negating and
        // given back in uint64_t.
        std::string chiffres =
            neg ? std::to_string(static_cast<uint64_t>(-(v + 1)) + 1) : std::to_string(static_cast<uint64_t>(v));
        // The zeros go in before the sign: -42 with "%.5d" gives "-00042".
        if (prec > 0 && static_cast<size_t>(prec) > chiffres.size()) chiffres.insert(0, prec - chiffres.size(), '0');
        s = (neg ? "-" : "") + chiffres;
        break;
      }
      case 'x': {
        if (!entier) Invalide(format);
        uint64_t v = static_cast<uint64_t>(a.Entier());
        // A negative 32-bit integer has been widened to 64 bits; the mask brings -1 back to
        // "FFFFFFFF".
        if (a.GetGenre() == G::Entier || a.GetGenre() == G::EntierNonSigne) v &= 0xFFFFFFFFull;
        s = Hexa(v, prec);
        break;
      }
      case 'p': {
        if (a.GetGenre() != G::Pointeur) Invalide(format);
        s = Hexa(static_cast<uint64_t>(a.Entier()), 8);
        break;
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm': {
        double v;
        if (a.GetGenre() == G::Flottant)
          v = a.Flottant();
        else if (entier)
          v = static_cast<double>(a.Entier());
        else
          Invalide(format);
        // The default precision is 15 digits for e and g and 2 decimals for the rest; n and m
        // group thousands, f does not.
        if (type == 'e') s = Scientifique(v, prec < 0 ? 15 : prec, fs);
        else if (type == 'g') s = General(v, prec < 0 ? 15 : prec, fs);
        else s = Fixe(v, prec < 0 ? 2 : prec, fs, type != 'f');
        break;
      }
      case 's': {
        switch (a.GetGenre()) {
          case G::Texte:
          case G::Caractere: s = a.Texte(); break;
          case G::Booleen: s = a.Entier() ? "True" : "False"; break;
          case G::Flottant: s = General(a.Flottant(), 15, fs); break;
          case G::Pointeur: s = Hexa(static_cast<uint64_t>(a.Entier()), 8); break;
          default: s = std::to_string(a.Entier()); break;
        }
        // For a text the precision is a maximum length in characters: "%.3s" of "bonjour" gives
        // "bon".
        if (prec >= 0) s = Tronquer(s, static_cast<size_t>(prec));
        break;
      }
      default: Invalide(format);
    }
    // Counted in characters so that accented text lines up: "é" in "%5s" gets 4 blanks although it
    // takes 2 bytes. A text longer than the width is kept whole.
    size_t lg = NbCaracteres(s);
    if (largeur > 0 && static_cast<size_t>(largeur) > lg) {
      std::string pad(largeur - lg, ' ');
      s = gauche ? s + pad : pad + s;
    }
    out += s;
  }
  return out;
}

}  // namespace kc
