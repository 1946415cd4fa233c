#pragma once
// The labels of ordered-list items: decimal, letters, Roman numerals.

#include <cstdint>
#include <string>

#include "core/object/ClasseFinalisable.h"

namespace kc::ui {

enum class TypeNumerotation { n123, nABC, NRoman };

class TNumerotation : public TClasseNonInstanciable {
 public:
  // n123: the decimal text. nABC: capital letters in bijective base 26,
  // highest place first (1 "A", 26 "Z", 27 "AA", 53 "BA"), of the value's
  // lower 16 bits. NRoman: capital Roman numerals, thousands as repeated "M".
  // 0 gives an empty label in letters and Roman numerals.
  static void IntToTypeNumerotation(uint32_t AValue, TypeNumerotation AFormat, std::string& texte);
};

}  // namespace kc::ui
