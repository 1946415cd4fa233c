// "RELATIONHISTORIQUEPERIODENOTATIONSERVICENOTATION".
#include "netbase/tables/NetTableKC_RelationHistoriquePeriodeNotationServiceNotation.h"

namespace kc {

// Rebuilds the article by turning each stored Ident into the number of the matching archived row,
// looked up through the tables of FBaseXiKC.
Intf<IResultat> TNetRelationHistoriquePeriodeNotationServiceNotation::EnregistrementVersArticle(
    const TypeNetRelationHistoriquePeriodeNotationServiceNotation& f,
    TypeRelationHistoriquePeriodeNotationServiceNotation& a, TypeNetCommande) {
  // Handed to each resolver in turn and returned at the end. Nothing here returns early on it, so
  // a reference that fails does not stop the later fields from being filled.
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroServiceNotationHistorique = ResoudreReference(TableKC<TXiServiceNotationHistorique>(FBaseXiKC),
                                                        f.IdentServiceNotationHistorique, true, FXi, e);
  // The false leaves the period optional, whereas the service above is required (true). A stored 0
  // for the period thus means none.
  PeriodeEtCalendrierLus(*this, FBaseXiKC, f.IdentPeriodeNotationHistorique, f.IdentCalendrierNotationHistorique,
                         false, a.NumeroPeriodeNotationHistorique, a.NumeroCalendrierNotationHistorique, e);
  return e;
}

// Mirror of the read: numbers become Idents again. The required and optional flags must stay the
// same as in EnregistrementVersArticle, or a link could be accepted one way and reported the
// other.
Intf<IResultat> TNetRelationHistoriquePeriodeNotationServiceNotation::ArticleVersEnregistrement(
    const TypeRelationHistoriquePeriodeNotationServiceNotation& a,
    TypeNetRelationHistoriquePeriodeNotationServiceNotation& f, TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentServiceNotationHistorique = ResoudreReferenceNumero(TableKC<TXiServiceNotationHistorique>(FBaseXiKC),
                                                             a.NumeroServiceNotationHistorique, true, FXi, e);
  PeriodeEtCalendrierEcrits(*this, FBaseXiKC, a.NumeroPeriodeNotationHistorique,
                            a.NumeroCalendrierNotationHistorique, false, f.IdentPeriodeNotationHistorique,
                            f.IdentCalendrierNotationHistorique, e);
  return e;
}

}  // namespace kc
