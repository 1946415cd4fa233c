// "APPRECIATION".
#include "netbase/tables/NetTableKC_Appreciation.h"

namespace kc {

namespace {
// Converts student appraisals between file record and article, and describes and fills their SQL
// table. Two record layouts are read, and both go through one helper that resolves the student and
// the period-service relation from idents to numbers. Writing and SQL filling are defined for the
// current layout, with the same two references required.
const TDescriptionSQL kSQLAppreciation{"KAL_APPRECIATION",
                                       {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                        {"IDENTELEVE", TypeColonneSQL::Reference, 0, true},
                                        {"INTITULE", TypeColonneSQL::Chaine, 255},
                                        {"IDENTRELPERIODESERVICE", TypeColonneSQL::Reference, 0, true}},
                                       "PK_KAL_APPRECIATION",
                                       {{"FK_APPRECIATIONELEVE", "IDENTELEVE", "TXiEleve"},
                                        {"FK_APPRECIATIONPERIODESERVICE", "IDENTRELPERIODESERVICE",
                                         "TXiRelationPeriodeNotationServiceNotation"}},
                                       {}};

// The fields both readers share.
Intf<IResultat> LireAppreciation(TBaseXi* base, TXiClientServeur_* source, uint32_t ident, uint32_t identEleve,
                                 const std::string& intitule, uint32_t identRelation, TypeAppreciation& a) {
  // The helper takes separate fields rather than a record because the two layouts are unrelated
  // types. Both references are tried whatever the first one gives, and the article is filled in
  // either case; the caller learns of a failure through the returned result.
  Intf<IResultat> e;
  a.Ident = ident;
  a.NumeroEleve = ResoudreReference(TableKC<TXiEleve>(base), identEleve, true, source, e);
  a.NumeroRelationPeriodeNotationServiceNotation =
      ResoudreReference(TableKC<TXiRelationPeriodeNotationServiceNotation>(base), identRelation, true, source, e);
  a.Intitule = intitule;
  return e;
}
}  // namespace

Intf<IResultat> TNetAppreciation::EnregistrementVersArticle(const TypeNetAppreciation& f, TypeAppreciation& a,
                                                            TypeNetCommande) {
  return LireAppreciation(FBaseXiKC, FXi, f.Ident, f.IdentEleve, f.Intitule,
                          f.IdentRelationPeriodeNotationServiceNotation, a);
}

// Mirrors the helper in the other direction: the same two tables, both references required, and
// the text copied as it is.
Intf<IResultat> TNetAppreciation::ArticleVersEnregistrement(const TypeAppreciation& a, TypeNetAppreciation& f,
                                                            TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentEleve = ResoudreReferenceNumero(TableKC<TXiEleve>(FBaseXiKC), a.NumeroEleve, true, FXi, e);
  f.Intitule = a.Intitule;
  f.IdentRelationPeriodeNotationServiceNotation =
      ResoudreReferenceNumero(TableKC<TXiRelationPeriodeNotationServiceNotation>(FBaseXiKC),
                              a.NumeroRelationPeriodeNotationServiceNotation, true, FXi, e);
  return e;
}

bool TNetAppreciation::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  // The namespace qualifier reaches the free function, which this method's own name would
  // otherwise hide.
  return kc::DeclarerStructureSQL(kSQLAppreciation, structures, s);
}

// The caller must pass a TypeNetAppreciation. The older layout has a byte between the text and the
// relation, so the relation would be read from the wrong place.
void TNetAppreciation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetAppreciation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTELEVE", f.IdentEleve);
  RemplirColonne(s, "INTITULE", f.Intitule);
  // The column has a shortened name and holds the ident of the period-service relation, under the
  // same spelling as in the description above.
  RemplirColonne(s, "IDENTRELPERIODESERVICE", f.IdentRelationPeriodeNotationServiceNotation);
}

// The older record's GenreAppreciation is not passed on, so two records that differ only by it
// give equal articles.
Intf<IResultat> TNetAppreciationAvant12_0_0::EnregistrementVersArticle(const TypeNetAppreciationAvant12_0_0& f,
                                                                       TypeAppreciation& a, TypeNetCommande) {
  return LireAppreciation(FBaseXiKC, FXi, f.Ident, f.IdentEleve, f.Intitule,
                          f.IdentRelationPeriodeNotationServiceNotation, a);
}

TDeclarationTable TInstanciateurAppreciation::Declaration() {
  TDeclarationTable d;
  d.Tag = "APPRECIATION";
  d.ClasseXi = &typeid(TXiAppreciation);
  d.Courant = FabriqueNetXi<TNetAppreciation>();
  // Files from 11.0.0 up to but not including 12.0.0 go to the older reader, whose record has the
  // extra byte.
  d.Anciens = {{TypeVersion{12, 0, 0}, FabriqueNetXi<TNetAppreciationAvant12_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
