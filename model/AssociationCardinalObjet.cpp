/*
 * Passes each object the map releases to LibererObjet, which the owning class overrides to free
 * it.
 */
#include "model/AssociationCardinalObjet.h"

namespace kc {

TAssociationCardinalObjet_BASE::TAssociationCardinalObjet_BASE(TObjet* defaut, bool unique, bool proprietaire,
                                                               bool parObjet, bool libererSurDerniereRef)
    : TObjetInterfacable(libererSurDerniereRef), Core(defaut, unique, proprietaire, parObjet) {}

// Virtual calls made here no longer reach a derived LibererObjet, so a class that frees objects
// must call Vider in its own destructor.
TAssociationCardinalObjet_BASE::~TAssociationCardinalObjet_BASE() { Vider(); }

void TAssociationCardinalObjet_BASE::LibererValeur(TObjet* const& valeur) {
  TObjet* objet = valeur;
  if (objet) LibererObjet(objet);
}

void TAssociationCardinalObjet::LibererObjet(TObjet*& objet) {
  if (!objet) return;
  objet->Free();
  objet = nullptr;
}

}  // namespace kc
