#pragma once
// The ordered association tables of the placement engine (app/Mapping.h):
// course number to weeks, pair of integers to list of integers (the weeks
// sorted by value), course number to course number (the resource cache). A
// missing key reads as the empty domain, the empty list and 0.

#include <cstdint>

#include "app/Mapping.h"
#include "core/xi/Listes.h"
#include "model/Domaine.h"
#include "model/MappingCardinalInteger.h"

namespace kc {

struct TypeDeuxIntegers {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TypeDeuxIntegers&, const TypeDeuxIntegers&) = default;
  friend bool operator<(const TypeDeuxIntegers& a, const TypeDeuxIntegers& b) {
    return a.X < b.X || (a.X == b.X && a.Y < b.Y);
  }
};

// By X, then Y.
struct TComparaisonDeuxIntegers_ {
  int operator()(const TypeDeuxIntegers& a, const TypeDeuxIntegers& b) const { return a < b ? -1 : (b < a ? 1 : 0); }
};
// The shorter list first, then element by element.
struct TComparaisonListeInteger_ {
  int operator()(const TypeListeInteger& a, const TypeListeInteger& b) const;
};
struct TComparaisonCardinal2_ {
  int operator()(uint32_t a, uint32_t b) const { return a < b ? -1 : (a > b ? 1 : 0); }
};

// Weeks have no order: the by-value positions end in reverse insertion order.
using TMappingCardinalDomaine = TMapping<uint32_t, TypeDomaine, TComparaisonCleCardinal_, TComparaisonSansOrdre>;
// AddTo appends to a key's list.
using TMappingDeuxIntegersListeInteger =
    TMapping<TypeDeuxIntegers, TypeListeInteger, TComparaisonDeuxIntegers_, TComparaisonListeInteger_>;
using TMappingCardinalCardinal = TMapping<uint32_t, uint32_t, TComparaisonCleCardinal_, TComparaisonCardinal2_>;

}  // namespace kc
