/*
 * Stores week sets under number keys, adding weeks to one key or taking them out of every entry.
 * The comparison below gives the map both its sorting and its equality. Bulk removal edits the
 * values in place, restores the orders, and only then removes the entries it put on a pending
 * list.
 */
#include "model/AssociationCardinalDomaine.h"

namespace kc {

int32_t TOrdreDomaineAssociation_::Comparer(const TypeDomaine& a, const TypeDomaine& b) {
  // Bits outside MasqueSemaines do not count, so sets that differ only there are equal. For {1, 2}
  // and {1, 3} the lowest differing bit is 2, held by the first set, which gives -1.
  const uint64_t difference = (a.FValeur ^ b.FValeur) & MasqueSemaines;
  if (difference == 0) return 0;
  const int semaine = __builtin_ctzll(difference);
  return a.Contient(semaine) ? -1 : 1;
}

TAssociationCardinalDomaine_BASE::TAssociationCardinalDomaine_BASE(TypeDomaine defaut, bool clesUniques,
                                                                   bool libererValeurs, bool ordreValeurs)
    : TObjetInterfacable(false), Core(defaut, clesUniques, libererValeurs, ordreValeurs) {}

TAssociationCardinalDomaine_BASE::~TAssociationCardinalDomaine_BASE() { Vider(); }

TypeDomaine TAssociationCardinalDomaine_BASE::AjouterDomaine(uint32_t cle, TypeDomaine semaines) {
  const TypeDomaine d = GetValeur(cle) + semaines;
  // An absent key started from the default; a result equal to the default leaves no entry.
  SetValeur(cle, d);
  return d;
}

void TAssociationCardinalDomaine_BASE::EnleverDomaine(TypeDomaine semaines) {
  // The values change in place; an entry left empty (or holding the
  // default) waits for removal until the walk is over.
  for (int32_t s : FOrdreCles) {
    TEntree& e = FEmplacements[static_cast<size_t>(s)];
    e.Valeur = e.Valeur - semaines;
    if (e.Valeur.EstVide() || e.Valeur == FDefaut) {
      if (FNbEnAttente == static_cast<int32_t>(FEnAttente.size())) FEnAttente.resize(FEnAttente.size() + kPas);
      FEnAttente[static_cast<size_t>(FNbEnAttente++)] = TypeCardinalDomaine::Creer(e.Cle, e.Valeur);
    }
  }
  // Values that changed in place may now be out of order where the order
  // depends on them.
  Reordonner();
  // Both removals find their entry by binary search, so they rely on the order restored just
  // above.
  for (int32_t i = 0; i < FNbEnAttente; ++i) {
    const TypeCardinalDomaine& c = FEnAttente[static_cast<size_t>(i)];
    int32_t p;
    if (c.Domaine == FDefaut)
      SupprimerCle(c.Numero);
    else if (ChercherCleValeur(c.Numero, c.Domaine, p))
      RetirerA(p);
  }
  FNbEnAttente = 0;
}

TypeCardinalDomaineDynArray TAssociationCardinalDomaine_BASE::GetCouples() const {
  TypeCardinalDomaineDynArray r;
  r.reserve(FOrdreCles.size());
  for (int32_t s : FOrdreCles) {
    const TEntree& e = FEmplacements[static_cast<size_t>(s)];
    r.push_back(TypeCardinalDomaine::Creer(e.Cle, e.Valeur));
  }
  return r;
}

// The level wins even with a smaller amount: (2, 50) against (3, 10) becomes (3, 10).
void GarderCoupleMaximum(TypeCoupleNiveauMontant& cible, const TypeCoupleNiveauMontant& source) {
  if (source.Niveau > cible.Niveau) {
    cible = source;
  } else if (source.Niveau == cible.Niveau && source.Montant > cible.Montant) {
    cible.Montant = source.Montant;
  }
}

}  // namespace kc
