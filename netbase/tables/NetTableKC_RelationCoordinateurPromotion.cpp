// "RELATIONCOORDINATEURPROMOTION".
#include "netbase/tables/NetTableKC_RelationCoordinateurPromotion.h"

namespace kc {

// Coordinator and promotion are both resources, so both idents are resolved in the same table.
// Nothing in the types would reveal an exchange of the two fields.
Intf<IResultat> TNetRelationCoordinateurPromotion::EnregistrementVersArticle(
    const TypeNetRelationCoordinateurPromotion& f, TypeRelationCoordinateurPromotion& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroCoordinateur = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentCoordinateur, true, FXi, e);
  a.NumeroPromotion = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentPromotion, true, FXi, e);
  return e;
}

// Takes each number back to an ident through the resources table; the pairing of fields must stay
// the same as in the reading, or a saved link would come back reversed.
Intf<IResultat> TNetRelationCoordinateurPromotion::ArticleVersEnregistrement(const TypeRelationCoordinateurPromotion& a,
                                                                             TypeNetRelationCoordinateurPromotion& f,
                                                                             TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentCoordinateur = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroCoordinateur, true, FXi, e);
  f.IdentPromotion = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroPromotion, true, FXi, e);
  return e;
}

TDeclarationTable TInstanciateurRelationCoordinateurPromotion::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONCOORDINATEURPROMOTION";
  d.ClasseXi = &typeid(TXiRelationCoordinateurPromotion);
  d.Courant = FabriqueNetXi<TNetRelationCoordinateurPromotion>();
  // No older reader is declared beside it: the table starts with this version, so there is a
  // single record layout.
  d.PremiereVersion = TypeVersion{12, 0, 0, 0};
  return d;
}

}  // namespace kc
