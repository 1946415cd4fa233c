/*
 * Builds, on top of the inherited timetable tables, a linked set of model tables and the query
 * objects that read them, ready for a test to fill. Each object takes plain pointers to the ones
 * it depends on through its constructor, so the members form a dependency chain from top to
 * bottom. The struct's constructor, defined in the .cpp, then fills the genre maps and has the
 * tables declare their references. The small creation methods at the end let a test lay out
 * relations, partitions and room groups in one call each, passing the numbers returned by one call
 * to the next.
 */
#pragma once
// The tables around the resources (partitions and resource relations,
// display panels, curricula, companies, families) and their query objects,
// over the timetable's tables, as a base builds them: genre maps of
// families, subject links and logins included.

#include <string>

#include "model/Cursus.h"
#include "model/Entreprises.h"
#include "model/Familles.h"
#include "model/PanneauxLumineux.h"
#include "model/Partitions.h"
#include "model/PeriodesNotation.h"
#include "model/RequetesRessources.h"
#include "tests/model/TablesRelationsEssai.h"

namespace essai {

using namespace kc;

// Members are constructed in the order written here and destroyed in the reverse order, after
// which the base struct's tables go. A member may therefore call get() only on inherited members
// or on those declared above it; moving one up past something it uses would read a holder that
// does not exist yet.
struct TTablesStructure : TTablesRelations {
  using G = TypeGenreRessource;

  // Display panels.
  TPossede<TXiPanneauLumineux> panneauxLumineux{Nouveau<TXiPanneauLumineux>(&temps, copies.get())};
  TPossede<TXiInfoAfficheePanneauLumineux> infosPanneaux{
      Nouveau<TXiInfoAfficheePanneauLumineux>(panneauxLumineux.get())};
  TPossede<TXiRelationPanneauLumineuxRessource> ressourcesPanneaux{
      Nouveau<TXiRelationPanneauLumineuxRessource>(panneauxLumineux.get(), ressources.get())};
  // Curricula.
  TPossede<TXiCursus> cursus{Nouveau<TXiCursus>(copies.get())};
  TPossede<TXiModule> modules{Nouveau<TXiModule>(copies.get())};
  TPossede<TXiLibelleMatiereCursus> libelles{Nouveau<TXiLibelleMatiereCursus>()};
  // Needs the curricula, labels and modules above; the subjects come from the base struct.
  TPossede<TXiMatiereCursus> matieresCursus{
      Nouveau<TXiMatiereCursus>(cursus.get(), libelles.get(), matieres.get(), modules.get())};
  TPossede<TXiRelationCoursCursus> coursCursus{
      Nouveau<TXiRelationCoursCursus>(cours.get(), cursus.get(), modules.get())};
  TPossede<TXiRelationCursusModule> cursusModules{Nouveau<TXiRelationCursusModule>(cursus.get(), modules.get())};
  TPossede<TXiRessourceCursus> ressourcesCursus{
      Nouveau<TXiRessourceCursus>(cursus.get(), periodes.get(), ressources.get())};
  TPossede<TXiApportCursus> apports{Nouveau<TXiApportCursus>(matieresCursus.get(), typologies.get())};
  // End of a chain: a personalisation rests on a contribution and a curriculum resource, and the
  // contribution itself rests on a curriculum subject, so these members cannot be reordered
  // freely.
  TPossede<TXiPersonnalisationCursus> personnalisations{
      Nouveau<TXiPersonnalisationCursus>(apports.get(), ressourcesCursus.get())};
  // Companies.
  TPossede<TXiActiviteEntreprise> activites{Nouveau<TXiActiviteEntreprise>()};
  TPossede<TXiFonctionDansEntreprise> fonctions{Nouveau<TXiFonctionDansEntreprise>()};
  // Activities and functions are declared just above for this constructor; the other tables it
  // takes are inherited.
  TPossede<TXiEntreprise> entreprises{Nouveau<TXiEntreprise>(activites.get(), civilites.get(), copies.get(),
                                                              fonctions.get(), lieux.get(), pays.get(),
                                                              provinces.get())};
  TPossede<TXiMaitreDeStage> maitres{
      Nouveau<TXiMaitreDeStage>(civilites.get(), copies.get(), entreprises.get(), fonctions.get())};
  // Marking calendars and periods.
  TPossede<TXiCalendrierNotation> calendriersNotation{Nouveau<TXiCalendrierNotation>(copies.get())};
  TPossede<TXiPeriodeNotation> periodesNotation{
      Nouveau<TXiPeriodeNotation>(calendriersNotation.get(), copies.get())};
  // Families.
  TPossede<TXiFamille> familles{Nouveau<TXiFamille>(&configuration, copies.get())};
  TPossede<TXiSousFamille> sousFamilles{Nouveau<TXiSousFamille>(&configuration, familles.get())};
  // Depends on panels, curricula, companies and marking periods, which is why the families come
  // after all of them. The arguments follow the alphabetical order of the table names, unlike the
  // list given to Definir for TypeGenreFamilles, which follows the genres and repeats the
  // resources.
  TPossede<TXiRelationFamille> relationsFamille{Nouveau<TXiRelationFamille>(
      calendriers.get(), calendriersNotation.get(), cours.get(), cursus.get(), eleves.get(), entreprises.get(),
      familles.get(), maitres.get(), matieres.get(), modules.get(), panneauxLumineux.get(), periodesNotation.get(),
      ressources.get(), sousFamilles.get())};
  // Partitions and resource relations.
  TPossede<TXiPartition> partitions{Nouveau<TXiPartition>(ressources.get())};
  TPossede<TXiRelationRessourcePartition> relationsPartition{
      Nouveau<TXiRelationRessourcePartition>(partitions.get(), ressources.get())};
  TPossede<TXiRelationRessources> relationsRessources{Nouveau<TXiRelationRessources>(ressources.get())};
  // Logins: the panels are the real table here (the base's references by
  // genre take their tables when they are declared).
  TPossede<TXiAuthentifiant> logins{
      Nouveau<TXiAuthentifiant>(eleves.get(), personnels.get(), responsables.get(), ressources.get())};
  // Queries, in the order the root creates them.
  TPossede<TRequetesClasses> requetesClasses{
      Nouveau<TRequetesClasses>(ressources.get(), relationsRessources.get(), relationsFamille.get(),
                                relationsPartition.get(), membres.get(), partitions.get())};
  TPossede<TRequetesSalles> requetesSalles{
      Nouveau<TRequetesSalles>(ressources.get(), relationsRessources.get(), logins.get(), couts.get())};
  // Takes the room and class queries, so both must be built before it.
  TPossede<TRequetesRessources> requetesRessources{Nouveau<TRequetesRessources>(
      &configuration, ressources.get(), relationsRessources.get(), relationsFamille.get(), relationsPartition.get(),
      requetesSalles.get(), requetesClasses.get())};
  // The cancellations come later: none here.
  TPossede<TRequetesPanneauLumineux> requetesPanneaux{Nouveau<TRequetesPanneauLumineux>(
      logins.get(), ressourcesPanneaux.get(), cours.get(), relations.get(), nullptr, infosPanneaux.get(),
      ressources.get(), requetesClasses.get(), nullptr)};

  TTablesStructure();
  ~TTablesStructure();

  // A relation from a container to what it holds, with the genres of both.
  uint32_t Relier(uint32_t conteneur, uint32_t contenu) {
    // The defaults go in first, so that the four assignments that follow have the last word.
    TypeRelationRessources r;
    relationsRessources->InitialiserArticle(r);
    // The genres are read from the resources table rather than passed in, so both resources must
    // be created before they are linked.
    r.GenreRessource1 = ressources->GetGenre(conteneur);
    r.NumeroRessource1 = conteneur;
    r.GenreRessource2 = ressources->GetGenre(contenu);
    r.NumeroRessource2 = contenu;
    return relationsRessources->Creer(r);
  }
  // The class must already be a resource; its number is what links the partition to it. The
  // returned number is the one DansPartition takes as its second argument.
  uint32_t Partition(uint32_t classe, const std::string& nom) {
    TypePartition p;
    p.NumeroClasse = classe;
    p.Nom = nom;
    return partitions->Creer(p);
  }
  // Both arguments are plain numbers, so swapping the group and the partition would still compile.
  uint32_t DansPartition(uint32_t groupe, uint32_t partition) {
    TypeRelationRessourcePartition r;
    r.NumeroRessource = groupe;
    r.NumeroPartition = partition;
    return relationsPartition->Creer(r);
  }
  // A room group is a single resource of the room genre that carries a count:
  // GroupeDeSalles("Labos", 3) creates one record with NombreSalles at 3, not three records. The
  // name and count are set after the initialisation so that it cannot overwrite them.
  uint32_t GroupeDeSalles(const std::string& nom, int32_t nombreSalles) {
    TypeRessource r;
    ressources->InitialiserRessource(r, G::Salle);
    r.Nom = nom;
    r.NombreSalles = nombreSalles;
    return ressources->Creer(r);
  }
};

}  // namespace essai
