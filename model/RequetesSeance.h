#pragma once
// The students of a course over some weeks, and the lessons (one course in
// one week) a student attends between two (week, place) bounds, with the
// teaching time missed during a recorded absence.

#include <array>
#include <cstdint>

#include "model/Absences.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/RequetesEleves.h"
#include "model/Seances.h"
#include "model/SemaineEtPlace.h"

namespace kc {

class TRequetesElevesCours : public TRequetesXi {
 public:
  TRequetesElevesCours(TXiEleve* eleves, TXiRelationRessourceEleve* membres, TXiRelationCours* relations,
                       TXiCours* cours, TRequetesCours* requetesCours, TRequetesEleves* requetesEleves,
                       TRequetesRessources* requetesRessources, TParametresTemps* temps);

  // The course's weeks in which the student belongs to the resource on the
  // day of the course's place; empty for a missing or parent course.
  TypeDomaine GetDomaineEleveDansCours(uint32_t eleve, uint32_t ressource, uint32_t cours);
  // The students reached through the course's resources of that genre whose
  // weeks in the course meet the domain (ascending).
  TypeEnsembleCardinal GetElevesDuCoursSelonGenre(uint32_t cours, TypeDomaine domaine, TypeGenreRessource genre);
  // The union over classes, tutorial groups and options.
  TypeEnsembleCardinal GetElevesDuCours(uint32_t cours, TypeDomaine domaine);

  TXiEleve* FEleves;
  TXiRelationRessourceEleve* FMembres;
  TXiRelationCours* FRelations;
  TXiCours* FCours;
  TRequetesCours* FRequetesCours;
  TRequetesEleves* FRequetesEleves;
  TRequetesRessources* FRequetesRessources;
  TParametresTemps* FTemps;
};

// Minutes missed: in all courses, and in courses with mandatory roll call.
using TypeDureesManquees = std::array<int32_t, 2>;

class TRequetesSeance : public TRequetesXi {
 public:
  TRequetesSeance(TXiCours* cours, TXiRelationCours* relations, TXiRelationRessourceEleve* membres,
                  TXiAbsenceEleve* absences, TXiRessource* ressources, TRequetesCours* requetesCours,
                  TRequetesEleves* requetesEleves, TRequetesElevesCours* elevesCours,
                  TFactoryTypeSemaineEtPlace* fabrique, TParametresTemps* temps);

  // Adds (without emptying) the lessons of the student's courses within the
  // domain's weeks, from placeDebut of its first week to placeFin of its last.
  void GetSeancesEleve(TypeEnsembleSeance& seances, uint32_t eleve, TypeDomaine domaine, int32_t placeDebut,
                       int32_t placeFin);
  // The step of GetSeancesEleve for one course reached through one resource.
  void AjouterSeancesCours(TypeEnsembleSeance& seances, uint32_t cours, TypeDomaine domaine, int32_t placeDebut,
                           int32_t placeFin, uint32_t ressource, TypeGenreRessource genre, uint32_t eleve);
  // The minutes of the lessons (weeks in the domain) that the absence
  // covers. A place lasting more than an hour counts hours per day div
  // places per day hours; a grid without places per day counts 0.
  TypeDureesManquees GetDureesManquees(uint32_t absence, TypeDomaine domaine);
  // The minutes of course of the lessons that GetSeancesEleve gives for the
  // absence's student from its start to its end, kept in the weeks of the
  // domain: each lesson counts its course's whole duration (places x 60 /
  // places per hour; 0 on a grid without places per hour), a second time
  // when the course's roll call is compulsory. The missing-record error for
  // a number that is no absence.
  TypeDureesManquees GetMinutesManqueesAbsence(uint32_t absence, TypeDomaine domaine);
  // The same count over lessons already found (GetSeancesAbsence's).
  TypeDureesManquees MinutesDeSeances(const TypeEnsembleSeance& seances, TypeDomaine domaine);
  // The lessons of the absence's student from its start to its end; the
  // missing-record error for a number that is no absence.
  TypeEnsembleSeance GetSeancesAbsence(uint32_t absence);

  TXiCours* FCours;
  TXiRelationCours* FRelations;
  TXiRelationRessourceEleve* FMembres;
  TXiAbsenceEleve* FAbsences;
  TXiRessource* FRessources;
  TRequetesCours* FRequetesCours;
  TRequetesEleves* FRequetesEleves;
  TRequetesElevesCours* FElevesCours;
  TFactoryTypeSemaineEtPlace* FFabrique;
  TParametresTemps* FTemps;
};

}  // namespace kc
