// The fixtures' tables are built and destroyed here, once, rather than in
// every test unit that uses them.

#include "tests/model/TablesNotationEssai.h"

namespace essai {

TTablesNotation::TTablesNotation() {
  notation.SetBaremeNotation(20);
  for (TXiClientServeur_* t : std::initializer_list<TXiClientServeur_*>{
           copies.get(), matieres.get(), ressources.get(), eleves.get(), calendriers.get(), periodes.get(),
           genres.get(), services.get(), sousServices.get(), genresServices.get(), modules.get(),
           servicesModules.get(), devoirs.get(), notes.get(), devoirsPeriodes.get(), decisions.get(),
           coordinateurs.get()})
    t->DeclarerReferencements();
  TypeCopieUtilisateur c;
  c.NoOriginal = 4;
  c.Nom = "Martin";
  copie = copies->Creer(c);
}
TTablesNotation::~TTablesNotation() = default;

}  // namespace essai
