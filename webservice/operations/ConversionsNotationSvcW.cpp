/*
 * Converts marks and coefficients between the base's 16-bit words and the doubles of the web
 * service. Sending cannot fail; receiving answers false, output untouched, when the value does not
 * fit the word.
 */
#include "webservice/operations/ConversionsNotationSvcW.h"

#include <cmath>

#include "core/base/Exception.h"
#include "model/ArithmetiqueNotes.h"

namespace kc {

TKcSvcWNote NoteSvcWDeNote(uint16_t note) {
  // The widening keeps the code unsigned, so 0xFFFF is sent as 65535.
  if (!EstNoteNumerique(note)) return static_cast<double>(note);
  return NoteEnReel(note);
}

bool NoteDeNoteSvcW(TKcSvcWNote reel, uint16_t& note) {
  const double valeur = reel;
  if (!std::isfinite(valeur)) return false;
  const double entier = std::trunc(valeur);
  if (entier >= -7 && entier <= -1) {
    // For example -7 gives 65536 - 7 = 65529, which is 0xFFF9.
    note = static_cast<uint16_t>(0x10000 + static_cast<int32_t>(entier));
    return true;
  }
  if (entier >= NonRendu && entier <= NoteIndefinie) {
    note = static_cast<uint16_t>(entier);
    return true;
  }
  try {
    note = ReelEnNote(valeur);
    return true;
  } catch (const ERangeError&) {
    return false;
  }
}

TKcSvcWCoefficient CoefficientSvcWDeDecimal(uint16_t decimal) { return DecimalEnReel(decimal); }

bool DecimalDeCoefficientSvcW(double reel, uint16_t& decimal) {
  // Testing finiteness first matters, since NaN passes both comparisons.
  if (!std::isfinite(reel) || reel < 0 || reel >= 256) return false;
  try {
    const uint32_t d = ReelEnDecimal(reel);
    // Kept on 16 bits only when nothing is lost.
    if (d > 0xFFFFu) return false;
    decimal = static_cast<uint16_t>(d);
    return true;
  } catch (const ERangeError&) {
    return false;
  }
}

}  // namespace kc
