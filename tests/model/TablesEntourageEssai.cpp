// The fixtures' tables are built and destroyed here, once, rather than in
// every test unit that uses them.

#include "tests/model/TablesEntourageEssai.h"

namespace essai {

TTablesEntourage::TTablesEntourage() {
  TXiClientServeur_* tables[] = {trajets.get(),   logisticiens.get(), liensParente.get(), elevesResponsables.get(),
                                 quotites.get(),  coutsProfesseurs.get(), diplomes.get()};
  for (TXiClientServeur_* t : tables) t->SetAssocGenres(&genres);
  for (TXiClientServeur_* t : tables) t->DeclarerReferencements();
}
TTablesEntourage::~TTablesEntourage() = default;

}  // namespace essai
