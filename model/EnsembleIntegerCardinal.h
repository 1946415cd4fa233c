#pragma once
// A sorted set of (genre, number) pairs, in which the web-service support
// collects items of several kinds: ordered by genre (signed), then number
// (unsigned), without duplicates; copies share their storage until one is
// written.

#include <cstdint>
#include <vector>

#include "core/xi/Listes.h"

namespace kc {

struct TypeIntegerCardinal {
  int32_t Genre = 0;
  uint32_t Numero = 0;

  friend bool operator==(const TypeIntegerCardinal&, const TypeIntegerCardinal&) = default;
};
using TIntegerCardinalDynArray = std::vector<TypeIntegerCardinal>;

struct TComparaisonIntegerCardinal_ {
  static int32_t Comparer(const TypeIntegerCardinal& a, const TypeIntegerCardinal& b) {
    if (a.Genre != b.Genre) return a.Genre < b.Genre ? -1 : 1;
    return a.Numero < b.Numero ? -1 : (a.Numero > b.Numero ? 1 : 0);
  }
};

class TypeEnsembleIntegerCardinal : public TEnsembleTrie_<TypeIntegerCardinal, TComparaisonIntegerCardinal_> {
  using B = TEnsembleTrie_<TypeIntegerCardinal, TComparaisonIntegerCardinal_>;

 public:
  using B::B;
  TypeEnsembleIntegerCardinal(const B& b) : B(b) {}  // NOLINT: set algebra results
  using TIterateurFwd = B::TIterateurFwd;
  using B::Capacite;

  TIterateurFwd GetEnumerator() const { return begin(); }
};

}  // namespace kc
