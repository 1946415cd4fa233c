#pragma once
// The Cardinal-to-Integer mapping of the course queries: the ordered
// association table (app/Mapping.h) with unsigned keys and signed values,
// and an optional reverse look-up by value (then key).

#include <cstdint>

#include "app/Mapping.h"

namespace kc {

struct TComparaisonCleCardinal_ {
  int operator()(uint32_t a, uint32_t b) const { return a < b ? -1 : (a > b ? 1 : 0); }
};
struct TComparaisonValeurInteger_ {
  int operator()(int32_t a, int32_t b) const { return a < b ? -1 : (a > b ? 1 : 0); }
};

using TMappingCardinalInteger = TMapping<uint32_t, int32_t, TComparaisonCleCardinal_, TComparaisonValeurInteger_>;
// Walks over the keys, or the values, of a mapping (in key order, or in
// value order when asked and kept).
using TIterateurMappingClef = TMappingCardinalInteger::TIterateurMapping<true>;
using TITerateurMappingValeur = TMappingCardinalInteger::TIterateurMapping<false>;

}  // namespace kc
