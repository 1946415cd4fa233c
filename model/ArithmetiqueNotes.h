#pragma once
// Marks as fixed-point values: a mark is the integer part times 256 plus the
// hundredths (0 to 99), so 12.50 is 0x0C32 and 20.00 is 0x1400; the words
// 0xFFF9 to 0xFFFF are codes, not numbers. Coefficients and scales use the
// same layout; sums and quotients are computed on 32 bits.

#include <cstdint>

namespace kc {

// No mark yet; also the result of a division by zero.
inline constexpr uint32_t PasEncoreNote = 0xFFFE;

// a divided by a whole number: the integer part is divided and its remainder
// carried into the hundredths, which are rounded to nearest, halves up (a
// hundredths result of 100 or more carries into the integer part).
// diviseur 1 gives a unchanged, diviseur 0 gives PasEncoreNote.
uint32_t DiviserNote(uint32_t a, uint16_t diviseur);

}  // namespace kc
