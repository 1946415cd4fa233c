// "MOYENNEHISTORIQUE".
#include "netbase/tables/NetTableKC_MoyenneHistorique.h"

namespace kc {

// Ident, year and average are copied as they are; the three links are stored as idents and become
// row numbers of the current base. The same result goes through all three lookups, so what they
// report comes back in one object, null if none sets it.
Intf<IResultat> TNetMoyenneHistorique::EnregistrementVersArticle(const TypeNetMoyenneHistorique& f,
                                                                 TypeMoyenneHistorique& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.Annee = f.Annee;
  a.Moyenne = f.Moyenne;
  a.NumeroServiceNotationHistorique = ResoudreReference(TableKC<TXiServiceNotationHistorique>(FBaseXiKC),
                                                        f.IdentServiceNotationHistorique, true, FXi, e);
  a.NumeroPeriodeNotationHistorique = ResoudreReference(TableKC<TXiPeriodeNotationHistorique>(FBaseXiKC),
                                                        f.IdentPeriodeNotationHistorique, true, FXi, e);
  // Passing true marks the link as required, as for the two above. No test stands between the
  // lookups, so this one runs even when an earlier one has failed.
  a.NumeroRelationHistoriqueRessourceEleve = ResoudreReference(
      TableKC<TXiRelationHistoriqueRessourceEleve>(FBaseXiKC), f.IdentRelationHistoriqueRessourceEleve, true, FXi, e);
  return e;
}

// The reverse path: row numbers become idents again. Each link must be looked up in the same table
// as on reading, otherwise the ident written would name a row of another kind.
Intf<IResultat> TNetMoyenneHistorique::ArticleVersEnregistrement(const TypeMoyenneHistorique& a,
                                                                 TypeNetMoyenneHistorique& f, TypeNetCommande,
                                                                 uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Annee = a.Annee;
  f.Moyenne = a.Moyenne;
  f.IdentServiceNotationHistorique = ResoudreReferenceNumero(TableKC<TXiServiceNotationHistorique>(FBaseXiKC),
                                                             a.NumeroServiceNotationHistorique, true, FXi, e);
  f.IdentPeriodeNotationHistorique = ResoudreReferenceNumero(TableKC<TXiPeriodeNotationHistorique>(FBaseXiKC),
                                                             a.NumeroPeriodeNotationHistorique, true, FXi, e);
  f.IdentRelationHistoriqueRessourceEleve =
      ResoudreReferenceNumero(TableKC<TXiRelationHistoriqueRessourceEleve>(FBaseXiKC),
                              a.NumeroRelationHistoriqueRessourceEleve, true, FXi, e);
  return e;
}

}  // namespace kc
