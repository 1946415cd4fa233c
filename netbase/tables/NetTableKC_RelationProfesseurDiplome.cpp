// "RELPROFDIPLOME".
#include "netbase/tables/NetTableKC_RelationProfesseurDiplome.h"

namespace kc {

namespace {
// Both foreign keys point to TXiRessource, since teachers and diplomas are looked up in the same
// resource table. The index covers the teacher and diploma pair, teacher first.
const TDescriptionSQL kSQLRelationProfesseurDiplome{"KAL_REL_PROFESSEURDIPLOME",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTNUMEROPROFESSEUR", TypeColonneSQL::Reference, 0, true},
                            {"IDENTNUMERODIPLOME", TypeColonneSQL::Reference, 0, true}},
                           "PK_KAL_REL_PROFESSEURDIPL",
                           {{"FK_REL_PROFESSEURDIPLPROF", "IDENTNUMEROPROFESSEUR", "TXiRessource"},
                            {"FK_REL_PROFESSEURDIPLEDIPL", "IDENTNUMERODIPLOME", "TXiRessource"}},
                           {{"IX_KAL_REL_PROFESSEURDIPL", {"IDENTNUMEROPROFESSEUR", "IDENTNUMERODIPLOME"}, true}}};
}  // namespace

// Both idents are mandatory, as the true arguments say: a link lacking either end has no meaning.
// The two lookups share e, so it must be returned for the caller to learn of a failed reference.
Intf<IResultat> TNetRelationProfesseurDiplome::EnregistrementVersArticle(const TypeNetRelationProfesseurDiplome& f,
                                                                         TypeRelationProfesseurDiplome& a,
                                                                         TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // Teacher and diploma use the same table and the same ident type, so swapping the two fields
  // would still compile; only the names keep them apart.
  a.NumeroProfesseur = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentNumeroProfesseur, true, FXi, e);
  a.NumeroDiplome = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentNumeroDiplome, true, FXi, e);
  return e;
}

// Mirrors the reading with the same mandatory flags, turning resource numbers into idents.
Intf<IResultat> TNetRelationProfesseurDiplome::ArticleVersEnregistrement(const TypeRelationProfesseurDiplome& a,
                                                                         TypeNetRelationProfesseurDiplome& f,
                                                                         TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentNumeroProfesseur = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroProfesseur, true, FXi, e);
  f.IdentNumeroDiplome = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroDiplome, true, FXi, e);
  return e;
}

bool TNetRelationProfesseurDiplome::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                         TStructureTable& s) {
  // Needs kc::, because the member being defined hides the namespace function of the same name.
  return kc::DeclarerStructureSQL(kSQLRelationProfesseurDiplome, structures, s);
}

void TNetRelationProfesseurDiplome::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // Nothing checks the type behind the pointer, so the caller must pass this table's own record.
  const auto& f = *static_cast<const TypeNetRelationProfesseurDiplome*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTNUMEROPROFESSEUR", f.IdentNumeroProfesseur);
  RemplirColonne(s, "IDENTNUMERODIPLOME", f.IdentNumeroDiplome);
}

TDeclarationTable TInstanciateurRelationProfesseurDiplome::Declaration() {
  TDeclarationTable d;
  // The tag is shorter than the class name and differs from the SQL table name; changing it to
  // match either would change the identifier under which the table is declared.
  d.Tag = "RELPROFDIPLOME";
  d.ClasseXi = &typeid(TXiRelationProfesseurDiplome);
  d.Courant = FabriqueNetXi<TNetRelationProfesseurDiplome>();
  d.PremiereVersion = TypeVersion{7, 0, 0, 0};
  return d;
}

}  // namespace kc
