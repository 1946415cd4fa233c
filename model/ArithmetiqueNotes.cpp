#include "model/ArithmetiqueNotes.h"

namespace kc {

uint32_t DiviserNote(uint32_t a, uint16_t diviseur) {
  if (diviseur == 0) return PasEncoreNote;
  if (diviseur == 1) return a;
  const uint32_t entier = a >> 8;
  uint32_t q = entier / diviseur;
  const uint32_t r = entier % diviseur;
  // r < diviseur <= 65535: the sum stays far below 2^32.
  uint32_t h = ((a & 0xFF) + r * 100 + diviseur / 2) / diviseur;
  // A low byte above 99 (not a valid mark) can give more than one carry.
  q += h / 100;
  h %= 100;
  return (q << 8) + h;
}

}  // namespace kc
