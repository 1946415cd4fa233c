// The fixtures' tables are built and destroyed here, once, rather than in
// every test unit that uses them.

#include "tests/model/TablesStructureEssai.h"

namespace essai {

// Definir names only the genre type, so the position in each list is what ties a genre to its
// table. The resources table is therefore repeated wherever several genres share it, and an entry
// cannot be dropped or moved on its own.
TTablesStructure::TTablesStructure() {
  genres.Definir<TypeGenreConnexion>({eleves.get(), personnels.get(), ressources.get(), ressources.get(),
                                      panneauxLumineux.get(), responsables.get()});
  genres.Definir<TypeGenreApport>({cursus.get(), modules.get()});
  genres.Definir<TypeGenreFamilles>({matieres.get(), ressources.get(), ressources.get(), eleves.get(),
                                     ressources.get(), cursus.get(), modules.get(), cours.get(), entreprises.get(),
                                     maitres.get(), periodesNotation.get(), panneauxLumineux.get(),
                                     calendriersNotation.get(), calendriers.get()});
  // Lists the tables this struct adds, not the inherited ones or the query objects. A table added
  // to the struct must be added here too, or it gets neither the genre map nor its references.
  TXiClientServeur_* tables[] = {
      panneauxLumineux.get(), infosPanneaux.get(),      ressourcesPanneaux.get(), cursus.get(),
      modules.get(),          libelles.get(),           matieresCursus.get(),     coursCursus.get(),
      cursusModules.get(),    ressourcesCursus.get(),   apports.get(),            personnalisations.get(),
      activites.get(),        fonctions.get(),          entreprises.get(),        maitres.get(),
      calendriersNotation.get(), periodesNotation.get(), familles.get(),          sousFamilles.get(),
      relationsFamille.get(), partitions.get(),         relationsPartition.get(), relationsRessources.get(),
      logins.get()};
  // A separate pass, so that each table holds the genre map before the first reference is
  // declared.
  for (TXiClientServeur_* t : tables) t->SetAssocGenres(&genres);
  for (TXiClientServeur_* t : tables) t->DeclarerReferencements();
}
TTablesStructure::~TTablesStructure() = default;

}  // namespace essai
