#pragma once
// How marks, coefficients and scales of the marking interface travel: one
// double each. In the base a mark is a 16-bit word (sign, integer part 0 to
// 127, hundredths) or one of the seven codes 0xFFF9 to 0xFFFF; a coefficient
// or a scale is a 16-bit word without sign (integer part 0 to 255).

#include <cstdint>

#include "webservice/KcSvcW_soap.h"

namespace kc {

// A mark as sent: its signed value, or the code as its unsigned 16-bit value
// (65529 to 65535).
TKcSvcWNote NoteSvcWDeNote(uint16_t note);
// A mark as received. A double whose integer part (truncated) is a code,
// read as signed (-7 to -1) or unsigned (65529 to 65535), is that code: -2.5
// is "no mark yet". Any other double becomes the mark of its value
// (hundredths truncated after adding 0.01). False, `note` untouched, for a
// value that is not finite or whose integer part exceeds 127: it would run
// into the sign bit.
bool NoteDeNoteSvcW(TKcSvcWNote reel, uint16_t& note);

// A coefficient or a scale as sent.
TKcSvcWCoefficient CoefficientSvcWDeDecimal(uint16_t decimal);
// A coefficient or a scale as received (hundredths truncated after adding
// 0.01): 2.5 is 2 * 256 + 50. False, `decimal` untouched, for a value that is
// not finite or lies outside 0 to 255.99: its integer part would be kept
// modulo 256.
bool DecimalDeCoefficientSvcW(double reel, uint16_t& decimal);

}  // namespace kc
