// The fixtures' tables are built and destroyed here, once, rather than in
// every test unit that uses them.

#include "tests/model/TablesRelationsEssai.h"

namespace essai {

TTablesRelations::TTablesRelations() {
  genres.Definir<TypeDemandeurDemandeReservation>({ressources.get(), copies.get()});
  genres.Definir<TypeGenreConnexion>({eleves.get(), personnels.get(), ressources.get(), ressources.get(),
                                      panneaux.get(), responsables.get()});
  TXiClientServeur_* tables[] = {personnels.get(),  professions.get(), situations.get(),
                                 responsables.get(), panneaux.get(),   periodes.get(),
                                 feries.get(),      relations.get(),    membres.get(),    parentes.get(),
                                 demandes.get(),    disponibilites.get(), programmes.get(), contenus.get(),
                                 documents.get(),   liensDocuments.get(), liensProgrammes.get(),
                                 authentifiants.get()};
  for (TXiClientServeur_* t : tables) t->SetAssocGenres(&genres);
  for (TXiClientServeur_* t : tables) t->DeclarerReferencements();
  // What a new course needs: its subject, the built-in weighting and
  // typology.
  TypeMatiere m;
  matieres->InitialiserArticle(m);
  m.Libelle = "Mathématiques";
  matiere = matieres->Creer(m);
  TypePonderation p{0, 60, 60};
  ponderations->SetPonderationInitiale(ponderations->Creer(p));
  TypeTypologieCours ty{0, 0, "Aucun"};
  const uint32_t aucun = typologies->Creer(ty);
  typologies->AjouterTypologieInitiale(aucun);
  typologies->SetTypologieAucun(aucun);
}
TTablesRelations::~TTablesRelations() = default;

}  // namespace essai
