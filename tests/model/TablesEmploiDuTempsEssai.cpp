// The fixtures' tables are built and destroyed here, once, rather than in
// every test unit that uses them.

#include "tests/model/TablesEmploiDuTempsEssai.h"

namespace essai {

// The grid, the genre map and the references are set up before the first row is created. Members
// already exist here, so the body only fills them and links them together.
TTablesEmploiDuTemps::TTablesEmploiDuTemps() {
  TypeDescriptionGrille g;
  g.PremiereDate = EncodeDate(2025, 9, 1);
  // 62 is 2+4+8+16+32, so bits 1 to 5 are set. Five days of 10 hours at 2 places an hour give the
  // 100 places.
  g.Jours = TJourKC::CardinalEnEnsembleJoursKC(62);  // Monday to Friday
  g.PlacesParHeure = 2;
  g.HeuresParJour = 10;
  temps.InitialiserDepuisGrille(g);  // 100 places a week
  genres.Definir<TypeGenreModifiant>({copies.get(), ressources.get()});
  // A table left out of this list would get neither the genre map nor its declared references.
  TXiClientServeur_* tables[] = {copies.get(),   autorisations.get(), calendriers.get(),  civilites.get(),
                                 couts.get(),    fichiers.get(),      pays.get(),         lieux.get(),
                                 provinces.get(), sites.get(),        statuts.get(),      bulletins.get(),
                                 releves.get(),  matieres.get(),      ponderations.get(), regroupements.get(),
                                 typologies.get(), ressources.get(),  cours.get(),        assurances.get(),
                                 modalites.get(), motifs.get(),       mutuelles.get(),    eleves.get()};
  for (TXiClientServeur_* t : tables) t->SetAssocGenres(&genres);
  // A second pass, so that each table already holds the map when the first one declares its
  // references.
  for (TXiClientServeur_* t : tables) t->DeclarerReferencements();
  TypeCopieUtilisateur c;
  // Must equal the number TSessionEssai returns, 12, for this copy to be the connected user's.
  c.NoOriginal = 12;
  c.Nom = "Durand";
  copie = copies->Creer(c);
}
TTablesEmploiDuTemps::~TTablesEmploiDuTemps() = default;

}  // namespace essai
