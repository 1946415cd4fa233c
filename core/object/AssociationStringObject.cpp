/*
 * Maps string keys to objects and decides when an owned object is freed. FEntrees gives the object
 * of each key and FObjets counts the keys holding each object; the two must change together, as
 * the count alone tells whether a removal is the last one.
 */
#include "core/object/AssociationStringObject.h"

namespace kc {

void TAssociationStringObject_BASE::Oublier(TObjet* objet) {
  auto it = FObjets.find(objet);
  if (it == FObjets.end()) return;
  if (--it->second > 0) return;
  // Out of the map before it is freed, so no freed address stays in FObjets.
  FObjets.erase(it);
  if (FPossedeObjets && objet) LibererObjet(objet);
}

void TAssociationStringObject_BASE::SetValeur(std::string_view cle, TObjet* valeur) {
  auto it = FEntrees.find(cle);
  if (valeur == FParDefaut) {
    if (it == FEntrees.end()) return;
    TObjet* ancien = it->second;
    FEntrees.erase(it);
    Oublier(ancien);
    return;
  }
  if (it == FEntrees.end()) {
    FEntrees.emplace(std::string(cle), valeur);
  } else {
    // Setting the same object again must not reach the increment below, or its count would exceed
    // its keys.
    if (it->second == valeur) return;
    // The replaced object is not freed: its caller keeps it.
    auto o = FObjets.find(it->second);
    // Once its last key is gone the object leaves FObjets, so Vider will not free it either.
    if (o != FObjets.end() && --o->second <= 0) FObjets.erase(o);
    it->second = valeur;
  }
  ++FObjets[valeur];
}

TObjet* TAssociationStringObject_BASE::GetValeur(std::string_view cle) const {
  auto it = FEntrees.find(cle);
  return it == FEntrees.end() ? FParDefaut : it->second;
}

void TAssociationStringObject_BASE::Vider() {
  std::map<TObjet*, int32_t> objets;
  // Both maps are emptied before anything is freed, so a destructor that reaches back finds no
  // entries.
  objets.swap(FObjets);
  FEntrees.clear();
  if (!FPossedeObjets) return;
  for (auto& [objet, n] : objets)
    if (objet && objet != FParDefaut) LibererObjet(objet);
}

bool TAssociationStringObject_BASE::PremiereCle(std::string& cle) const {
  if (FEntrees.empty()) return false;
  cle = FEntrees.begin()->first;
  return true;
}

bool TAssociationStringObject_BASE::CleSuivante(std::string& cle) const {
  // The key need not still be present, so a walk may remove the current key and go on.
  auto it = FEntrees.upper_bound(cle);
  if (it == FEntrees.end()) return false;
  cle = it->first;
  return true;
}

bool TAssociationStringObject_BASE::PremierObjet(TObjet*& objet) const {
  if (FObjets.empty()) return false;
  objet = FObjets.begin()->first;
  return true;
}

bool TAssociationStringObject_BASE::ObjetSuivant(TObjet*& objet) const {
  auto it = FObjets.upper_bound(objet);
  if (it == FObjets.end()) return false;
  objet = it->first;
  return true;
}

}  // namespace kc
