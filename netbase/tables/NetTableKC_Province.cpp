// "PROVINCE".
#include "netbase/tables/NetTableKC_Province.h"

namespace kc {

namespace {
// A constant is enough here: unlike the protection tables, no column has to be appended after
// construction.
const TDescriptionSQL kSQLProvince{"KAL_PROVINCE",
                                   {{"IDENT", TypeColonneSQL::Cardinal},
                                    {"NOM", TypeColonneSQL::Chaine, 80, false}},
                                   "PK_KAL_PROVINCE",
                                   {},
                                   {{"IX_KAL_PROVINCE", {"NOM"}, true}}};
}  // namespace

bool TNetProvince::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  // The qualification selects the free function, which the member would otherwise hide.
  return kc::DeclarerStructureSQL(kSQLProvince, structures, s);
}

void TNetProvince::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The pointer must designate a TypeNetProvince, as the cast is not checked.
  const auto& f = *static_cast<const TypeNetProvince*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
}

TDeclarationTable TInstanciateurProvince::Declaration() {
  TDeclarationTable d;
  d.Tag = "PROVINCE";
  d.ClasseXi = &typeid(TXiProvince);
  d.Courant = FabriqueNetXi<TNetProvince>();
  d.PremiereVersion = TypeVersion{8, 0, 5, 0};
  return d;
}

}  // namespace kc
