// "PERIODENOTATIONHISTORIQUE".
#include "netbase/tables/NetTableKC_PeriodeNotationHistorique.h"

namespace kc {

// The calendar is handled apart from the copy of like-named fields: its two fields bear different
// names, and an identifier from the file has to be resolved to a number in the base.
Intf<IResultat> TNetPeriodeNotationHistorique::EnregistrementVersArticle(const TypeNetPeriodeNotationHistorique& f,
                                                                         TypePeriodeNotationHistorique& a,
                                                                         TypeNetCommande) {
  Intf<IResultat> e;
  CopierChampsHomonymes(f, a);
  a.NumeroCalendrierNotationHistorique = ResoudreReference(TableKC<TXiCalendrierNotationHistorique>(FBaseXiKC),
                                                           f.IdentCalendrierNotationHistorique, false, FXi, e);
  return e;
}

// Mirrors the reading: like-named fields are copied, then the archived calendar's number is turned
// back into its file identifier. The result carries what that resolution reports, if anything.
Intf<IResultat> TNetPeriodeNotationHistorique::ArticleVersEnregistrement(const TypePeriodeNotationHistorique& a,
                                                                         TypeNetPeriodeNotationHistorique& f,
                                                                         TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  CopierChampsHomonymes(a, f);
  f.IdentCalendrierNotationHistorique = ResoudreReferenceNumero(
      TableKC<TXiCalendrierNotationHistorique>(FBaseXiKC), a.NumeroCalendrierNotationHistorique, false, FXi, e);
  return e;
}

}  // namespace kc
