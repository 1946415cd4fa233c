// "RELATIONHISTORIQUEPERIODENOTATIONMODULENOTATION".
#include "netbase/tables/NetTableKC_RelationHistoriquePeriodeNotationModuleNotation.h"

#include "netbase/tables/NetTableKC_RelationPeriodeNotationServiceNotation.h"

namespace kc {

// Neither the module nor the period and calendar are required here (false). The year is copied as
// it is, and e gathers what the lookups report.
Intf<IResultat> TNetRelationHistoriquePeriodeNotationModuleNotation::EnregistrementVersArticle(
    const TypeNetRelationHistoriquePeriodeNotationModuleNotation& f,
    TypeRelationHistoriquePeriodeNotationModuleNotation& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.Annee = f.Annee;
  // Stored roundings go through a reading helper instead of a plain cast; the field name is passed
  // along with each value.
  a.ArrondiEleve = ArrondiStockeLu(f.ArrondiEleve, "ArrondiEleve");
  a.ArrondiGeneral = ArrondiStockeLu(f.ArrondiGeneral, "ArrondiGeneral");
  a.NumeroModuleNotationHistorique = ResoudreReference(TableKC<TXiModuleNotationHistorique>(FBaseXiKC),
                                                       f.IdentModuleNotationHistorique, false, FXi, e);
  // Period and calendar are resolved by one call, which receives both idents and fills both
  // numbers. Keep the arguments in order: period first, then calendar.
  PeriodeEtCalendrierLus(*this, FBaseXiKC, f.IdentPeriodeNotationHistorique, f.IdentCalendrierNotationHistorique,
                         false, a.NumeroPeriodeNotationHistorique, a.NumeroCalendrierNotationHistorique, e);
  return e;
}

Intf<IResultat> TNetRelationHistoriquePeriodeNotationModuleNotation::ArticleVersEnregistrement(
    const TypeRelationHistoriquePeriodeNotationModuleNotation& a,
    TypeNetRelationHistoriquePeriodeNotationModuleNotation& f, TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Annee = a.Annee;
  // The cast keeps only the low eight bits, so a rounding has to fit in 0 to 255: 3 stays 3, but
  // 256 would be stored as 0.
  f.ArrondiEleve = static_cast<uint8_t>(a.ArrondiEleve);
  f.ArrondiGeneral = static_cast<uint8_t>(a.ArrondiGeneral);
  f.IdentModuleNotationHistorique = ResoudreReferenceNumero(TableKC<TXiModuleNotationHistorique>(FBaseXiKC),
                                                            a.NumeroModuleNotationHistorique, false, FXi, e);
  // Counterpart of PeriodeEtCalendrierLus, with the same false flag, so both directions treat a
  // missing period or calendar alike.
  PeriodeEtCalendrierEcrits(*this, FBaseXiKC, a.NumeroPeriodeNotationHistorique,
                            a.NumeroCalendrierNotationHistorique, false, f.IdentPeriodeNotationHistorique,
                            f.IdentCalendrierNotationHistorique, e);
  return e;
}

}  // namespace kc
