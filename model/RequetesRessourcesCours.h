#pragma once
// Resources weighed against courses over a week set: how full a room group
// is at most on a range of places (its own courses and its rooms'), how
// many of its rooms a course already uses each week, on which weeks a
// course already holds a resource directly or through a related one, and
// what a room costs (hours of teaching times its hourly cost). Nothing
// here changes the base.
//
// Places are indexes of the week grid from 0; a course covers Place to
// Place + Duree - 1.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "model/BaseXi.h"
#include "model/Cours.h"
#include "model/Domaine.h"
#include "model/ListesReference.h"
#include "model/ParametresTemps.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"

namespace kc {

class TRequetesCours;
class TRequetesProfesseurs;

// One row per week 1 to 52 (element w - 1 for week w): the row of an asked
// week holds one counter per place of the week grid; the others stay empty.
using TypeTableauOccupation = std::array<std::vector<int32_t>, 52>;
// One count per week 1 to 52.
using TypeNombreParSemaine = std::array<int32_t, 52>;

class TRequetesRessourcesCours : public TRequetesXi {
 public:
  TRequetesRessourcesCours(TXiRessource* ressources, TXiCours* cours, TXiRelationCours* relationsCours,
                           TXiRelationRessources* relationsRessources, TXiCoutHoraire* coutsHoraires,
                           TRequetesCours* requetesCours, TRequetesRessources* requetesRessources,
                           TRequetesProfesseurs* requetesProfesseurs, TRequetesClasses* requetesClasses,
                           TRequetesSalles* requetesSalles, TParametresTemps* temps);

  // The most placed courses the room group and its rooms hold at once on a
  // week of the set and a place from first to last (excluded places not
  // counted); 0 for a resource that is no room group or bounds not below
  // the grid's number of places.
  int32_t GetOccupationMaxGroupeDeSalles(uint32_t groupe, TypeDomaine domaine, int32_t premierePlace,
                                         int32_t dernierePlace, std::span<const int32_t> placesExclues);
  // Sizes and zeroes the rows of the weeks of the set, then counts the
  // group's courses and its rooms'. False, the table untouched, for a
  // resource that is no room group.
  bool RemplirOccupationGroupeDeSalles(uint32_t groupe, TypeDomaine domaine, int32_t premierePlace,
                                       int32_t dernierePlace, TypeTableauOccupation& occupation,
                                       std::span<const int32_t> placesExclues);
  // Adds 1 per placed course of the resource (per relation) to each place
  // it covers within the bounds, the weeks and the rows, excluded places
  // left out.
  void AjouterOccupationRessource(TypeTableauOccupation& occupation, uint32_t ressource, TypeDomaine domaine,
                                  int32_t premierePlace, int32_t dernierePlace,
                                  std::span<const int32_t> placesExclues);
  // Per week, the relations of the course with the room group (and its
  // rooms when asked), the excluded relation left out; all 0 for a resource
  // that is no room group.
  void GetNombreSallesParSemaine(uint32_t groupe, uint32_t cours, bool avecSallesDuGroupe, uint32_t relationExclue,
                                 TypeNombreParSemaine& nombres);
  // The weeks of the course's own relations with the resource, and the
  // weeks the resource is already taken in the course (through its room
  // group, its TD and option groups, its class, the members of a group);
  // for a parent course, the unions over its children.
  void GetDomainesPresenceRessource(uint32_t ressource, uint32_t cours, uint32_t relationExclue,
                                    TypeDomaine& domainePropre, TypeDomaine& domaineOccupe);
  void GetDomaineOccupeRessource(uint32_t ressource, uint32_t cours, uint32_t relationExclue,
                                 TypeDomaine& domaineOccupe);
  // The hours of the course in the room over the weeks times the room's
  // hourly cost; sansCout tells whether the room has no cost (False when
  // the course has no relation with the room).
  double GetCoutCoursDansSalle(uint32_t cours, TypeDomaine domaine, uint32_t salle, bool& sansCout,
                               bool avecNonPlaces, bool avecNonPlacables, bool compterFeries, bool& estime);
  // The sum over the room's courses that are not parents.
  double GetCoutSalle(uint32_t salle, TypeDomaine domaine, bool avecNonPlaces, bool avecNonPlacables,
                      bool compterFeries, bool& estime);

  TXiRessource* FRessources;
  TXiRelationCours* FRelationsCours;
  TXiCours* FCours;
  TXiRelationRessources* FRelationsRessources;
  TXiCoutHoraire* FCoutsHoraires;
  TRequetesCours* FRequetesCours;
  TRequetesRessources* FRequetesRessources;
  TRequetesProfesseurs* FRequetesProfesseurs;
  TRequetesClasses* FRequetesClasses;
  TRequetesSalles* FRequetesSalles;
  TParametresTemps* FTemps;
};

}  // namespace kc
