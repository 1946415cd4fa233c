#pragma once
// An ordered map from a number (a site, a resource) to a week set: an absent
// key reads as the default (the empty set unless given), and storing the
// default removes the key. The site queries gather the weeks of each site in
// one; the placement engine trims them and walks the pairs.
//
// Week sets are ordered here by their first differing week (1 to 52), the
// set holding it being the smaller: {1} < {2}, {1, 2} < {1, 3}. This is not
// ComparerDomaines, the order of the pairs of TypeEnsembleCardinalDomaine.

#include <cstdint>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "model/AssociationCardinal.h"
#include "model/CardinalDomaine.h"
#include "model/Domaine.h"

namespace kc {

struct TOrdreDomaineAssociation_ {
  static int32_t Comparer(const TypeDomaine& a, const TypeDomaine& b);
};

class TAssociationCardinalDomaine_BASE : public TObjetInterfacable,
                                         public TAssociationCardinal_<TypeDomaine, TOrdreDomaineAssociation_> {
  KC_CLASSE(TAssociationCardinalDomaine_BASE, TObjetInterfacable)
  using Core = TAssociationCardinal_<TypeDomaine, TOrdreDomaineAssociation_>;

 public:
  TAssociationCardinalDomaine_BASE(TypeDomaine defaut, bool clesUniques, bool libererValeurs, bool ordreValeurs);
  // The empty set as default, unique keys, nothing released, no value order.
  TAssociationCardinalDomaine_BASE() : TAssociationCardinalDomaine_BASE(DomaineVide, true, false, false) {}

  TypeDomaine GetValeur(uint32_t cle) const { return Core::GetValeur(cle); }
  // The key's weeks with these added, stored; the new set.
  TypeDomaine AjouterDomaine(uint32_t cle, TypeDomaine semaines);
  // Takes the weeks out of every entry; entries left empty disappear.
  void EnleverDomaine(TypeDomaine semaines);
  // The live entries in key order.
  TypeCardinalDomaineDynArray GetCouples() const;
  // Forgets every entry (see the core); nothing is left pending.
  void Vider() {
    Core::Vider();
    FNbEnAttente = 0;
  }

 protected:
  ~TAssociationCardinalDomaine_BASE() override;

 private:
  // Entries emptied by EnleverDomaine, removed once the walk is over.
  std::vector<TypeCardinalDomaine> FEnAttente;
  int32_t FNbEnAttente = 0;
};

class TAssociationCardinalDomaine : public TAssociationCardinalDomaine_BASE {
  KC_CLASSE(TAssociationCardinalDomaine, TAssociationCardinalDomaine_BASE)

 public:
  using TAssociationCardinalDomaine_BASE::TAssociationCardinalDomaine_BASE;

 protected:
  ~TAssociationCardinalDomaine() override = default;
};

// A level and an amount that the site-journey constraint keeps per week.
struct TypeCoupleNiveauMontant {
  uint8_t Niveau = 0;
  int32_t Montant = 0;
};
// The target takes the source's level and amount when the source's level is
// greater, only its amount when the levels are equal and the source's amount
// is greater; otherwise it is left as it is.
void GarderCoupleMaximum(TypeCoupleNiveauMontant& cible, const TypeCoupleNiveauMontant& source);

}  // namespace kc
