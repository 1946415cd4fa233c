#pragma once
// The read-only questions over the courses of a base: which resources a
// course has on which weeks, which courses a resource has, how a course
// family (a parent course and its children) is built, how long a course
// lasts over a set of weeks, on which dates it meets, and which programme
// a set of resources follows. Beside them, the conversions of week sets to
// and from date intervals in the product's day numbering.
//
// Results that are sets are ascending arrays without duplicates; lists keep
// the order in which elements were found. A course number without record
// gives an empty result or false unless said otherwise.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/EnsembleInteger.h"
#include "core/base/DateTime.h"
#include "core/base/EnumSet.h"
#include "model/BaseXi.h"
#include "model/CardinalDomaine.h"
#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/Domaine.h"
#include "model/IntervallesDates.h"
#include "model/ParametresTemps.h"
#include "model/Periodes.h"
#include "model/Programmes.h"
#include "model/RelationsCours.h"
#include "model/RequetesRessources.h"
#include "model/SemaineEtPlace.h"

namespace kc {

using TypeEnsembleEtatsCours = EnumSet<TypeEtatCours, 0, 7>;
using TypeEnsembleParentesCours = EnumSet<TypeParenteCours, 0, 7>;

// The six resource genres.
TypeEnsembleGenresRessource TousGenresRessource();

// The length in seconds of `places` places of the grid: places x 3600 div
// places per hour; when a place lasts more than an hour (no places per
// hour), places x 3600 x hours per day div places per day; 0 without
// places per day.
int64_t SecondesDePlaces(TParametresTemps& temps, int64_t places);

// The time of day of a place (a fraction of a day): place of the day div
// (places per hour x 24); with no places per hour, place of the day x
// hours per day div (places per day x 24); 0 without places per day.
double HeureDePlace(TParametresTemps& temps, int32_t place);

class TRequetesCours : public TRequetesXi {
 public:
  TRequetesCours(TXiCours* cours, TXiRelationParenteCours* parentes, TXiRegroupementCours* regroupements,
                 TXiRelationCours* relations, TXiRessource* ressources, TXiDemandeReservation* demandes,
                 TXiJourFerie* feries, TXiPonderation* ponderations, TXiProgramme* programmes,
                 TXiProgrammeContenu* contenus, TXiRelationProgrammeRessource* liensProgrammes,
                 TXiRelationDocumentJoint* liensDocuments, TRequetesRessources* requetesRessources,
                 TRequetesParametresTemps* requetesTemps, TXiDisponibiliteCours* disponibilites,
                 TParametresTemps* temps);

  // --- resources of a course
  std::vector<uint32_t> GetToutesRessourcesDuCours(uint32_t cours, bool avecDoublons);
  // The resources of GetRessourcesEtDomainesDuCours, in pair order; as a
  // set without duplicates.
  std::vector<uint32_t> GetRessourcesDuCours(uint32_t cours, TypeDomaine domaine, TypeEnsembleGenresRessource genres,
                                             bool avecDoublons);
  // For each relation of the course (by resource, then order) whose weeks
  // meet the domain and whose resource's genre is among the genres:
  // (resource, relation weeks x domain). Empty for an empty domain.
  TypeCardinalDomaineDynArray GetRessourcesEtDomainesDuCours(uint32_t cours, TypeDomaine domaine,
                                                             TypeEnsembleGenresRessource genres);
  // Over the domain for a mobile course, else the domain x its weeks.
  std::vector<uint32_t> GetRessourcesDuCoursSurSesSemaines(uint32_t cours, TypeEnsembleGenresRessource genres,
                                                           TypeDomaine domaine);
  TypeDomaine GetDomaineRessourceDansCours(uint32_t cours, TypeDomaine domaine, uint32_t ressource);
  int32_t NombreRelationsDuCours(uint32_t cours);
  // The course's resources (duplicates kept) minus one occurrence of the
  // resource and, for a group, one of each resource linked to it: true
  // when something is left.
  bool CoursAAutresRessources(uint32_t ressource, uint32_t cours);

  // --- courses of a resource
  std::vector<uint32_t> GetCoursDeRessource(uint32_t ressource);
  // For each relation of the resource (by course) whose course exists and
  // is in one of the states: (course, relation weeks, cut to the course's
  // weeks when placed), when not empty.
  TypeCardinalDomaineDynArray GetCoursEtDomainesDeRessource(uint32_t ressource, TypeEnsembleEtatsCours etats);
  std::vector<uint32_t> GetCoursDeRessourceSurDomaine(uint32_t ressource, TypeDomaine domaine,
                                                      TypeEnsembleEtatsCours etats);
  // A placed course of the resource other than the excluded one, not a
  // parent, covers a place between the two and meets the weeks.
  bool RessourceOccupeeSurPlaces(uint32_t ressource, TypeDomaine domaine, int32_t premierePlace,
                                 int32_t dernierePlace, uint32_t coursExclu);

  // --- course families
  // The course itself unless it is a child; a child's parent (0 when it
  // has none). EExceptionArticleInexistant for no course.
  uint32_t GetCoursPere(uint32_t cours);
  std::vector<uint32_t> GetCoursFils(uint32_t pere);
  int32_t NombreCoursFils(uint32_t pere);
  // The children of GetCoursPere but the course; empty without parent.
  std::vector<uint32_t> GetCoursFreres(uint32_t cours);
  // The parent's existing children in one of the states whose potential
  // weeks meet the domain.
  std::vector<uint32_t> GetCoursDeRessourceSelonEtats(uint32_t pere, TypeEnsembleEtatsCours etats,
                                                      TypeDomaine domaine);
  std::vector<uint32_t> FiltrerCoursSelonParente(std::span<const uint32_t> cours, TypeEnsembleParentesCours filtre,
                                                 bool avecFils);
  bool DureeIdentiqueDansFamille(uint32_t cours);
  bool TypologieIdentiqueDansFamille(uint32_t cours);
  bool PlaceIdentiqueDansFamille(uint32_t cours);
  bool MatiereIdentiqueDansFamille(uint32_t cours);
  bool CoursEstDeMatiere(uint32_t cours, uint32_t matiere);
  // The availabilities of the course, or of its parent for a child.
  std::vector<uint32_t> GetDisponibilitesCours(uint32_t cours);

  // --- time of a course (seconds; see the .cpp)
  int32_t GetDureeCoursSurDomaine(uint32_t cours, TypeDomaine domaine, bool avecNonPlaces, bool avecNonPlacables,
                                  bool compterFeries, bool& estime);
  // The excluded places: element i for week i + 1 (none beyond the span).
  int32_t GetDureeCoursSurDomaineHorsPlaces(uint32_t cours, TypeDomaine domaine, bool avecNonPlaces,
                                            bool avecNonPlacables, bool compterFeries, bool& estime,
                                            std::span<const TypeEnsembleInteger> placesExclues);
  int32_t GetDureeCoursEnMinutes(uint32_t cours, TypeDomaine domaine, bool avecNonPlaces, bool avecNonPlacables,
                                 bool compterFeries, bool& estime,
                                 std::span<const TypeEnsembleInteger> placesExclues = {});
  // A placed course: its day in the week plus the time of its place; else
  // 0.999 day after the last working day of the week.
  // EExceptionArticleInexistant for no course.
  TDateTime GetDateCoursSemaine(uint32_t cours, int32_t semaine);
  // The dates (one-day intervals) of the placed, non-parent course in the
  // weeks of its relations with the resource, each once.
  TIntervalDatetimeDynArray GetDatesCoursRessource(uint32_t cours, uint32_t ressource);
  bool CoursRessourceDansIntervalles(uint32_t cours, uint32_t ressource, const TIntervalDatetimeDynArray& intervalles);

  // --- programmes
  std::vector<uint32_t> GetRessourcesProgramme(uint32_t programme, uint32_t identRPR, uint32_t matiere,
                                               TypeEnsembleGenresRessource genres);
  // The first programme of the owner (by name) with a group of links for
  // the subject whose teachers, classes, TD and option groups are exactly
  // the resources; 0 when none.
  uint32_t ChercherProgrammeDeRessources(uint32_t proprietaire, uint32_t matiere, std::span<const uint32_t> ressources);

  TXiCours* FCours;
  TParametresTemps* FTemps;
  TXiRelationParenteCours* FParentes;
  TXiRegroupementCours* FRegroupements;
  TXiRelationCours* FRelations;
  TXiRelationDocumentJoint* FLiensDocuments;
  TXiRessource* FRessources;
  TXiDemandeReservation* FDemandes;
  TXiJourFerie* FFeries;
  TRequetesRessources* FRequetesRessources;
  TRequetesParametresTemps* FRequetesTemps;
  TXiDisponibiliteCours* FDisponibilites;
  TXiPonderation* FPonderations;
  TXiProgramme* FProgrammes;
  TXiProgrammeContenu* FContenus;
  TXiRelationProgrammeRessource* FLiensProgrammes;

 private:
  // The date of the place's day in the week.
  TDateTime DateDuJourDePlace(int32_t place, int32_t semaine);
  // Every child of the parent answers the test (read with the raising read).
  template <class F>
  bool TousLesFils(uint32_t pere, F test);
};

// Week sets and dates in the product's day numbering (days 1 to 7).
struct TMethodesDomaineKC {
  // The text of the weeks as dates, between the two product days, week 1
  // and the lower bound at the first date, the upper bound 364 days later.
  static std::string ToStrDateKC(TypeDomaine domaine, int jourKCDebut, int jourKCFin, std::string_view formatDate,
                                 TDateTime premiereDate);
  // Each run a..b of weeks: from day 1 of week a to day 7 of week b.
  static TIntervalDatetimeDynArray DomaineEnIntervallesDeDates(TypeDomaine domaine, TDateTime premiereDate);
  // The union of the weeks of each interval; empty for none.
  static TypeDomaine IntervallesDeDatesEnDomaine(const TIntervalDatetimeDynArray& intervalles, TDateTime premiereDate);
};

}  // namespace kc
