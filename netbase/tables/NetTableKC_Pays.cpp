// "PAYS".
#include "netbase/tables/NetTableKC_Pays.h"

namespace kc {

namespace {
// A country refers to no other table, hence the empty foreign key list; the name and the
// nationality have an index each.
const TDescriptionSQL kSQLPays{"KAL_PAYS",
                               {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                {"CODE", TypeColonneSQL::Chaine, 3, true},
                                {"NOM", TypeColonneSQL::Chaine, 30, true},
                                {"NATIONALITE", TypeColonneSQL::Chaine, 30, true}},
                               "PK_KAL_PAYS",
                               {},
                               {{"IX_KAL_PAYS_NOM", {"NOM"}, true}, {"IX_KAL_PAYS_NATIONALITE", {"NATIONALITE"}, true}}};
}  // namespace

bool TNetPays::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLPays, structures, s);
}

// The pointer must lead to a TypeNetPays, since the static_cast cannot detect another type of
// record.
void TNetPays::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetPays*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "CODE", f.Code);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "NATIONALITE", f.Nationalite);
}

// No first version and no older readers are set here, so those members keep the defaults of
// TDeclarationTable.
TDeclarationTable TInstanciateurPays::Declaration() {
  TDeclarationTable d;
  d.Tag = "PAYS";
  d.ClasseXi = &typeid(TXiPays);
  d.Courant = FabriqueNetXi<TNetPays>();
  return d;
}

}  // namespace kc
