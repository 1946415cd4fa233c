#pragma once
// The administered party of the stored protections (and of the recipients
// of booking requests): its 5-byte stored form (genre, then Ident) converted
// through the root's query object of user and group copies, and its SQL
// columns.

#include "model/Administres.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// Reading: a genre neither Grp nor User refuses the article ("Valeur hors
// bornes TypeGenreAdministre (%d)"); an Ident no copy bears gives no party,
// without report.
TypeAdministre AdministreDepuisNet(TBaseXiKC* base, const TypeNetAdministre& net);
// Writing: a party without Ident reports "Numero d'administré invalide !"
// under the writing heading of `source`; the stored Ident is then 0.
TypeNetAdministre AdministreVersNet(TBaseXiKC* base, const TypeAdministre& administre, TXiClientServeur_* source,
                                    Intf<IResultat>& erreurs);

// The columns "GENREADMINISTRE" (chaine 25, not null), "IDENTUTILISATEUR"
// and "IDENTGROUPE" (references), in this order.
void AjouterColonnesAdministre(std::vector<TColonneSQL>& colonnes);
// The genre's column ("GENREADMINISTRE" unless named) as its label, the
// Ident in the column of its genre.
void RemplirColonnesAdministre(TStructureTable& s, const TypeNetAdministre& net,
                               std::string_view colonneGenre = "GENREADMINISTRE");

}  // namespace kc

namespace kc {

// The party of a file record, stored as the byte `GenreAdministre` (any
// value, checked when read) and the Cardinal `IdentAdministre`.
template <class F>
TypeNetAdministre NetAdministreDe(const F& f) {
  return {static_cast<TypeGenreAdministre>(f.GenreAdministre), f.IdentAdministre};
}
template <class F>
void StockerNetAdministre(const TypeNetAdministre& net, F& f) {
  f.GenreAdministre = static_cast<uint8_t>(net.Genre);
  f.IdentAdministre = net.IdentAdministre;
}

// A protection of one article of the table X: the article required, no
// default, both ways; the party as above. `Numero` and `Ident` name the
// article's field in the data-model record and in the file record.
template <class R, class F, class X, uint32_t R::*Numero, uint32_t F::*Ident>
class TNetProtectionArticle : public TNetXiKCType<R, F> {
 public:
  using TNetXiKCType<R, F>::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const F& f, R& a, TypeNetCommande) override {
    Intf<IResultat> e;
    a.Ident = f.Ident;
    a.*Numero = ResoudreReference(TableKC<X>(this->FBaseXiKC), f.*Ident, true, this->FXi, e);
    a.Administre = AdministreDepuisNet(this->FBaseXiKC, NetAdministreDe(f));
    return e;
  }
  Intf<IResultat> ArticleVersEnregistrement(const R& a, F& f, TypeNetCommande, uint32_t) override {
    Intf<IResultat> e;
    f.Ident = a.Ident;
    f.*Ident = ResoudreReferenceNumero(TableKC<X>(this->FBaseXiKC), a.*Numero, true, this->FXi, e);
    StockerNetAdministre(AdministreVersNet(this->FBaseXiKC, a.Administre, this->FXi, e), f);
    return e;
  }
};

}  // namespace kc
