#pragma once
// A session (one course in one week) and the sorted set of sessions that the
// course queries and the placement engine exchange: ordered by course, then
// week, without duplicates; copies share their storage until one is written.

#include <cstdint>
#include <initializer_list>

#include "core/xi/Listes.h"
#include "model/Domaine.h"

namespace kc {

struct TypeSeance {
  TypeIntervalleDomaineHebdomadaire Semaine = 1;  // 1..52
  uint32_t NumeroCours = 0;

  friend bool operator==(const TypeSeance&, const TypeSeance&) = default;
  friend bool operator<(const TypeSeance& a, const TypeSeance& b) {
    return a.NumeroCours != b.NumeroCours ? a.NumeroCours < b.NumeroCours : a.Semaine < b.Semaine;
  }
};

struct TComparaisonSeance_ {
  static int32_t Comparer(const TypeSeance& a, const TypeSeance& b) { return a < b ? -1 : (b < a ? 1 : 0); }
};

class TypeEnsembleSeance : public TEnsembleTrie_<TypeSeance, TComparaisonSeance_> {
  using B = TEnsembleTrie_<TypeSeance, TComparaisonSeance_>;

 public:
  using B::B;
  TypeEnsembleSeance(const B& b) : B(b) {}  // NOLINT: set algebra results
  using TIterateurFwd = B::TIterateurFwd;
  using B::Capacite;

  TIterateurFwd GetEnumerator() const { return begin(); }
};

}  // namespace kc
