// "COUTHORAIRE".
#include "netbase/tables/NetTableKC_CoutHoraire.h"

namespace kc {

namespace {
// Column names are tied to RemplirStructureSQL by text alone, so a column renamed here must be
// renamed there too.
const TDescriptionSQL kSQLCoutHoraire{"KAL_CoutHoraire",
                                      {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                       {"VALEUR", TypeColonneSQL::Double}},
                                      "PK_KAL_COUTHORAIRE",
                                      {},
                                      {{"IX_KAL_COUTHORAIRE", {"VALEUR"}, true}}};
}  // namespace

bool TNetCoutHoraire::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLCoutHoraire, structures, s);
}

// enregistrement must point to a TypeNetCoutHoraire: the static_cast from void* takes the caller's
// word for it.
void TNetCoutHoraire::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetCoutHoraire*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "VALEUR", f.Valeur);
}

TDeclarationTable TInstanciateurCoutHoraire::Declaration() {
  TDeclarationTable d;
  d.Tag = "COUTHORAIRE";
  d.ClasseXi = &typeid(TXiCoutHoraire);
  d.Courant = FabriqueNetXi<TNetCoutHoraire>();
  d.PremiereVersion = TypeVersion{10, 0, 0, 0};
  return d;
}

}  // namespace kc
