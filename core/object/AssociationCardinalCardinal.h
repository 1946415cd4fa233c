#pragma once
// An association from unsigned 32-bit keys to unsigned 32-bit values with a
// default value meaning absence (colour correspondences, colour counts).
// Keys and values are ordered as unsigned numbers; numbers own nothing, so
// releasing a value does nothing.

#include <cstdint>

#include "core/object/AssociationTriee.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

struct TTraitsCardinalCardinal {
  using Cle = uint32_t;
  using Valeur = uint32_t;
  static int ComparerCles(uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
  static int ComparerValeurs(uint32_t a, uint32_t b) { return ComparerCles(a, b); }
  static void LibererValeur(uint32_t) {}
};

class TAssociationCardinalCardinal_BASE : public TObjetInterfacable,
                                          public TAssociationTriee<TTraitsCardinalCardinal> {
  KC_CLASSE(TAssociationCardinalCardinal_BASE, TObjetInterfacable)

 public:
  TAssociationCardinalCardinal_BASE(uint32_t defaut, bool indexValeurs, bool possedeValeurs, bool cleUnique,
                                    bool libererSurDerniereRef = false)
      : TObjetInterfacable(libererSurDerniereRef),
        TAssociationTriee(defaut, indexValeurs, possedeValeurs, cleUnique) {}
  // Values not owned, unique keys.
  TAssociationCardinalCardinal_BASE(uint32_t defaut, bool indexValeurs)
      : TAssociationCardinalCardinal_BASE(defaut, indexValeurs, false, true) {}
};

class TAssociationCardinalCardinal : public TAssociationCardinalCardinal_BASE {
  KC_CLASSE(TAssociationCardinalCardinal, TAssociationCardinalCardinal_BASE)

 public:
  using TAssociationCardinalCardinal_BASE::TAssociationCardinalCardinal_BASE;
};

}  // namespace kc
