// "RELATIONHISTORIQUESERVICENOTATIONMODULENOTATION".
#include "netbase/tables/NetTableKC_RelationHistoriqueServiceNotationModuleNotation.h"

namespace kc {

// Resolves both ends of the link, the service and the module, each in its own archived table. Both
// are required, so an Ident of 0 is not a valid "none" here.
Intf<IResultat> TNetRelationHistoriqueServiceNotationModuleNotation::EnregistrementVersArticle(
    const TypeNetRelationHistoriqueServiceNotationModuleNotation& f,
    TypeRelationHistoriqueServiceNotationModuleNotation& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroServiceNotationHistorique = ResoudreReference(TableKC<TXiServiceNotationHistorique>(FBaseXiKC),
                                                        f.IdentServiceNotationHistorique, true, FXi, e);
  // Runs even if the service was not resolved, and shares e with that call.
  a.NumeroModuleNotationHistorique = ResoudreReference(TableKC<TXiModuleNotationHistorique>(FBaseXiKC),
                                                       f.IdentModuleNotationHistorique, true, FXi, e);
  // The rank is copied unchanged: no check for gaps or for two services with the same rank in one
  // module.
  a.Ordre = f.Ordre;
  return e;
}

// Turns the two row numbers back into Idents, both again required, and copies the rank. The Idents
// are what links the rows in the file; the numbers belong to the tables in memory.
Intf<IResultat> TNetRelationHistoriqueServiceNotationModuleNotation::ArticleVersEnregistrement(
    const TypeRelationHistoriqueServiceNotationModuleNotation& a,
    TypeNetRelationHistoriqueServiceNotationModuleNotation& f, TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentServiceNotationHistorique = ResoudreReferenceNumero(TableKC<TXiServiceNotationHistorique>(FBaseXiKC),
                                                             a.NumeroServiceNotationHistorique, true, FXi, e);
  f.IdentModuleNotationHistorique = ResoudreReferenceNumero(TableKC<TXiModuleNotationHistorique>(FBaseXiKC),
                                                            a.NumeroModuleNotationHistorique, true, FXi, e);
  f.Ordre = a.Ordre;
  return e;
}

}  // namespace kc
