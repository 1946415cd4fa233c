/*
 * Keeps a tree of display objects and moves the current item of each level. Collections own their
 * items and objects own their sub-collection, so freeing a top collection releases the branches
 * below it; the way up is by plain pointers, from an object to its collection and from there to
 * the owner. Activation works in two passes over one chain, first asking and then switching, so a
 * refusal leaves the current items as they were. Deactivation only sends events and leaves the
 * current items in place.
 */
#include "ui/widgets/navigation/CollectionAffichage.h"

#include <algorithm>
#include <deque>

#include "platform/Casse.h"
#include "ui/base/CouleursQt.h"

namespace kc::ui {

// ---- TCollectionAffichage ----

TCollectionAffichage::TCollectionAffichage(TObjetAffichage* AOwner) : FOwner(AOwner) {}

TCollectionAffichage::~TCollectionAffichage() {
  // Cleared before the items go, so that a current item already freed cannot be read through the
  // collection.
  FObjetAffichageCourant = nullptr;
  for (TObjetAffichage* objet : FList) objet->Free();
}

int TCollectionAffichage::Ajouter(TObjetAffichage* AObjetAffichage) {
  // Null gives -1 like a taken identifier. On -1 the object's FCollection is untouched, so the
  // caller still has to free it.
  if (!AObjetAffichage || GetItemFromID(AObjetAffichage->ID())) return -1;
  FList.push_back(AObjetAffichage);
  AObjetAffichage->FCollection = this;
  return static_cast<int>(FList.size()) - 1;
}

TObjetAffichage* TCollectionAffichage::GetItemFromIndex(int APosition) const {
  if (APosition < 0 || APosition >= Nombre()) return nullptr;
  return FList[static_cast<size_t>(APosition)];
}

TObjetAffichage* TCollectionAffichage::GetItemFromID(const std::string& AID) const {
  const std::string cherche = platform::MajusculesSimples(AID);
  for (TObjetAffichage* objet : FList) {
    if (platform::MajusculesSimples(objet->ID()) == cherche) return objet;
  }
  return nullptr;
}

int TCollectionAffichage::IndexOf(const TObjetAffichage* AObjetAffichage) const {
  auto it = std::find(FList.begin(), FList.end(), AObjetAffichage);
  return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

int TCollectionAffichage::NombreVisibles() const {
  return static_cast<int>(std::count_if(FList.begin(), FList.end(), [](auto* o) { return o->Visible(); }));
}

// ---- TObjetAffichage ----

TObjetAffichage::TObjetAffichage(const std::string& AID) : TObjetInterfacable(false), FID(AID) {}

TObjetAffichage::TObjetAffichage(TCollectionAffichage* ACollection, const std::string& AID)
    : TObjetAffichage(AID) {
  // The result is dropped, so a refused identifier shows only in Collection() being null
  // afterwards.
  if (ACollection) ACollection->Ajouter(this);
}

TObjetAffichage::~TObjetAffichage() = default;

void TObjetAffichage::SetSousCollection(std::unique_ptr<TCollectionAffichage> ASousCollection) {
  FSousCollection = std::move(ASousCollection);
}

void TObjetAffichage::SetLibelles(TypeChaineRessource ALibelle, TypeChaineRessource ALibelleCourt,
                                  TypeChaineRessource ADescription) {
  if (ALibelle) {
    FRessourceLibelle = ALibelle;
    FLibelle = ALibelle();
  }
  if (ALibelleCourt) {
    FRessourceLibelleCourt = ALibelleCourt;
    FLibelleCourt = ALibelleCourt();
  }
  if (ADescription) {
    FRessourceDescription = ADescription;
    FDescription = ADescription();
  }
}

void TObjetAffichage::SetTextes(const std::string& ALibelle, const std::string& ALibelleCourt,
                                const std::string& ADescription) {
  // All three are replaced, empty ones included, whereas SetLibelles skips the null ones.
  FLibelle = ALibelle;
  FLibelleCourt = ALibelleCourt;
  FDescription = ADescription;
}

TColor TObjetAffichage::CouleurSelection() const { return clHighlight; }

int TObjetAffichage::PositionDansCollection() const { return FCollection ? FCollection->IndexOf(this) : -1; }

int TObjetAffichage::PositionVisible() const {
  if (!FCollection) return -1;
  int position = 0;
  for (int i = 0; i < FCollection->Nombre(); ++i) {
    TObjetAffichage* objet = FCollection->GetItemFromIndex(i);
    if (objet == this) return position;
    // With items A, B (hidden) and C, C is at 1. B itself also gives 1: a hidden object gets the
    // place it would take if shown.
    if (objet->Visible()) ++position;
  }
  return -1;
}

bool TObjetAffichage::EstCourant() const { return FCollection && FCollection->ObjetAffichageCourant() == this; }

bool TObjetAffichage::EstActifEtVisible() const {
  for (const TObjetAffichage* o = this; o; o = o->Parent()) {
    if (!o->FActif || !o->FVisible) return false;
  }
  return true;
}

TObjetAffichage* TObjetAffichage::Parent() const { return FCollection ? FCollection->Owner() : nullptr; }

TObjetAffichage* TObjetAffichage::Racine() {
  TObjetAffichage* o = this;
  while (TObjetAffichage* p = o->Parent()) o = p;
  return o;
}

TObjetAffichage* TObjetAffichage::PremierNiveau() {
  if (!Parent()) return nullptr;
  TObjetAffichage* o = this;
  while (o->Parent() && o->Parent()->Parent()) o = o->Parent();
  return o;
}

// Without a parent, or among siblings: the first other item of the collection
// that is enabled and visible. Otherwise the same when the parent itself is
// enabled and visible, and failing that the parent's own replacement.
TObjetAffichage* TObjetAffichage::Remplacant(bool AParmiFreres) {
  auto premierFrere = [this]() -> TObjetAffichage* {
    if (!FCollection) return nullptr;
    for (int i = 0; i < FCollection->Nombre(); ++i) {
      TObjetAffichage* o = FCollection->GetItemFromIndex(i);
      // EstActifEtVisible climbs to the top, so under a hidden or inactive ancestor no sibling
      // qualifies.
      if (o != this && o->EstActifEtVisible()) return o;
    }
    return nullptr;
  };
  TObjetAffichage* parent = Parent();
  if (!parent || AParmiFreres) return premierFrere();
  if (parent->EstActifEtVisible()) {
    if (TObjetAffichage* frere = premierFrere()) return frere;
  }
  // The climb ends at the top object, which has no parent and returns from the first test above.
  return parent->Remplacant(false);
}

bool TObjetAffichage::Activer(bool AAvecAncetres, bool AParUtilisateur) {
  // The chain, innermost first: the current descendants (deepest first), the
  // object, then its ancestors.
  std::deque<TObjetAffichage*> chaine{this};
  for (TCollectionAffichage* c = FSousCollection.get(); c && c->ObjetAffichageCourant();
       c = c->ObjetAffichageCourant()->SousCollection()) {
    chaine.push_front(c->ObjetAffichageCourant());
  }
  if (AAvecAncetres) {
    for (TObjetAffichage* p = Parent(); p; p = p->Parent()) chaine.push_back(p);
  }
  // Outermost first, as the chain is read from its back. No current item has moved yet, so
  // returning on a refusal needs no undoing.
  for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
    TObjetAffichage* o = *it;
    if (!o->OnDemandeActivation) continue;
    bool accepte = true;
    o->OnDemandeActivation(o, AParUtilisateur, accepte);
    if (!accepte) return false;
  }
  for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
    TObjetAffichage* o = *it;
    if (!o->FCollection) continue;
    // The old current item of this level is told to leave, with its current descendants. This
    // applies even when it is o itself, so activating an object that is already current sends it
    // OnDesactivation before OnActivation.
    if (TObjetAffichage* courant = o->FCollection->ObjetAffichageCourant()) courant->Desactiver(AParUtilisateur);
    o->FCollection->SetObjetAffichageCourant(o);
    // The last argument is true only for the object Activer was called on, not for ancestors or
    // descendants carried along.
    o->OnActivation(o, AParUtilisateur, o == this);
  }
  return true;
}

void TObjetAffichage::Desactiver(bool AParUtilisateur) {
  OnDesactivation(this, AParUtilisateur);
  if (FSousCollection) {
    // The current item below is told but stays recorded, which lets a later Activer rebuild the
    // same chain.
    if (TObjetAffichage* courant = FSousCollection->ObjetAffichageCourant()) courant->Desactiver(AParUtilisateur);
  }
}

}  // namespace kc::ui
