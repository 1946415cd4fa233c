// "DISPONIBILITECOURS".
#include "netbase/tables/NetTableKC_DisponibiliteCours.h"

namespace kc {

// Only the table, key and target class names differ from the other availability tables; the
// columns come from the shared helper.
bool TNetDisponibiliteCours::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                   TStructureTable& s) {
  return DeclarerStructureSQLDisponibilite("KAL_DISPONIBILITECOURS", "PK_KAL_DISPONIBILITECOURS", "FK_DISPONIBILITECOURSCOURS", "TXiCours", structures, s);
}

// The record must be a TypeNetDisponibilite, the type shared by the availability tables, as the
// cast checks nothing.
void TNetDisponibiliteCours::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  RemplirStructureSQLDisponibilite(s, *static_cast<const TypeNetDisponibilite*>(enregistrement));
}

TDeclarationTable TInstanciateurDisponibiliteCours::Declaration() {
  TDeclarationTable d;
  d.Tag = "DISPONIBILITECOURS";
  d.ClasseXi = &typeid(TXiDisponibiliteCours);
  d.Courant = FabriqueNetXi<TNetDisponibiliteCours>();
  return d;
}

}  // namespace kc
