#pragma once
// TypeEnsembleInteger: the sorted set of signed 32-bit integers of the
// planning data (ranks, identifiers, weeks), with the storage, sharing and
// iteration rules of the sorted sets of core/xi/Listes.h: ascending signed
// order, no duplicates, copies sharing their storage until one is written.

#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/xi/Listes.h"

namespace kc {

struct TComparaisonInteger_ {
  static int32_t Comparer(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
};

class TypeEnsembleInteger : public TEnsembleTrie_<int32_t, TComparaisonInteger_> {
  using B = TEnsembleTrie_<int32_t, TComparaisonInteger_>;

 public:
  using B::B;
  TypeEnsembleInteger(const B& b) : B(b) {}  // NOLINT: set algebra results
  using TIterateurFwd = B::TIterateurFwd;

  // The element removed; a negative position counts from the end.
  int32_t Delete(int32_t position) { return SupprimerA(position); }
  bool Remove(int32_t x) {
    int32_t p;
    if (!Dichotomy(x, p)) return false;
    SupprimerA(p);
    return true;
  }
  bool FindPos(int32_t x, int32_t& position) const { return Dichotomy(x, position); }
  TIterateurFwd GetEnumerator() const { return begin(); }
};

}  // namespace kc
