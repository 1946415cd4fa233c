// The fixtures' tables are built and destroyed here, once, rather than in
// every test unit that uses them.

#include "tests/model/TablesRequetesEssai.h"

namespace essai {

TTablesRequetes::TTablesRequetes() {
  TXiClientServeur_* tables[] = {disponibilitesRessources.get(), motifs.get(), annulations.get(),
                                 ressourcesAnnulations.get()};
  for (TXiClientServeur_* t : tables) t->SetAssocGenres(&genres);
  for (TXiClientServeur_* t : tables) t->DeclarerReferencements();
}
TTablesRequetes::~TTablesRequetes() = default;

}  // namespace essai
