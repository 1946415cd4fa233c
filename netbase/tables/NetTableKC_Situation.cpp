// "SIT".
#include "netbase/tables/NetTableKC_Situation.h"

namespace kc {

namespace {
// The column names are repeated as literals in RemplirStructureSQL, so a rename has to be made in
// both places.
const TDescriptionSQL kSQLSituation{"KAL_SITUATION",
                                    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                     {"LIBELLE", TypeColonneSQL::Chaine, 50, false}},
                                    "PK_KAL_SITUATION",
                                    {},
                                    {{"IX_KAL_SITUATION", {"LIBELLE"}, true}}};
}  // namespace

bool TNetSituation::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLSituation, structures, s);
}

// enregistrement must point to a TypeNetSituation, as the cast from a void pointer cannot check
// it.
void TNetSituation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetSituation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
}

TDeclarationTable TInstanciateurSituation::Declaration() {
  TDeclarationTable d;
  d.Tag = "SIT";
  d.ClasseXi = &typeid(TXiSituation);
  // Only the current class is declared: no older record layout is set up for this table.
  d.Courant = FabriqueNetXi<TNetSituation>();
  d.PremiereVersion = TypeVersion{8, 0, 0, 0};
  return d;
}

}  // namespace kc
