#pragma once
// A sorted map from 32-bit unsigned keys to objects, with a default object
// that stands for the absence of a value (storing it under a key removes the
// key), optional ownership of the objects, and a second index by object so
// that an object stored under several keys is found, and freed, once.
//
// Entries live in slots that stay allocated once used; a removal frees its
// slot for the next new key (last freed, first reused). The key index holds
// the live slots sorted by key (unsigned), equal keys by object; the object
// index the live slots sorted by object address, then key. Arrays grow by 20.
//
// An association that owns its objects frees an object when no live key
// holds it any more: when its last key is removed or given another object,
// and when the association is emptied or destroyed (each object once).

#include <cstdint>
#include <vector>

#include "core/object/ObjetInterfacable.h"

namespace kc {

class TAssociationCardinalObjet_BASE : public TObjetInterfacable {
  KC_CLASSE(TAssociationCardinalObjet_BASE, TObjetInterfacable)

 public:
  TAssociationCardinalObjet_BASE(TObjet* defaut, bool unique, bool proprietaire, bool parObjet,
                                 bool libererSurDerniereRef = false);
  // No default object, indexed by object.
  TAssociationCardinalObjet_BASE(bool proprietaire, bool unique, bool libererSurDerniereRef = false)
      : TAssociationCardinalObjet_BASE(nullptr, unique, proprietaire, true, libererSurDerniereRef) {}

  // The object of the first entry of that key, or the default object.
  TObjet* GetValeur(uint32_t cle) const;
  // Adds the key, gives it another object, or (the default object) removes it.
  void SetValeur(uint32_t cle, TObjet* valeur);
  // Frees the owned objects (each once) and forgets every entry; the arrays
  // keep their capacity.
  void Vider();

  int32_t NombreCles() const { return static_cast<int32_t>(FIndexCles.size()); }
  int32_t NombreEmplacementsUtilises() const { return FUtilises; }
  TObjet* Defaut() const { return FDefaut; }

 protected:
  ~TAssociationCardinalObjet_BASE() override;
  // Frees an object the association owns: nothing here.
  virtual void LibererObjet(TObjet*& objet) { (void)objet; }

 private:
  struct TEntree {
    uint32_t Cle = 0;
    TObjet* Valeur = nullptr;
  };
  // The position of the key in the key index (the first of equal keys);
  // false with the insertion position when absent.
  bool ChercherCle(uint32_t cle, int32_t& position) const;
  // The first position of the index whose entry `avant` does not place before.
  template <class F>
  int32_t BorneInferieure(const std::vector<int32_t>& index, F avant) const;
  int32_t PositionCle(int32_t emplacement) const;     // where the slot goes in the key index
  int32_t PositionObjet(int32_t emplacement) const;   // where the slot goes in the object index
  void RetirerObjet(int32_t emplacement);
  void InsererObjet(int32_t emplacement);
  // Whether a live entry other than `emplacement` holds the object.
  bool EstTenuAilleurs(TObjet* objet, int32_t emplacement) const;
  void Liberer(TObjet* objet);
  static void Reserver(std::vector<int32_t>& v);

  std::vector<TEntree> FEntrees;
  int32_t FUtilises = 0;
  std::vector<int32_t> FLibres;
  std::vector<int32_t> FIndexCles;
  std::vector<int32_t> FIndexObjets;
  TObjet* FDefaut;
  bool FUnique;
  bool FProprietaire;
  bool FParObjet;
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
