// "REGROUPEMENTCOURS".
#include "netbase/tables/NetTableKC_RegroupementCours.h"

namespace kc {

namespace {
// The column names must match, letter for letter, the strings given to RemplirColonne in
// RemplirStructureSQL. The table has no foreign key, as a grouping refers to no other table.
const TDescriptionSQL kSQLRegroupementCours{"KAL_REGROUPEMENTCOURS",
                                            {{"IDENT", TypeColonneSQL::Cardinal, 0, true}, {"NOM", TypeColonneSQL::Chaine, 8, true}},
                                            "PK_KAL_REGROUPEMENTCOURS",
                                            {},
                                            {{"IX_KAL_REGROUPEMENTCOURS", {"NOM"}, true}}};
}  // namespace

bool TNetRegroupementCours::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                 TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRegroupementCours, structures, s);
}

// The pointer must be to the current record type; the older layout, with its short string, has a
// different memory layout and must not be passed here.
void TNetRegroupementCours::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRegroupementCours*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
}

TDeclarationTable TInstanciateurRegroupementCours::Declaration() {
  TDeclarationTable d;
  d.Tag = "REGROUPEMENTCOURS";
  d.ClasseXi = &typeid(TXiRegroupementCours);
  d.Courant = FabriqueNetXi<TNetRegroupementCours>();
  // Files below 11.0.0 are read with the short string layout; 11.0.0 itself already uses the
  // current one.
  d.Anciens = {{TypeVersion{11, 0, 0}, FabriqueNetXi<TNetRegroupementCoursAvant11_0_0>(), nullptr}};
  return d;
}

}  // namespace kc
