/*
 * Adds the tables of availabilities and cancellations and the query objects that work across the
 * inherited tables. Queries receive pointers to tables, to the time grid and to other queries, so
 * they are built in order of dependence. Helpers then set up a scene step by step: create a course
 * on given weeks, link resources to it, enrol students and attach child courses. Free functions at
 * the end build the sets of weeks these helpers take.
 */
#pragma once
// The query objects over students, courses, availabilities and
// cancellations, with their tables, over the structure fixture (a grid of
// 2025-09-01, Monday to Friday, 20 places a day of half an hour).

#include <initializer_list>
#include <string>

#include "model/AnnulationsCours.h"
#include "model/DisponibilitesRessources.h"
#include "model/RequetesCours.h"
#include "model/RequetesEleves.h"
#include "model/SemaineEtPlace.h"
#include "tests/model/TablesStructureEssai.h"

namespace essai {

using namespace kc;

// requetesTemps comes first because requetesCours and requetesAnnulations take it. requetesEleves
// likewise precedes requetesRessourcesEleves and requetesAnnulations.
struct TTablesRequetes : TTablesStructure {
  TPossede<TRequetesParametresTemps> requetesTemps{Nouveau<TRequetesParametresTemps>(&temps)};
  TPossede<TRequetesEleves> requetesEleves{Nouveau<TRequetesEleves>(
      eleves.get(), ressources.get(), membres.get(), logins.get(), partitions.get(), relationsPartition.get(),
      requetesRessources.get(), requetesClasses.get(), &temps)};
  TPossede<TRequetesRessourcesEleves> requetesRessourcesEleves{Nouveau<TRequetesRessourcesEleves>(
      ressources.get(), eleves.get(), requetesRessources.get(), requetesEleves.get())};
  TPossede<TRequetesCours> requetesCours{Nouveau<TRequetesCours>(
      cours.get(), parentes.get(), regroupements.get(), relations.get(), ressources.get(), demandes.get(),
      feries.get(), ponderations.get(), programmes.get(), contenus.get(), liensProgrammes.get(),
      liensDocuments.get(), requetesRessources.get(), requetesTemps.get(), disponibilites.get(), &temps)};
  TPossede<TXiDisponibiliteRessource> disponibilitesRessources{
      Nouveau<TXiDisponibiliteRessource>(ressources.get())};
  TPossede<TRequetesDisponibilite> requetesDisponibilite{
      Nouveau<TRequetesDisponibilite>(disponibilitesRessources.get(), &temps)};
  // Hides the inherited member of the same name, a table of TXiMotifCotisation that the students
  // table was given. From here on, motifs means the reasons for cancellation; the other needs the
  // qualifier TTablesEmploiDuTemps.
  TPossede<TXiMotifAnnulation> motifs{Nouveau<TXiMotifAnnulation>()};
  TPossede<TXiAnnulationCours> annulations{
      Nouveau<TXiAnnulationCours>(copies.get(), cours.get(), matieres.get(), motifs.get(), ponderations.get(),
                                  ressources.get(), sites.get(), typologies.get())};
  TPossede<TXiRelationAnnulationCoursRessource> ressourcesAnnulations{
      Nouveau<TXiRelationAnnulationCoursRessource>(annulations.get(), ressources.get())};
  TPossede<TRequetesAnnulationCours> requetesAnnulations{Nouveau<TRequetesAnnulationCours>(
      annulations.get(), ressourcesAnnulations.get(), ressources.get(), requetesRessources.get(),
      requetesEleves.get(), &temps, requetesTemps.get())};

  // Only the four tables added here are linked to the genre map and declare their references; the
  // query objects are ready once constructed.
  TTablesRequetes();
  ~TTablesRequetes();

  // The first date of the year plus `jours` days, plus a fraction of day.
  TDateTime Jour(int jours, double fraction = 0) {
    // With the grid starting on 2025-09-01, Jour(2, 0.5) is noon on 3 September. JourSemaine(3, 1)
    // passes (3 - 1) * 7 + 1 = 15 days, which is Tuesday 16 September.
    return TDateTime(temps.GetPremiereDate().Valeur() + jours + fraction);
  }
  // Day offset `decalage` (0 Monday) of week `semaine`.
  TDateTime JourSemaine(int semaine, int decalage) { return Jour((semaine - 1) * 7 + decalage); }

  uint32_t Membre(uint32_t eleve, uint32_t ressource, TDateTime entree = TDateTime(),
                  TDateTime sortie = TDateTime()) {
    TypeRelationRessourceEleve m;
    membres->InitialiserArticle(m);
    // The genre is read from the resource rather than asked of the caller, so the two agree; the
    // resource must therefore exist beforehand.
    m.GenreRessource = ressources->GetGenre(ressource);
    m.NumeroRessource = ressource;
    m.NumeroEleve = eleve;
    m.DateEntree = entree;
    m.DateSortie = sortie;
    return membres->Creer(m);
  }
  // A course of that state on `semaines` (its weeks and its potential
  // weeks, as many weeks wanted) at `place` for `duree` places.
  uint32_t CoursPlace(int32_t place, int32_t duree, TypeDomaine semaines, TypeEtatCours etat = TypeEtatCours::Pose,
                      TypeParenteCours parente = TypeParenteCours::CoursSimple) {
    // Lengths are in places of half an hour, so a duree of 2 lasts one hour. No resource is
    // attached: call Lier with the number returned.
    TypeCours c;
    cours->InitialiserArticle(c);
    c.NumeroMatiere = matiere;
    c.ParenteCours = parente;
    c.Etat = etat;
    c.Place = place;
    c.Duree = duree;
    c.DomaineCours = semaines;
    c.DomainePotentiel = semaines;
    // The number of weeks wanted is derived from the set, so it cannot disagree with it: weeks 2,
    // 5 and 9 give 3.
    c.NombreSemaines = semaines.NombreSemaines();
    return cours->Creer(c);
  }
  template <class F>
  void ModifierCours(uint32_t numero, F changer) {
    // Works like a read, a change and a write of the whole row; the function must take the course
    // by reference for its changes to be kept.
    TypeCours c;
    cours->LireArticleExistant(numero, c);
    changer(c);
    cours->Modifier(numero, c);
  }
  uint32_t Lier(uint32_t numeroCours, uint32_t ressource, TypeDomaine semaines, int32_t ordre = 1) {
    // The weeks of the link are stored as given and are not compared here with those of the
    // course, so a resource can be tied to only some of them.
    TypeRelationCours r;
    relations->InitialiserArticle(r);
    r.NumeroCours = numeroCours;
    r.NumeroRessource = ressource;
    r.NumeroOrdre = ordre;
    r.DomaineRelation = semaines;
    return relations->Creer(r);
  }
  uint32_t Fils(uint32_t pere, uint32_t fils) {
    // Filled by position with the parent before the child. Both are plain numbers, so the compiler
    // would not catch a swap.
    TypeRelationParenteCours r{0, pere, fils};
    return parentes->Creer(r);
  }
};

// Weeks a..b.
inline TypeDomaine Semaines(int a, int b) {
  TypeDomaine d;
  d.AjouterIntervalle(a, b);
  return d;
}
// The weeks listed.
inline TypeDomaine Domaine(std::initializer_list<int> semaines) {
  // Weeks may have gaps, unlike with Semaines. An empty list returns the domain as
  // default-constructed.
  TypeDomaine d;
  for (int s : semaines) d.AjouterSemaine(s);
  return d;
}
inline TypeCardinalDomaine Paire(uint32_t numero, TypeDomaine semaines) {
  return TypeCardinalDomaine::Creer(numero, semaines);
}

}  // namespace essai
