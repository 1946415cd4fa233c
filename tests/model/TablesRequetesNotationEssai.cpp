// The fixtures' tables are built and destroyed here, once, rather than in
// every test unit that uses them.

#include "tests/model/TablesRequetesNotationEssai.h"

namespace essai {

TTablesRequetesNotation::TTablesRequetesNotation() {
  notation.SetBaremeNotation(20);
  for (TXiClientServeur_* t : std::initializer_list<TXiClientServeur_*>{
           genresNotation.get(), services.get(), sousServices.get(), genresServices.get(), modulesNotation.get(),
           servicesModules.get(), devoirs.get(), notes.get(), devoirsPeriodes.get(), decisions.get(),
           coordinateurs.get(), ressourcesPeriodes.get(), ressourcesServices.get(), periodesServices.get(),
           periodesModules.get(), elevesPeriodes.get(), elevesServices.get(), appreciations.get()})
    t->DeclarerReferencements();
  TypeGenreNotation g;
  g.Libelle = "Écrit";
  ecrit = genresNotation->Creer(g);
}
TTablesRequetesNotation::~TTablesRequetesNotation() = default;

}  // namespace essai
