// "MODIFICATIONTRADUCTION".
#include "netbase/tables/NetTableKC_ModificationTraduction.h"

namespace kc {

namespace {
// The table and its primary key share a spelling that differs from the tag set in Declaration. The
// two names are independent: one identifies the exported table, the other the table in the file,
// so changing either leaves the other as it is.
const TDescriptionSQL kSQLModificationTraduction{"KAL_MODIDFTRADUCTION",
                                                 {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                                  {"VALEURDEFAUT", TypeColonneSQL::Chaine, 255},
                                                  {"VALEURMODIFIEE", TypeColonneSQL::Chaine, 255}},
                                                 "PK_KAL_MODIDFTRADUCTION",
                                                 {},
                                                 {}};
}  // namespace

bool TNetModificationTraduction::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                      TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLModificationTraduction, structures, s);
}

void TNetModificationTraduction::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The pointer must be to a TypeNetModificationTraduction, as the cast can't detect another type.
  const auto& f = *static_cast<const TypeNetModificationTraduction*>(enregistrement);
  // These three names must remain those of the description above.
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "VALEURDEFAUT", f.ValeurDefaut);
  RemplirColonne(s, "VALEURMODIFIEE", f.ValeurModifiee);
}

TDeclarationTable TInstanciateurModificationTraduction::Declaration() {
  TDeclarationTable d;
  d.Tag = "MODIFICATIONTRADUCTION";
  d.ClasseXi = &typeid(TXiModificationTraduction);
  d.Courant = FabriqueNetXi<TNetModificationTraduction>();
  // No older readers are declared: the table has had a single layout since this version.
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
