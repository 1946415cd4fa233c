#pragma once
// Format: the message formatting of the program. Placeholders are
//   % [index ":"] ["-"] [width] ["." precision] type
// with index, width and precision given as digits or "*" (taken from the
// arguments), and type one of d u x e f g n m p s (either case) or "%%".
//   %d, %u   integer; precision = minimum digits, zero-padded
//   %x       hexadecimal, upper case; precision = minimum digits; a negative
//            32-bit argument prints its 32-bit two's complement
//   %e %f %g %n %m  floating point ("." as decimal separator unless the
//            settings say otherwise); %n and %m group thousands
//   %p       pointer, 8 hexadecimal digits at least
//   %s       text (a number prints as text); precision = maximum characters
// An index ("%1:s") moves the argument cursor; following placeholders go on
// from there. A bad placeholder or a missing or mistyped argument raises
// EConvertError.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/base/Exception.h"

namespace kc {

class TVarRec {
 public:
  enum class Genre { Entier, EntierNonSigne, Entier64, Flottant, Texte, Pointeur, Caractere, Booleen };

  TVarRec(int v) : FGenre(Genre::Entier), FEntier(v) {}
  TVarRec(long v) : FGenre(Genre::Entier64), FEntier(v) {}
  TVarRec(long long v) : FGenre(Genre::Entier64), FEntier(v) {}
  TVarRec(unsigned v) : FGenre(Genre::EntierNonSigne), FEntier(static_cast<int64_t>(v)) {}
  TVarRec(unsigned long v) : FGenre(Genre::Entier64), FEntier(static_cast<int64_t>(v)) {}
  TVarRec(unsigned long long v) : FGenre(Genre::Entier64), FEntier(static_cast<int64_t>(v)) {}
  TVarRec(short v) : TVarRec(static_cast<int>(v)) {}
  TVarRec(unsigned short v) : TVarRec(static_cast<int>(v)) {}
  TVarRec(signed char v) : TVarRec(static_cast<int>(v)) {}
  TVarRec(unsigned char v) : TVarRec(static_cast<int>(v)) {}
  TVarRec(double v) : FGenre(Genre::Flottant), FFlottant(v) {}
  TVarRec(long double v) : FGenre(Genre::Flottant), FFlottant(static_cast<double>(v)) {}
  TVarRec(float v) : FGenre(Genre::Flottant), FFlottant(v) {}
  TVarRec(bool v) : FGenre(Genre::Booleen), FEntier(v) {}
  TVarRec(char v) : FGenre(Genre::Caractere), FTexte(1, v) {}
  TVarRec(const char* v) : FGenre(Genre::Texte), FTexte(v ? v : "") {}
  TVarRec(std::string_view v) : FGenre(Genre::Texte), FTexte(v) {}
  TVarRec(const std::string& v) : FGenre(Genre::Texte), FTexte(v) {}
  TVarRec(const void* v) : FGenre(Genre::Pointeur), FEntier(static_cast<int64_t>(reinterpret_cast<uintptr_t>(v))) {}

  Genre GetGenre() const { return FGenre; }
  int64_t Entier() const { return FEntier; }
  double Flottant() const { return FFlottant; }
  const std::string& Texte() const { return FTexte; }

 private:
  Genre FGenre;
  int64_t FEntier = 0;
  double FFlottant = 0;
  std::string FTexte;
};

struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
};

std::string Format(std::string_view format, std::initializer_list<TVarRec> args);
std::string Format(std::string_view format, std::initializer_list<TVarRec> args, const TFormatSettings& settings);

}  // namespace kc
