// "RELATIONRESSOURCEMATIERE".
#include "netbase/tables/NetTableKC_RelationRessourceMatiere.h"

namespace kc {

namespace {
// The genre is a text column since RemplirStructureSQL writes its name. Subject and own subject
// both refer to TXiMatiere, but the index stops at genre, resource and subject: the own subject is
// not part of what it covers.
const TDescriptionSQL kSQLRelationRessourceMatiere{"KAL_REL_RESSOURCEMATIERE",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"GENRERESSOURCE", TypeColonneSQL::Chaine, 50, true},
                            {"IDENTRESSOURCE", TypeColonneSQL::Reference, 0, true},
                            {"IDENTMATIERE", TypeColonneSQL::Reference, 0, true},
                            {"IDENTMATIEREPERSO", TypeColonneSQL::Reference}},
                           "PK_KAL_REL_RESSMATIERE",
                           {{"FK_REL_RESSMATIERERESS", "IDENTRESSOURCE", "TXiRessource"},
                            {"FK_REL_RESSMATIEREMATIERE", "IDENTMATIERE", "TXiMatiere"},
                            {"FK_REL_RESSMATIEREMATPERS", "IDENTMATIEREPERSO", "TXiMatiere"}},
                           {{"IX_KAL_REL_RESSMATIERE", {"GENRERESSOURCE", "IDENTRESSOURCE", "IDENTMATIERE"}, true}}};
}  // namespace

Intf<IResultat> TNetRelationRessourceMatiere::EnregistrementVersArticle(const TypeNetRelationRessourceMatiere& f,
                                                                        TypeRelationRessourceMatiere& a,
                                                                        TypeNetCommande) {
  Intf<IResultat> e;
  // Fetched once because the subject and the own subject are both resolved in this table.
  auto* matieres = TableKC<TXiMatiere>(FBaseXiKC);
  a.Ident = f.Ident;
  // The stored genre goes back to its byte and through GenreRessourceLu instead of being assigned
  // directly, as it comes from a file and may not be a known enumerator.
  a.GenreRessource = GenreRessourceLu(static_cast<uint8_t>(f.GenreRessource));
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentRessource, true, FXi, e);
  a.NumeroMatiere = ResoudreReference(matieres, f.IdentMatiere, true, FXi, e);
  // The false argument makes this reference optional: an ident of 0 means the resource has no
  // subject of its own. The resource and the main subject above are mandatory.
  a.NumeroMatierePerso = ResoudreReference(matieres, f.IdentMatierePerso, false, FXi, e);
  return e;
}

// Uses the same mandatory and optional choices as the reading, so that a relation that can be
// written can also be resolved when read back. A missing own subject is accepted; the resource and
// the main subject are required.
Intf<IResultat> TNetRelationRessourceMatiere::ArticleVersEnregistrement(const TypeRelationRessourceMatiere& a,
                                                                        TypeNetRelationRessourceMatiere& f,
                                                                        TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  auto* matieres = TableKC<TXiMatiere>(FBaseXiKC);
  f.Ident = a.Ident;
  // Copied directly, without the byte conversion of the reading, since record and article hold the
  // genre as an enumerator.
  f.GenreRessource = a.GenreRessource;
  f.IdentRessource = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroRessource, true, FXi, e);
  f.IdentMatiere = ResoudreReferenceNumero(matieres, a.NumeroMatiere, true, FXi, e);
  f.IdentMatierePerso = ResoudreReferenceNumero(matieres, a.NumeroMatierePerso, false, FXi, e);
  return e;
}

bool TNetRelationRessourceMatiere::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                        TStructureTable& s) {
  // Qualified to call the shared function with the description above, not this two-argument
  // member.
  return kc::DeclarerStructureSQL(kSQLRelationRessourceMatiere, structures, s);
}

void TNetRelationRessourceMatiere::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The pointer must refer to this table's record; the cast cannot detect another type.
  const auto& f = *static_cast<const TypeNetRelationRessourceMatiere*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  // The name is written, not the ordinal, so the SQL column stays readable but depends on the text
  // TexteGenreRessource returns.
  RemplirColonne(s, "GENRERESSOURCE", TexteGenreRessource(f.GenreRessource));
  RemplirColonne(s, "IDENTRESSOURCE", f.IdentRessource);
  RemplirColonne(s, "IDENTMATIERE", f.IdentMatiere);
  RemplirColonne(s, "IDENTMATIEREPERSO", f.IdentMatierePerso);
}

TDeclarationTable TInstanciateurRelationRessourceMatiere::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONRESSOURCEMATIERE";
  d.ClasseXi = &typeid(TXiRelationRessourceMatiere);
  d.Courant = FabriqueNetXi<TNetRelationRessourceMatiere>();
  d.PremiereVersion = TypeVersion{5, 0, 0, 0};
  return d;
}

}  // namespace kc
