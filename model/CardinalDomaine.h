#pragma once
// A number (a course, a relation, a resource) paired with the weeks that
// concern it, the sorted set of such pairs and the ordered list of them.
// Both collections share their storage between copies until one is written.
//
// The set orders by number (unsigned), then by ComparerDomaines (the later
// highest differing week is the greater). This is not the week-set order of
// TAssociationCardinalDomaine, which puts first the set holding the first
// differing week.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "core/xi/Listes.h"
#include "model/Domaine.h"

namespace kc {

struct TypeCardinalDomaine {
  uint32_t Numero = 0;
  TypeDomaine Domaine;

  void Init(uint32_t numero, TypeDomaine domaine) {
    Numero = numero;
    Domaine = domaine;
  }
  static TypeCardinalDomaine Creer(uint32_t numero, TypeDomaine domaine) {
    TypeCardinalDomaine c;
    c.Init(numero, domaine);
    return c;
  }
  // Equal numbers and equal weeks 1 to 52.
  friend bool operator==(const TypeCardinalDomaine& a, const TypeCardinalDomaine& b) {
    return a.Numero == b.Numero && a.Domaine == b.Domaine;
  }
};
using TypeCardinalDomaineDynArray = std::vector<TypeCardinalDomaine>;

struct TComparaisonCardinalDomaine_ {
  static int32_t Comparer(const TypeCardinalDomaine& a, const TypeCardinalDomaine& b) {
    if (a.Numero != b.Numero) return a.Numero < b.Numero ? -1 : 1;
    return ComparerDomaines(a.Domaine, b.Domaine);
  }
};

class TypeEnsembleCardinalDomaine : public TEnsembleTrie_<TypeCardinalDomaine, TComparaisonCardinalDomaine_> {
  using B = TEnsembleTrie_<TypeCardinalDomaine, TComparaisonCardinalDomaine_>;

 public:
  using B::B;
  TypeEnsembleCardinalDomaine(const B& b) : B(b) {}  // NOLINT: set algebra results
  using TIterateurFwd = B::TIterateurFwd;
  using B::Capacite;

  TIterateurFwd GetEnumerator() const { return begin(); }
};

// The pairs in insertion order, duplicates kept.
class TypeListeCardinalDomaine : public TListeOrdonnee_<TypeCardinalDomaine> {
  using B = TListeOrdonnee_<TypeCardinalDomaine>;

 public:
  using TIterateurFwd = B::TIterateurFwd;
  using B::Append;
  using B::Capacite;
  TypeListeCardinalDomaine() = default;
  TypeListeCardinalDomaine(std::initializer_list<TypeCardinalDomaine> v) { Append(v); }

  // Appends the other list's pairs in order (the list itself may be given).
  void Append(const TypeListeCardinalDomaine& autre) {
    const TypeCardinalDomaineDynArray v = autre.Items();
    B::Append(std::span<const TypeCardinalDomaine>(v));
  }
  // The list becomes those pairs; its storage is released first.
  void Assign(std::span<const TypeCardinalDomaine> v) {
    FCount = 0;
    FItems.reset();
    B::Append(v);
  }
  void Assign(std::initializer_list<TypeCardinalDomaine> v) {
    Assign(std::span<const TypeCardinalDomaine>(v.begin(), v.size()));
  }
  // Removes and answers the pair at that position (negative: from the end);
  // ERangeError outside the list.
  using B::Delete;
  const TypeCardinalDomaine& _GetVal(int32_t n) const { return GetVal(n); }
  TIterateurFwd GetEnumerator() const { return begin(); }
};

}  // namespace kc
