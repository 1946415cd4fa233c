// "RELATIONELEVERESSOURCEPERIODENOTATION".
#include "netbase/tables/NetTableKC_RelationEleveRessourcePeriodeNotation.h"

namespace kc {

// Student, resource and period must resolve, and these tables have to be loaded before this one
// for their idents to be found. The observation and the correction are plain values, copied even
// when a lookup has reported a problem in e.
Intf<IResultat> TNetRelationEleveRessourcePeriodeNotation::EnregistrementVersArticle(
    const TypeNetRelationEleveRessourcePeriodeNotation& f, TypeRelationEleveRessourcePeriodeNotation& a,
    TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroEleve = ResoudreReference(TableKC<TXiEleve>(FBaseXiKC), f.IdentEleve, true, FXi, e);
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentRessource, true, FXi, e);
  a.NumeroPeriodeNotation =
      ResoudreReference(TableKC<TXiPeriodeNotation>(FBaseXiKC), f.IdentPeriodeNotation, true, FXi, e);
  // Passes false where the others pass true: an ident of 0 is a normal record with no decision
  // taken.
  a.NumeroDecision = ResoudreReference(TableKC<TXiDecision>(FBaseXiKC), f.IdentDecision, false, FXi, e);
  a.ObservationGenerale = f.ObservationGenerale;
  a.Correction = f.Correction;
  return e;
}

// Converts the four numbers back to idents with the same flags as on reading, so a result without
// a decision can be saved. The correction is assigned as stored, with no conversion to a real
// mark.
Intf<IResultat> TNetRelationEleveRessourcePeriodeNotation::ArticleVersEnregistrement(
    const TypeRelationEleveRessourcePeriodeNotation& a, TypeNetRelationEleveRessourcePeriodeNotation& f,
    TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentEleve = ResoudreReferenceNumero(TableKC<TXiEleve>(FBaseXiKC), a.NumeroEleve, true, FXi, e);
  f.IdentRessource = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroRessource, true, FXi, e);
  f.IdentPeriodeNotation =
      ResoudreReferenceNumero(TableKC<TXiPeriodeNotation>(FBaseXiKC), a.NumeroPeriodeNotation, true, FXi, e);
  f.IdentDecision = ResoudreReferenceNumero(TableKC<TXiDecision>(FBaseXiKC), a.NumeroDecision, false, FXi, e);
  f.ObservationGenerale = a.ObservationGenerale;
  f.Correction = a.Correction;
  return e;
}

TDeclarationTable TInstanciateurRelationEleveRessourcePeriodeNotation::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONELEVERESSOURCEPERIODENOTATION";
  d.ClasseXi = &typeid(TXiRelationEleveRessourcePeriodeNotation);
  d.Courant = FabriqueNetXi<TNetRelationEleveRessourcePeriodeNotation>();
  d.PremiereVersion = TypeVersion{12, 0, 0, 0};
  return d;
}

}  // namespace kc
