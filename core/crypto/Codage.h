#pragma once
// Random texts from chosen character classes, for generated passwords and
// codes. Letters and digits that are easy to confuse (0, 1, i, l, o, I, L, O)
// are in no alphabet. Every draw comes from the cryptographic generator.

#include <array>
#include <cstdint>
#include <string>

#include "core/base/EnumSet.h"

namespace kc {

enum TypePwdChar : uint8_t { tcNum, tcLet, tcMin, tcMaj, tcSpe };
using TypePwdChars = EnumSet<TypePwdChar, tcNum, tcSpe>;
// Per class, the largest number of its characters in a result (-1: no limit).
using TypeOccurencesMax = std::array<int32_t, 5>;

class TCustomCodage {
 public:
  TCustomCodage() = delete;

  // The alphabet of a class.
  static const char* Alphabet(TypePwdChar classe);

  // Without mandatory classes: each character is drawn from the alphabets of
  // the possible classes joined in class order; without repetition a drawn
  // character leaves the pool. A length above the pool without repetition,
  // or any length from an empty pool, raises ERangeError before drawing.
  // With mandatory classes: a usable class is drawn, then one of its
  // characters, each class within its limit; once as many characters remain
  // as mandatory classes not represented yet, one of each of those ends the
  // text; drawing stops early when no mandatory class is usable any more.
  static std::string GetRandomString(int32_t nombreCaracteres, bool sansRepetition,
                                     const TypeOccurencesMax& occurencesMax, TypePwdChars obligatoires,
                                     TypePwdChars possibles);
  static std::string GetRandomString(int32_t nombreCaracteres, bool sansRepetition, TypePwdChars obligatoires,
                                     TypePwdChars possibles);
};

}  // namespace kc
