#pragma once
// The questions about marks that span several tables, asked by the marking
// services and the web service's marking operations before they change
// marks, assignments, periods and services: which module holds a service
// for a class, which assignments of a service concern a class in a period,
// which students a service or an assignment concerns, whether a period is
// closed, the dates of a period for a class, whether new period dates are
// valid. "The class of a resource" is GetRessourceParente of the resource
// queries: a TD or option group's class, a room's group, else the resource.

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/DateTime.h"
#include "model/BaseXi.h"
#include "model/LiensNotation.h"

namespace kc {

class TParametresTemps;
class TRequetesAbsenceEleve;
class TRequetesCalculMoyenne;
class TRequetesClasses;
class TRequetesEleves;
class TRequetesRessources;
class TXiMaquetteBulletin;

class TRequetesNotation : public TRequetesXi {
 public:
  TRequetesNotation(TRequetesCalculMoyenne* calculMoyenne, TRequetesEleves* requetesEleves,
                    TRequetesRessources* requetesRessources, TRequetesClasses* requetesClasses,
                    TRequetesAbsenceEleve* requetesAbsences, TParametresTemps* temps, TParametresNotation* notation,
                    TXiDevoir* devoirs, TXiNoteDEleve* notes, TXiPeriodeNotation* periodes,
                    TXiCalendrierNotation* calendriers, TXiServiceNotation* services,
                    TXiRelationServicesNotation* sousServices, TXiModuleNotation* modules,
                    TXiMaquetteBulletin* maquettesBulletin, TXiRelationPeriodeNotationModuleNotation* periodesModules,
                    TXiRelationPeriodeNotationServiceNotation* periodesServices,
                    TXiRelationRessourcePeriodeNotation* ressourcesPeriodes,
                    TXiRelationEleveRessourcePeriodeNotation* elevesPeriodes,
                    TXiRelationRessourceServiceNotation* ressourcesServices,
                    TXiRelationServiceNotationGenreNotation* genresServices,
                    TXiRelationServiceNotationModuleNotation* servicesModules,
                    TXiRelationEleveServiceNotation* elevesServices,
                    TXiRelationDevoirRessourcePeriodeNotation* devoirsPeriodes,
                    TXiRelationCoordinateurPromotion* coordinateurs, TXiRessource* ressources);

  // The module of the service (of its parent for a sub-service) that
  // belongs to the class of the resource; the last when several do; 0 when
  // none or the service does not exist.
  uint32_t GetModuleDuService(uint32_t ressource, uint32_t service);
  // The classes of the service's groups, classes, TD and option groups;
  // ascending, each once.
  std::vector<uint32_t> GetClassesEtGroupesDuService(uint32_t service);
  // The number of services under that parent in the module minus one; 0
  // when there are none.
  int32_t GetDernierOrdreDansModule(uint32_t module, uint32_t servicePere);
  int32_t GetDernierOrdreDeModule(uint32_t module) { return GetDernierOrdreDansModule(module, 0); }

  // The assignments of the service and of its direct sub-services, each
  // once, by date.
  std::vector<uint32_t> GetDevoirsDuServiceEtSousServices(uint32_t service);
  // The assignment exists and counts in the period (every period of the
  // calendar when the period is 0; anything when both are 0) for a resource
  // whose class is the resource (any resource when it is 0).
  bool EstDevoirPour(uint32_t devoir, uint32_t calendrier, uint32_t periode, uint32_t ressource);
  // Those of GetDevoirsDuServiceEtSousServices for which EstDevoirPour
  // holds; ascending.
  std::vector<uint32_t> GetDevoirsDuServicePour(uint32_t service, uint32_t calendrier, uint32_t periode,
                                                uint32_t ressource);

  // --- closure
  // True for period 0, or when the period is closed for the class of none of
  // the service's resources.
  bool EstServiceOuvertDansPeriode(uint32_t service, uint32_t periode);
  // False when an active period of the service is closed for the class of
  // one of its resources.
  bool EstServiceSansPeriodeCloturee(uint32_t service);
  // An assignment of the service (or a direct sub-service) is tied, in an
  // active period of the service, to a resource whose class has that period
  // closed.
  bool AvecDevoirDansPeriodeCloturee(uint32_t service);
  // One period in which the assignment is tied to a resource of its service
  // is closed for that resource's class.
  bool EstDevoirCloture(uint32_t devoir);
  // At least one assessment period of the resource is not closed for it.
  bool AUnePeriodeOuverte(uint32_t ressource);

  // --- dates and students
  // The link's date of the class of the resource, the period's own when the
  // link's is 0; 0.0 when the class has no link to the period.
  TDateTime GetDateDebutPeriodePourRessource(uint32_t ressource, uint32_t periode);
  TDateTime GetDateFinPeriodePourRessource(uint32_t ressource, uint32_t periode);
  // The students of the resources whose membership meets the dates of a
  // period for their class: the periods of the calendar, else the period,
  // else (both 0) those of each resource's class. Ascending, each once.
  std::vector<uint32_t> GetElevesDesRessources(std::span<const uint32_t> ressources, uint32_t calendrier,
                                               uint32_t periode);
  // The same over the resources of the service and of its sub-services.
  std::vector<uint32_t> GetElevesDuService(uint32_t service, uint32_t calendrier, uint32_t periode);
  // The student belongs, on the assignment's day, to a resource of its
  // service.
  bool EstEleveDuDevoir(uint32_t eleve, uint32_t devoir);
  // The same question as the marking operations ask it before they give a
  // student a mark: membership on the assignment's day, whatever its hour.
  bool EleveConcerneParDevoir(uint32_t eleve, uint32_t devoir) { return EstEleveDuDevoir(eleve, devoir); }

  // --- new dates of a period (0: the period's own), compared on whole days
  // Overlap (a shared day counts) with the dates, for the resource, of
  // another period of the calendar linked to it refuses. Raises
  // EExceptionArticleInexistant for a missing period.
  bool SontDatesPeriodeValidesPourRessource(uint32_t periode, uint32_t ressource, TDateTime debut, TDateTime fin);
  // Overlap with another period of the calendar (its own dates) refuses.
  bool SontDatesPeriodeValides(uint32_t periode, TDateTime debut, TDateTime fin);

  // --- sub-services
  bool EstSousService(uint32_t service);
  bool EstServicePere(uint32_t service);

  TRequetesCalculMoyenne* FCalculMoyenne;
  TRequetesEleves* FRequetesEleves;
  TRequetesRessources* FRequetesRessources;
  TRequetesClasses* FRequetesClasses;
  TRequetesAbsenceEleve* FRequetesAbsences;
  TParametresTemps* FTemps;
  TParametresNotation* FNotation;
  TXiDevoir* FDevoirs;
  TXiNoteDEleve* FNotes;
  TXiPeriodeNotation* FPeriodes;
  TXiCalendrierNotation* FCalendriers;
  TXiServiceNotation* FServices;
  TXiRelationServicesNotation* FSousServices;
  TXiModuleNotation* FModules;
  TXiMaquetteBulletin* FMaquettesBulletin;
  TXiRelationPeriodeNotationModuleNotation* FPeriodesModules;
  TXiRelationPeriodeNotationServiceNotation* FPeriodesServices;
  TXiRelationRessourcePeriodeNotation* FRessourcesPeriodes;
  TXiRelationEleveRessourcePeriodeNotation* FElevesPeriodes;
  TXiRelationRessourceServiceNotation* FRessourcesServices;
  TXiRelationServiceNotationGenreNotation* FGenresServices;
  TXiRelationServiceNotationModuleNotation* FServicesModules;
  TXiRelationEleveServiceNotation* FElevesServices;
  TXiRelationDevoirRessourcePeriodeNotation* FDevoirsPeriodes;
  TXiRelationCoordinateurPromotion* FCoordinateurs;
  TXiRessource* FRessources;

 private:
  uint32_t Classe(uint32_t ressource);
  bool EstCloturee(uint32_t periode, uint32_t ressource) {
    return FRessourcesPeriodes->EstPeriodeCloturee(periode, Classe(ressource));
  }
  // The assignment is tied in the period to a resource whose class is the
  // resource (any when 0).
  bool EstDevoirPourPeriode(uint32_t devoir, uint32_t periode, uint32_t ressource);
  // The active periods of the service, in period order.
  std::vector<uint32_t> PeriodesActives(uint32_t service);
  TDateTime DatePeriodePourRessource(uint32_t ressource, uint32_t periode, bool debut);
};

}  // namespace kc
