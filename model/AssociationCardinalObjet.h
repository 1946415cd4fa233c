#pragma once
// A sorted map from 32-bit unsigned keys to objects, with a default object
// that stands for the absence of a value (storing it under a key removes the
// key), optional ownership of the objects, and a second index by object so
// that an object stored under several keys is found, and freed, once.
//
// It is the sorted number map of model/AssociationCardinal.h over object
// references: slots that stay allocated once used, freed slots reused last
// first, a key index (unsigned keys, equal keys by object) and an object
// index (object addresses, then keys), arrays grown by 20.
//
// An association that owns its objects frees an object when no live key
// holds it any more: when its last key is removed or given another object,
// and when the association is emptied or destroyed (each object once).

#include <cstdint>
#include <functional>

#include "core/object/ObjetInterfacable.h"
#include "model/AssociationCardinal.h"

namespace kc {

// Objects ordered by address.
struct TOrdreObjetAssociation_ {
  static int32_t Comparer(const TObjet* a, const TObjet* b) {
    return std::less<const TObjet*>()(a, b) ? -1 : (a == b ? 0 : 1);
  }
};

class TAssociationCardinalObjet_BASE : public TObjetInterfacable,
                                       public TAssociationCardinal_<TObjet*, TOrdreObjetAssociation_> {
  KC_CLASSE(TAssociationCardinalObjet_BASE, TObjetInterfacable)
  using Core = TAssociationCardinal_<TObjet*, TOrdreObjetAssociation_>;

 public:
  TAssociationCardinalObjet_BASE(TObjet* defaut, bool unique, bool proprietaire, bool parObjet,
                                 bool libererSurDerniereRef = false);
  // No default object, indexed by object.
  TAssociationCardinalObjet_BASE(bool proprietaire, bool unique, bool libererSurDerniereRef = false)
      : TAssociationCardinalObjet_BASE(nullptr, unique, proprietaire, true, libererSurDerniereRef) {}

  // The object of the first entry of that key, or the default object.
  TObjet* GetValeur(uint32_t cle) const { return Core::GetValeur(cle); }
  // Adds the key, gives it another object, or (the default object) removes
  // it: Core::SetValeur.
  // Frees the owned objects (each once) and forgets every entry; the arrays
  // keep their capacity: Core::Vider.

  TObjet* Defaut() const { return FDefaut; }

 protected:
  ~TAssociationCardinalObjet_BASE() override;
  // Frees an object the association owns: nothing here.
  virtual void LibererObjet(TObjet*& objet) { (void)objet; }

 private:
  void LibererValeur(TObjet* const& valeur) override;
};

// Frees the objects it owns.
class TAssociationCardinalObjet : public TAssociationCardinalObjet_BASE {
  KC_CLASSE(TAssociationCardinalObjet, TAssociationCardinalObjet_BASE)

 public:
  using TAssociationCardinalObjet_BASE::TAssociationCardinalObjet_BASE;

 protected:
  ~TAssociationCardinalObjet() override { Vider(); }
  void LibererObjet(TObjet*& objet) override;
};

}  // namespace kc
