// "RELATIONHISTORIQUEPERIODENOTATIONMODULENOTATION".
#include "netbase/tables/NetTableKC_RelationHistoriquePeriodeNotationModuleNotation.h"

#include "netbase/tables/NetTableKC_RelationPeriodeNotationServiceNotation.h"

namespace kc {

Intf<IResultat> TNetRelationHistoriquePeriodeNotationModuleNotation::EnregistrementVersArticle(
    const TypeNetRelationHistoriquePeriodeNotationModuleNotation& f,
    TypeRelationHistoriquePeriodeNotationModuleNotation& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.Annee = f.Annee;
  a.ArrondiEleve = ArrondiStockeLu(f.ArrondiEleve, "ArrondiEleve");
  a.ArrondiGeneral = ArrondiStockeLu(f.ArrondiGeneral, "ArrondiGeneral");
  a.NumeroModuleNotationHistorique = ResoudreReference(TableKC<TXiModuleNotationHistorique>(FBaseXiKC),
                                                       f.IdentModuleNotationHistorique, false, FXi, e);
  a.NumeroPeriodeNotationHistorique = ResoudreReference(TableKC<TXiPeriodeNotationHistorique>(FBaseXiKC),
                                                        f.IdentPeriodeNotationHistorique, false, FXi, e);
  a.NumeroCalendrierNotationHistorique = ResoudreReference(TableKC<TXiCalendrierNotationHistorique>(FBaseXiKC),
                                                           f.IdentCalendrierNotationHistorique, false, FXi, e);
  return e;
}

Intf<IResultat> TNetRelationHistoriquePeriodeNotationModuleNotation::ArticleVersEnregistrement(
    const TypeRelationHistoriquePeriodeNotationModuleNotation& a,
    TypeNetRelationHistoriquePeriodeNotationModuleNotation& f, TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Annee = a.Annee;
  f.ArrondiEleve = static_cast<uint8_t>(a.ArrondiEleve);
  f.ArrondiGeneral = static_cast<uint8_t>(a.ArrondiGeneral);
  f.IdentModuleNotationHistorique = ResoudreReferenceNumero(TableKC<TXiModuleNotationHistorique>(FBaseXiKC),
                                                            a.NumeroModuleNotationHistorique, false, FXi, e);
  f.IdentPeriodeNotationHistorique = ResoudreReferenceNumero(TableKC<TXiPeriodeNotationHistorique>(FBaseXiKC),
                                                             a.NumeroPeriodeNotationHistorique, false, FXi, e);
  f.IdentCalendrierNotationHistorique = ResoudreReferenceNumero(
      TableKC<TXiCalendrierNotationHistorique>(FBaseXiKC), a.NumeroCalendrierNotationHistorique, false, FXi, e);
  return e;
}

}  // namespace kc
