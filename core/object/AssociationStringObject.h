#pragma once
// An association from string keys to objects, sorted by key (ordinal,
// case-sensitive), with a default object answered for an absent key (none
// here). Setting a key to the default object removes it; an association that
// owns its objects frees a removed object unless another key still holds it,
// and frees every object it holds, each once, when emptied or destroyed.
// Replacing a key's object does not free the one replaced (callers keep it).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/object/ObjetInterfacable.h"

namespace kc {

class TAssociationStringObject_BASE : public TObjetInterfacable {
  KC_CLASSE(TAssociationStringObject_BASE, TObjetInterfacable)

 public:
  TAssociationStringObject_BASE(bool possedeObjets, TObjet* objetParDefaut, bool libererSurDerniereRef = false)
      : TObjetInterfacable(libererSurDerniereRef), FPossedeObjets(possedeObjets), FParDefaut(objetParDefaut) {}
  ~TAssociationStringObject_BASE() override { Vider(); }

  void SetValeur(std::string_view cle, TObjet* valeur);
  TObjet* GetValeur(std::string_view cle) const;
  void Vider();
  // The number of distinct keys.
  int32_t GetNombre() const { return static_cast<int32_t>(FEntrees.size()); }
  bool PossedeObjets() const { return FPossedeObjets; }

  // Keys in order: false when there is none (left).
  bool PremiereCle(std::string& cle) const;
  bool CleSuivante(std::string& cle) const;
  // Distinct objects in address order.
  bool PremierObjet(TObjet*& objet) const;
  bool ObjetSuivant(TObjet*& objet) const;

 protected:
  virtual void LibererObjet(TObjet* objet) { objet->Free(); }

 private:
  void Oublier(TObjet* objet);

  bool FPossedeObjets;
  TObjet* FParDefaut;
  std::map<std::string, TObjet*, std::less<>> FEntrees;
  std::map<TObjet*, int32_t> FObjets;  // how many keys hold each object
};

// Owns its objects by default; the default object is none.
class TAssociationStringObject : public TAssociationStringObject_BASE {
  KC_CLASSE(TAssociationStringObject, TAssociationStringObject_BASE)

 public:
  explicit TAssociationStringObject(bool possedeObjets = true) : TAssociationStringObject_BASE(possedeObjets, nullptr) {}
};

}  // namespace kc
