// "LPA".
#include "netbase/tables/NetTableKC_LienParente.h"

namespace kc {

namespace {
// The label column is 50 characters wide and carries the index. Its fourth value is written out as
// false where other tables omit it.
const TDescriptionSQL kSQLLienParente{"KAL_LIENPARENTE",
                                      {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                       {"LIBELLE", TypeColonneSQL::Chaine, 50, false}},
                                      "PK_KAL_LIENPARENTE",
                                      {},
                                      {{"IX_KAL_LIENPARENTE", {"LIBELLE"}, true}}};
}  // namespace

bool TNetLienParente::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLLienParente, structures, s);
}

void TNetLienParente::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // Requires a TypeNetLienParente record, whose two fields fill the two columns declared above.
  const auto& f = *static_cast<const TypeNetLienParente*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
}

TDeclarationTable TInstanciateurLienParente::Declaration() {
  TDeclarationTable d;
  // The file tag is the short "LPA", unlike the SQL name KAL_LIENPARENTE. The tag identifies the
  // table in files, so changing it would lose the link with existing ones.
  d.Tag = "LPA";
  d.ClasseXi = &typeid(TXiLienParente);
  d.Courant = FabriqueNetXi<TNetLienParente>();
  // Files older than this have no such table, and later ones share one record layout.
  d.PremiereVersion = TypeVersion{8, 0, 0, 0};
  return d;
}

}  // namespace kc
