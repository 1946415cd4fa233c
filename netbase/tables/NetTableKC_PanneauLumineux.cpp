// "PANNEAULUMINEUX", "INFOAFFICHEEPANNEAULUMINEUX", "PANNEAULUMINEUXRESSOURCE".
#include "netbase/tables/NetTableKC_PanneauLumineux.h"

#include "model/Ressources.h"
#include "model/AutorisationsProfesseurs.h"

namespace kc {

namespace {
template <class T>
TDeclarationTable DeclarationDepuis11(const char* tag, const std::type_info& xi) {
  TDeclarationTable d;
  d.Tag = tag;
  // Keeping the address is sound because the object that typeid yields lives until the program
  // ends.
  d.ClasseXi = &xi;
  d.Courant = FabriqueNetXi<T>();
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}
}  // namespace

// --- panels

Intf<IResultat> TNetPanneauLumineux::EnregistrementVersArticle(const TypeNetPanneauLumineux& f,
                                                               TypePanneauLumineux& a, TypeNetCommande) {
  Intf<IResultat> e;
  // Copies the fields that bear the same name on both sides. The owner is IdentProprietaire in the
  // record and Proprietaire in the article, so it is not covered and needs the lookup below. A
  // field renamed on one side only would drop out of this copy.
  CopierChampsHomonymes(f, a);
  a.Proprietaire = ResoudreReference(TableKC<TXiCopieUtilisateur>(FBaseXiKC), f.IdentProprietaire, false, FXi, e);
  return e;
}

// The reverse path: the shared fields are copied, then the owner's row number becomes the ident of
// the user copy, still optional.
Intf<IResultat> TNetPanneauLumineux::ArticleVersEnregistrement(const TypePanneauLumineux& a,
                                                               TypeNetPanneauLumineux& f, TypeNetCommande,
                                                               uint32_t) {
  Intf<IResultat> e;
  CopierChampsHomonymes(a, f);
  f.IdentProprietaire = ResoudreReferenceNumero(TableKC<TXiCopieUtilisateur>(FBaseXiKC), a.Proprietaire, false, FXi, e);
  return e;
}

TDeclarationTable TInstanciateurPanneauLumineux::Declaration() {
  return DeclarationDepuis11<TNetPanneauLumineux>("PANNEAULUMINEUX", typeid(TXiPanneauLumineux));
}

// --- pieces of information shown

Intf<IResultat> TNetInfoAfficheePanneauLumineux::EnregistrementVersArticle(const TypeNetInfoAfficheePanneauLumineux& f,
                                                                           TypeInfoAfficheePanneauLumineux& a,
                                                                           TypeNetCommande) {
  Intf<IResultat> e;
  CopierChampsHomonymes(f, a);
  // The panel is kept as an ident in the record and as a row number in the article, under
  // different names, so the copy above leaves it out. True makes it required, unlike the owner of
  // a panel.
  a.NumeroPanneauLumineux =
      ResoudreReference(TableKC<TXiPanneauLumineux>(FBaseXiKC), f.IdentPanneauLumineux, true, FXi, e);
  return e;
}

// Both order levels, the kind and the visibility go out with the copy by name; only the link to
// the panel has to be translated.
Intf<IResultat> TNetInfoAfficheePanneauLumineux::ArticleVersEnregistrement(const TypeInfoAfficheePanneauLumineux& a,
                                                                           TypeNetInfoAfficheePanneauLumineux& f,
                                                                           TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  CopierChampsHomonymes(a, f);
  f.IdentPanneauLumineux =
      ResoudreReferenceNumero(TableKC<TXiPanneauLumineux>(FBaseXiKC), a.NumeroPanneauLumineux, true, FXi, e);
  return e;
}

TDeclarationTable TInstanciateurInfoAfficheePanneauLumineux::Declaration() {
  return DeclarationDepuis11<TNetInfoAfficheePanneauLumineux>("INFOAFFICHEEPANNEAULUMINEUX",
                                                              typeid(TXiInfoAfficheePanneauLumineux));
}

// --- resources of a panel

Intf<IResultat> TNetPanneauLumineuxRessource::EnregistrementVersArticle(
    const TypeNetRelationPanneauLumineuxRessource& f, TypeRelationPanneauLumineuxRessource& a, TypeNetCommande) {
  // The fields are assigned by hand: Ident is the only name common to both sides, and the rest are
  // links. Both lookups run and report into the same result, even if the resource is not found.
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentRessource, true, FXi, e);
  a.NumeroPanneauLumineux =
      ResoudreReference(TableKC<TXiPanneauLumineux>(FBaseXiKC), f.IdentPanneauLumineux, true, FXi, e);
  return e;
}

// Writes the pair back as idents, using the same two tables as the reading.
Intf<IResultat> TNetPanneauLumineuxRessource::ArticleVersEnregistrement(
    const TypeRelationPanneauLumineuxRessource& a, TypeNetRelationPanneauLumineuxRessource& f, TypeNetCommande,
    uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentRessource = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroRessource, true, FXi, e);
  f.IdentPanneauLumineux =
      ResoudreReferenceNumero(TableKC<TXiPanneauLumineux>(FBaseXiKC), a.NumeroPanneauLumineux, true, FXi, e);
  return e;
}

// The tag is shorter than the class name: it has no RELATION. It identifies the table, so it must
// not be aligned with the class.
TDeclarationTable TInstanciateurRelationPanneauLumineuxRessource::Declaration() {
  return DeclarationDepuis11<TNetPanneauLumineuxRessource>("PANNEAULUMINEUXRESSOURCE",
                                                           typeid(TXiRelationPanneauLumineuxRessource));
}

}  // namespace kc
