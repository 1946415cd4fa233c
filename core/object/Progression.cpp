#include "core/object/Progression.h"

#include <algorithm>

namespace kc {

using TRafraichirProgression = TValeursProgression::TRafraichir;

TRafraichirProgression TValeursProgression::SetValeur(uint32_t v) {
  if (v == FValeur) return TRafraichir::Rien;
  FValeur = v;
  return v == FMax || v == FMin ? TRafraichir::Immediat : TRafraichir::SiNecessaire;
}

TRafraichirProgression TValeursProgression::SetValeurMin(uint32_t v) {
  FMin = v;
  if (!Decompte()) FValeur = v;
  return TRafraichir::Immediat;
}

TRafraichirProgression TValeursProgression::SetValeurMax(uint32_t v) {
  if (v == FMax) return TRafraichir::Rien;
  FMax = v;
  if (Decompte()) FValeur = v;
  return TRafraichir::Immediat;
}

TRafraichirProgression TValeursProgression::Avancer(uint32_t pas) {
  // Computed wide: a step past the 32-bit range ends at the maximum.
  int64_t v = Decompte() ? int64_t{FValeur} - std::min(pas, FValeur) : int64_t{FValeur} + pas;
  if (v < FMin) v = FMin;
  if (v > FMax) v = FMax;
  FValeur = static_cast<uint32_t>(v);
  // Either bound is shown at once: counting down ends at the minimum.
  return FValeur == FMax || FValeur == FMin ? TRafraichir::Immediat : TRafraichir::SiNecessaire;
}

}  // namespace kc
