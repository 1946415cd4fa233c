// "RELATIONMATIERE".
#include "netbase/tables/NetTableKC_RelationMatieres.h"

namespace kc {

namespace {
// Both references point to the same subject table, so each needs its own foreign key. The index
// takes the two columns in order: the pairs (3, 7) and (7, 3) are different keys, and nothing in
// the conversions puts a pair into a fixed order.
const TDescriptionSQL kSQLRelationMatieres{"KAL_REL_MATIERES",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTMATIERE1", TypeColonneSQL::Reference, 0, true},
                            {"IDENTMATIERE2", TypeColonneSQL::Reference, 0, true}},
                           "PK_KAL_REL_MATIERES",
                           {{"FK_REL_MATIERESMATIERE1", "IDENTMATIERE1", "TXiMatiere"},
                            {"FK_REL_MATIERESMATIERE2", "IDENTMATIERE2", "TXiMatiere"}},
                           {{"IX_KAL_REL_MATIERES", {"IDENTMATIERE1", "IDENTMATIERE2"}, true}}};
}  // namespace

// Resolves the two subjects of the pair independently, so a failure on the first still leaves the
// second filled.
Intf<IResultat> TNetRelationMatieres::EnregistrementVersArticle(const TypeNetRelationMatieres& f,
                                                                TypeRelationMatieres& a, TypeNetCommande) {
  Intf<IResultat> e;
  // One lookup table serves both references, as both ends of the pair are subjects.
  auto* matieres = TableKC<TXiMatiere>(FBaseXiKC);
  a.Ident = f.Ident;
  a.NumeroMatiere1 = ResoudreReference(matieres, f.IdentMatiere1, true, FXi, e);
  a.NumeroMatiere2 = ResoudreReference(matieres, f.IdentMatiere2, true, FXi, e);
  return e;
}

// Writes the subjects in the order the article holds them: swapping them here would change the key
// of the pair.
Intf<IResultat> TNetRelationMatieres::ArticleVersEnregistrement(const TypeRelationMatieres& a,
                                                                TypeNetRelationMatieres& f, TypeNetCommande,
                                                                uint32_t) {
  Intf<IResultat> e;
  auto* matieres = TableKC<TXiMatiere>(FBaseXiKC);
  f.Ident = a.Ident;
  f.IdentMatiere1 = ResoudreReferenceNumero(matieres, a.NumeroMatiere1, true, FXi, e);
  f.IdentMatiere2 = ResoudreReferenceNumero(matieres, a.NumeroMatiere2, true, FXi, e);
  return e;
}

bool TNetRelationMatieres::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationMatieres, structures, s);
}

// Fills the columns from the stored record, so the values are Idents and not row numbers. The
// pointer must be to a TypeNetRelationMatieres.
void TNetRelationMatieres::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationMatieres*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTMATIERE1", f.IdentMatiere1);
  RemplirColonne(s, "IDENTMATIERE2", f.IdentMatiere2);
}

// Sets no PremiereVersion, which leaves its default in place: the table has no first version of
// its own, unlike those added later. The tag is singular while the class is plural, so one cannot
// be derived from the other.
TDeclarationTable TInstanciateurRelationMatieres::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONMATIERE";
  d.ClasseXi = &typeid(TXiRelationMatieres);
  d.Courant = FabriqueNetXi<TNetRelationMatieres>();
  return d;
}

}  // namespace kc
