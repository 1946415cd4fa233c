// "PON".
#include "netbase/tables/NetTableKC_Profession.h"

namespace kc {

namespace {
// A label column of 50 characters with an index on it; the column names must stay the same as
// those filled in RemplirStructureSQL.
const TDescriptionSQL kSQLProfession{"KAL_PROFESSION",
                                     {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                      {"LIBELLE", TypeColonneSQL::Chaine, 50, false}},
                                     "PK_KAL_PROFESSION",
                                     {},
                                     {{"IX_KAL_PROFESSION", {"LIBELLE"}, true}}};
}  // namespace

bool TNetProfession::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLProfession, structures, s);
}

void TNetProfession::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The caller must pass a TypeNetProfession, since the untyped pointer is cast without a check.
  const auto& f = *static_cast<const TypeNetProfession*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
}

TDeclarationTable TInstanciateurProfession::Declaration() {
  TDeclarationTable d;
  d.Tag = "PON";
  d.ClasseXi = &typeid(TXiProfession);
  d.Courant = FabriqueNetXi<TNetProfession>();
  // No older reader is declared, so the current record layout serves from this version on.
  d.PremiereVersion = TypeVersion{8, 0, 0, 0};
  return d;
}

}  // namespace kc
