// "DISPONIBILITERESSOURCE".
#include "netbase/tables/NetTableKC_DisponibiliteRessource.h"

namespace kc {

// The shared helper supplies the columns; this call gives the names of the table, its primary key,
// its foreign key and the class that key points to.
bool TNetDisponibiliteRessource::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                   TStructureTable& s) {
  return DeclarerStructureSQLDisponibilite("KAL_DISPONIBILITERESSOURCE", "PK_KAL_DISPONIBILITERESSOURCE", "FK_DISPONIBILITERESSOURCERESS", "TXiRessource", structures, s);
}

// The cast is unchecked: `enregistrement` must point to a TypeNetDisponibilite, whose filling is
// shared.
void TNetDisponibiliteRessource::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  RemplirStructureSQLDisponibilite(s, *static_cast<const TypeNetDisponibilite*>(enregistrement));
}

TDeclarationTable TInstanciateurDisponibiliteRessource::Declaration() {
  TDeclarationTable d;
  d.Tag = "DISPONIBILITERESSOURCE";
  d.ClasseXi = &typeid(TXiDisponibiliteRessource);
  d.Courant = FabriqueNetXi<TNetDisponibiliteRessource>();
  return d;
}

}  // namespace kc
