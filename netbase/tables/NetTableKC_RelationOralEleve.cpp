// "RELATIONORALELEVE".
#include "netbase/tables/NetTableKC_RelationOralEleve.h"

namespace kc {

// Resolves the oral and the student, then copies the rank. The two references are not treated
// alike.
Intf<IResultat> TNetRelationOralEleve::EnregistrementVersArticle(const TypeNetRelationOralEleve& f,
                                                                 TypeRelationOralEleve& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // Optional (false): an Ident of 0 means that the student has no oral.
  a.NumeroOral = ResoudreReference(TableKC<TXiOral>(FBaseXiKC), f.IdentOral, false, FXi, e);
  // Required (true), as a link without its student has no meaning.
  a.NumeroEleve = ResoudreReference(TableKC<TXiEleve>(FBaseXiKC), f.IdentEleve, true, FXi, e);
  a.NumeroOrdreOral = f.NumeroOrdreOral;
  return e;
}

// Keeps the read's flags, so a link without an oral goes out as 0 and comes back as none.
Intf<IResultat> TNetRelationOralEleve::ArticleVersEnregistrement(const TypeRelationOralEleve& a,
                                                                 TypeNetRelationOralEleve& f, TypeNetCommande,
                                                                 uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentOral = ResoudreReferenceNumero(TableKC<TXiOral>(FBaseXiKC), a.NumeroOral, false, FXi, e);
  f.IdentEleve = ResoudreReferenceNumero(TableKC<TXiEleve>(FBaseXiKC), a.NumeroEleve, true, FXi, e);
  f.NumeroOrdreOral = a.NumeroOrdreOral;
  return e;
}

// Gives the tag, the classes and the first version. The table class overrides no SQL methods, so
// this table exists in the file form alone.
TDeclarationTable TInstanciateurRelationOralEleve::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONORALELEVE";
  d.ClasseXi = &typeid(TXiRelationOralEleve);
  d.Courant = FabriqueNetXi<TNetRelationOralEleve>();
  d.PremiereVersion = TypeVersion{12, 0, 0, 0};
  return d;
}

}  // namespace kc
