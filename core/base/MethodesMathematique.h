#pragma once
// TMethodesMathematique: saturating Integer arithmetic with infinity
// sentinels, floor and rounding of reals, CRC-16 and CRC-32, narrowing of
// reals, and the 32-bit tick-count delay test; MulDiv.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/base/Exception.h"

namespace kc {

// Floating-point conversion errors (the narrowing of ReelEnSimple/ReelEnDouble).
class EMathError : public Exception {
 public:
  using Exception::Exception;
};
class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};
class EUnderflow : public EMathError {
 public:
  EUnderflow() : EMathError("Floating point underflow") {}
};
class EInexactResult : public EMathError {
 public:
  EInexactResult() : EMathError("Floating point inexact result") {}
};

// nombre × multiplicateur / diviseur, the product taken on 64 bits and the
// quotient rounded to the nearest integer, halves away from zero; -1 when
// the divisor is 0 or the result does not fit 32 bits.
int32_t MulDiv(int32_t nombre, int32_t multiplicateur, int32_t diviseur);

enum TypeArrondiEntier : uint8_t { ArrondiParDefaut = 0, ArrondiAuPlusProche = 1, ArrondiParExces = 2 };

class TMethodesMathematique {
 public:
  static constexpr int32_t MaxInt = 2147483647;
  // MaxInt stands for +infinity, -MaxInt for -infinity. Adds i to r without
  // overflow; the answer is true when r ends at (or near) -infinity.
  static bool IncrementerSansDebordement(int32_t& r, int32_t i);
  // Floor of x as an Integer, clamped to [-MaxInt, MaxInt].
  static int32_t PartieEntiere(long double x);
  // Rounds by the given mode; any other mode rounds half to even.
  static int32_t ReelEnEntier(uint8_t arrondi, long double x);

  // CRC-16/ARC (reflected 0xA001, initial 0, no final inversion).
  static uint16_t Crc16(const void* buffer, size_t taille);
  // CRC-32 with the reflected polynomial 0xEDB88320, initial value 0 and no
  // final inversion (not the usual CRC-32 value).
  static uint32_t Crc32(const void* buffer, size_t taille);
  // The same over the UTF-16 little-endian bytes of a UTF-8 text.
  static uint32_t Crc32(std::string_view chaine);

  // x narrowed to single or double precision; raises EOverflow, EUnderflow
  // or EInexactResult when the value does not fit exactly.
  static float ReelEnSimple(long double x);
  static double ReelEnDouble(long double x);

  // True when delai is 0 or when (maintenant - debut), as unsigned 32-bit,
  // does not exceed delai.
  static bool DelaiNonEcoule(uint32_t maintenant, uint32_t debut, uint32_t delai) {
    return delai == 0 || static_cast<uint32_t>(maintenant - debut) <= delai;
  }
  // Milliseconds of a monotonic clock, on 32 bits (wraps like a tick count).
  static uint32_t NombreTicks();
  // Handles the main loop's messages one at a time for `millisecondes`, or
  // until the loop is asked to end. Main thread only.
  static void AttendreEnTraitantMessages(uint32_t millisecondes);
};

}  // namespace kc
