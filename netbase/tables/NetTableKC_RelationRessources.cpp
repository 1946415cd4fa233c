// "RELATIONRESSOURCES".
#include "netbase/tables/NetTableKC_RelationRessources.h"

namespace kc {

namespace {
// Both sides refer to the same resource table, hence two foreign keys with one target. The index
// covers the pair in the order first resource, then second.
const TDescriptionSQL kSQLRelationRessources{"KAL_REL_RESSOURCES",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTRESSOURCE1", TypeColonneSQL::Reference, 0, true},
                            {"IDENTRESSOURCE2", TypeColonneSQL::Reference, 0, true}},
                           "PK_KAL_REL_RESSOURCES",
                           {{"FK_REL_RESSOURCESRESS1", "IDENTRESSOURCE1", "TXiRessource"},
                            {"FK_REL_RESSOURCESRESS2", "IDENTRESSOURCE2", "TXiRessource"}},
                           {{"IX_KAL_REL_RESSOURCES", {"IDENTRESSOURCE1", "IDENTRESSOURCE2"}, true}}};

// The genre, code and name of a side, when its resource can be read.
void CopierRessource(TXiRessource* ressources, uint32_t numero, TypeGenreRessource& genre, std::string& code,
                     std::string& nom) {
  // Nothing is reported when the resource cannot be read: a missing table, number 0 or a failed
  // read leaves genre, code and name as the caller had them. The table test comes first, so a null
  // table is never dereferenced.
  TypeRessource r;
  if (!ressources || numero == 0 || !ressources->LireArticle(numero, r)) return;
  genre = r.Genre;
  code = r.Code;
  nom = r.Nom;
}
}  // namespace

// Shared by the current and the older reader, which differ only in F and Base. The members of Base
// are reached through this-> because Base depends on a template parameter and the bare names would
// not be looked up there.
template <class F, class Base>
Intf<IResultat> TNetRelationRessources_Base<F, Base>::EnregistrementVersArticle(const F& f, TypeRelationRessources& a,
                                                                               TypeNetCommande commande) {
  Intf<IResultat> e;
  auto* ressources = TableKC<TXiRessource>(this->FBaseXiKC);
  a.Ident = f.Ident;
  a.NumeroRessource1 = ResoudreReference(ressources, f.IdentRessource1, true, this->FXi, e);
  a.NumeroRessource2 = ResoudreReference(ressources, f.IdentRessource2, true, this->FXi, e);
  // Must follow the two resolutions above, since the copy looks the resource up by the number they
  // have just stored. Resolving ident 12 to number 5, for example, makes this call read article 5.
  CopierRessource(ressources, a.NumeroRessource1, a.GenreRessource1, a.CodeRessource1, a.NomRessource1);
  CopierRessource(ressources, a.NumeroRessource2, a.GenreRessource2, a.CodeRessource2, a.NomRessource2);
  // Neither flag is in the file record, so a creation has to give them starting values. Setting
  // them for other commands as well would overwrite the state of an article that already exists.
  if (commande == TypeNetCommande::C) {
    a.EstExtrait = false;
    a.EstVisualisable = true;
  }
  return e;
}

// The method body is in this source file, so the two forms in use are instantiated explicitly. A
// further record layout needs its own line here, or its users fail to link.
template class TNetRelationRessources_Base<TypeNetRelationRessources,
                                           TNetXiKCType<TypeRelationRessources, TypeNetRelationRessources>>;
template class TNetRelationRessources_Base<
    TypeNetRelationRessourcesAvant10_0_0,
    TNetXiKCTypeAncien<TypeRelationRessources, TypeNetRelationRessourcesAvant10_0_0>>;

// Only the ident and the two references are written. The genre, code and name are copies of what
// the resource holds and are looked up again on reading; the two flags are not stored either.
Intf<IResultat> TNetRelationRessources::ArticleVersEnregistrement(const TypeRelationRessources& a,
                                                                  TypeNetRelationRessources& f, TypeNetCommande,
                                                                  uint32_t) {
  Intf<IResultat> e;
  auto* ressources = TableKC<TXiRessource>(FBaseXiKC);
  f.Ident = a.Ident;
  f.IdentRessource1 = ResoudreReferenceNumero(ressources, a.NumeroRessource1, true, FXi, e);
  f.IdentRessource2 = ResoudreReferenceNumero(ressources, a.NumeroRessource2, true, FXi, e);
  return e;
}

bool TNetRelationRessources::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                  TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationRessources, structures, s);
}

void TNetRelationRessources::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The cast trusts the caller to pass a current record, and the row receives idents as stored in
  // the file, not article numbers.
  const auto& f = *static_cast<const TypeNetRelationRessources*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTRESSOURCE1", f.IdentRessource1);
  RemplirColonne(s, "IDENTRESSOURCE2", f.IdentRessource2);
}

TDeclarationTable TInstanciateurRelationRessources::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONRESSOURCES";
  d.ClasseXi = &typeid(TXiRelationRessources);
  d.Courant = FabriqueNetXi<TNetRelationRessources>();
  // Files below 10.0.0 go to the older reader: version 9 takes that path, version 10.0.0 the
  // current class. No first version is set, as the table exists in all of them.
  d.Anciens = {{TypeVersion{10, 0, 0}, FabriqueNetXi<TNetRelationRessourcesAvant10_0_0>(), nullptr}};
  return d;
}

}  // namespace kc
