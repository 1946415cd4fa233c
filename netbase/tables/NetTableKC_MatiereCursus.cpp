// "MATIERECURSUS".
#include "netbase/tables/NetTableKC_MatiereCursus.h"

namespace kc {

namespace {
// The genre and the nature are text columns while the record holds them as bytes, so
// RemplirStructureSQL converts them. The index puts the genre before the element because an
// element identifier means something only together with its genre: the same number may exist as a
// cursus and as a module.
const TDescriptionSQL kSQLMatiereCursus{"KAL_MatiereCursus",
                                        {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                         {"IDENTMATIERE", TypeColonneSQL::Reference, 0, true},
                                         {"GENREAPPORT", TypeColonneSQL::Chaine, 50},
                                         {"IDENTELEMENT", TypeColonneSQL::Reference, 0, true},
                                         {"IDENTLIBELLEMATIERECURSUS", TypeColonneSQL::Reference},
                                         {"NATUREAPPORT", TypeColonneSQL::Chaine, 50}},
                                        "PK_KAL_MatiereCursus",
                                        // The element points to either table: no key.
                                        {{"FK_MatiereCursusMATIERE", "IDENTMATIERE", "TXiMatiere"},
                                         {"FK_MatiereCursusLIBELLE", "IDENTLIBELLEMATIERECURSUS", "TXiLibelleMatiereCursus"}},
                                        {{"IX_KAL_MatiereCursus", {"GENREAPPORT", "IDENTELEMENT", "IDENTMATIERE"}, true}}};

// The table of the element of that genre.
TXiClientServeur_* TableElement(TBaseXi* base, TypeGenreApport genre) {
  // The genre decides which table an element identifier belongs to. Whatever is not ApportCursus
  // falls to the modules, so a new genre would need its own branch here.
  if (genre == TypeGenreApport::ApportCursus) return TableKC<TXiCursus>(base);
  return TableKC<TXiModule>(base);
}

// One body for the current and the older record, which works as long as both have these field
// names. Two kinds of failure leave it differently: an unknown genre or nature throws, while
// reference problems are gathered in the returned result.
template <class F>
Intf<IResultat> Lire(TBaseXi* base, TXiClientServeur_* source, const F& f, TypeMatiereCursus& a) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // Must come before the element is resolved: TableElement uses the checked genre to choose the
  // table. An unknown byte throws here, before any lookup.
  a.GenreApport = GenreApportLu(f.GenreApport);
  a.Nature = NatureApportLue(f.Nature);
  a.NumeroElement = ResoudreReference(TableElement(base, a.GenreApport), f.IdentElement, true, source, e);
  a.NumeroMatiere = ResoudreReference(TableKC<TXiMatiere>(base), f.IdentMatiere, true, source, e);
  // The label is the one optional reference, passed with false; the element and the subject are
  // passed with true. The SQL description marks their columns the same way.
  a.NumeroLibelle =
      ResoudreReference(TableKC<TXiLibelleMatiereCursus>(base), f.IdentLibelleMatiereCursus, false, source, e);
  return e;
}

// The reverse of Lire, shared in the same way by both records. The table is chosen from the
// article's genre, so genre and element number must already agree in the article.
template <class F>
Intf<IResultat> Ecrire(TBaseXi* base, TXiClientServeur_* source, const TypeMatiereCursus& a, F& f) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.GenreApport = static_cast<uint8_t>(a.GenreApport);
  f.Nature = static_cast<uint8_t>(a.Nature);
  f.IdentElement = ResoudreReferenceNumero(TableElement(base, a.GenreApport), a.NumeroElement, true, source, e);
  f.IdentMatiere = ResoudreReferenceNumero(TableKC<TXiMatiere>(base), a.NumeroMatiere, true, source, e);
  f.IdentLibelleMatiereCursus =
      ResoudreReferenceNumero(TableKC<TXiLibelleMatiereCursus>(base), a.NumeroLibelle, false, source, e);
  return e;
}
}  // namespace

// Checks the byte before the cast, since a cast alone would accept a value outside the
// enumeration. ApportModule is taken as the last genre: one added after it would be refused until
// this bound moves.
TypeGenreApport GenreApportLu(uint8_t stocke) {
  if (stocke > static_cast<uint8_t>(TypeGenreApport::ApportModule))
    throw EExceptionDeserialisationArticle(Format("Genre d'apport inconnu : %d", {static_cast<int64_t>(stocke)}));
  return static_cast<TypeGenreApport>(stocke);
}

// The same check for the nature, with NA_AuChoix as the upper bound; that value itself is
// accepted.
TypeNatureApport NatureApportLue(uint8_t stocke) {
  if (stocke > static_cast<uint8_t>(TypeNatureApport::NA_AuChoix))
    throw EExceptionDeserialisationArticle(Format("Nature d'apport inconnue : %d", {static_cast<int64_t>(stocke)}));
  return static_cast<TypeNatureApport>(stocke);
}

Intf<IResultat> TNetMatiereCursus::EnregistrementVersArticle(const TypeNetMatiereCursus& f, TypeMatiereCursus& a,
                                                             TypeNetCommande) {
  return Lire(FBaseXiKC, FXi, f, a);
}

Intf<IResultat> TNetMatiereCursus::ArticleVersEnregistrement(const TypeMatiereCursus& a, TypeNetMatiereCursus& f,
                                                             TypeNetCommande, uint32_t) {
  return Ecrire(FBaseXiKC, FXi, a, f);
}

bool TNetMatiereCursus::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                             TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLMatiereCursus, structures, s);
}

void TNetMatiereCursus::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetMatiereCursus*>(enregistrement);
  // Filled by the two conversion calls that follow, which return their text through the second
  // argument.
  std::string genre, nature;
  GenreApportVersChaine(static_cast<TypeGenreApport>(f.GenreApport), genre);
  NatureApportVersChaine(static_cast<TypeNatureApport>(f.Nature), nature);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTMATIERE", f.IdentMatiere);
  RemplirColonne(s, "GENREAPPORT", genre);
  // An identifier without a foreign key behind it: only the GENREAPPORT value of the same row
  // tells which table to join.
  RemplirColonne(s, "IDENTELEMENT", f.IdentElement);
  RemplirColonne(s, "IDENTLIBELLEMATIERECURSUS", f.IdentLibelleMatiereCursus);
  RemplirColonne(s, "NATUREAPPORT", nature);
}

Intf<IResultat> TNetMatiereCursusAvant12_0_0::EnregistrementVersArticle(const TypeNetMatiereCursusAvant12_0_0& f,
                                                                        TypeMatiereCursus& a, TypeNetCommande) {
  return Lire(FBaseXiKC, FXi, f, a);
}

// This older class can write its format as well as read it, through the same shared function as
// the current one.
Intf<IResultat> TNetMatiereCursusAvant12_0_0::ArticleVersEnregistrement(const TypeMatiereCursus& a,
                                                                        TypeNetMatiereCursusAvant12_0_0& f,
                                                                        TypeNetCommande, uint32_t) {
  return Ecrire(FBaseXiKC, FXi, a, f);
}

TDeclarationTable TInstanciateurMatiereCursus::Declaration() {
  TDeclarationTable d;
  d.Tag = "MATIERECURSUS";
  d.ClasseXi = &typeid(TXiMatiereCursus);
  d.Courant = FabriqueNetXi<TNetMatiereCursus>();
  d.Anciens = {{TypeVersion{12, 0, 0}, FabriqueNetXi<TNetMatiereCursusAvant12_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{8, 0, 0, 0};
  return d;
}

}  // namespace kc
