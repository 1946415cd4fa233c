// "RELATIONHISTORIQUEPERIODENOTATIONSERVICENOTATION".
#include "netbase/tables/NetTableKC_RelationHistoriquePeriodeNotationServiceNotation.h"

namespace kc {

Intf<IResultat> TNetRelationHistoriquePeriodeNotationServiceNotation::EnregistrementVersArticle(
    const TypeNetRelationHistoriquePeriodeNotationServiceNotation& f,
    TypeRelationHistoriquePeriodeNotationServiceNotation& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroServiceNotationHistorique = ResoudreReference(TableKC<TXiServiceNotationHistorique>(FBaseXiKC),
                                                        f.IdentServiceNotationHistorique, true, FXi, e);
  a.NumeroPeriodeNotationHistorique = ResoudreReference(TableKC<TXiPeriodeNotationHistorique>(FBaseXiKC),
                                                        f.IdentPeriodeNotationHistorique, false, FXi, e);
  a.NumeroCalendrierNotationHistorique = ResoudreReference(TableKC<TXiCalendrierNotationHistorique>(FBaseXiKC),
                                                           f.IdentCalendrierNotationHistorique, false, FXi, e);
  return e;
}

Intf<IResultat> TNetRelationHistoriquePeriodeNotationServiceNotation::ArticleVersEnregistrement(
    const TypeRelationHistoriquePeriodeNotationServiceNotation& a,
    TypeNetRelationHistoriquePeriodeNotationServiceNotation& f, TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentServiceNotationHistorique = ResoudreReferenceNumero(TableKC<TXiServiceNotationHistorique>(FBaseXiKC),
                                                             a.NumeroServiceNotationHistorique, true, FXi, e);
  f.IdentPeriodeNotationHistorique = ResoudreReferenceNumero(TableKC<TXiPeriodeNotationHistorique>(FBaseXiKC),
                                                             a.NumeroPeriodeNotationHistorique, false, FXi, e);
  f.IdentCalendrierNotationHistorique = ResoudreReferenceNumero(
      TableKC<TXiCalendrierNotationHistorique>(FBaseXiKC), a.NumeroCalendrierNotationHistorique, false, FXi, e);
  return e;
}

}  // namespace kc
