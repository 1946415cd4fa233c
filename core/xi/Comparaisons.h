#pragma once
// Three-way comparison helpers: each sets `resultat` to -1 when the left value
// is smaller, 1 when it is larger, 0 when they are equal, and answers true
// exactly when the result is not 0. Callers chain them over several keys; the
// first that answers true decides.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/base/DateTime.h"

namespace kc {

bool ComparaisonInteger(int32_t a, int32_t b, int& resultat);
bool ComparaisonBoolean(bool a, bool b, int& resultat);  // false before true
bool ComparaisonCardinal(uint32_t a, uint32_t b, int& resultat);
bool ComparaisonByte(uint8_t a, uint8_t b, int& resultat);
// Byte by byte from the first, unsigned.
bool ComparaisonOctets(const void* a, const void* b, size_t taille, int& resultat);
// French locale, case ignored, punctuation weighing less than letters.
bool ComparaisonString(std::string_view a, std::string_view b, int& resultat);
// The same, punctuation sorted as symbols (the string-sort option).
bool ComparaisonStringSansCasse(std::string_view a, std::string_view b, int& resultat);
bool ComparaisonDouble(double a, double b, int& resultat);
// Date-times (days as a double): bit-identical values are equal; otherwise
// equal when they differ by at most max(1e-12, 1e-12 x the smaller magnitude).
bool ComparaisonDateTime(double a, double b, int& resultat);
inline bool ComparaisonDateTime(TDateTime a, TDateTime b, int& resultat) {
  return ComparaisonDateTime(a.Valeur(), b.Valeur(), resultat);
}

}  // namespace kc
