#pragma once
// TSvcWCours: the courses interface (IKcSvcWCours): keys of courses and of
// weightings, kinds, counts, lists and sorts of courses; creation and
// deletion; subject, duration, type and memo; course types; weightings and
// the two weightings of a course; the curriculum modules a course serves.
// Reads come from the published base; every change is a call of a business
// service of the data server (courses, weightings, course types) through the
// treatments of placement/.

#include <string>

#include "model/Domaine.h"
#include "model/services/Commun_idl.h"
#include "webservice/KcSvcW_Cours_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

class TBaseXiKC;

class TSvcWCours : public IKcSvcWCours, public TSvcWInvokableBaseXi {
 public:
  bool CleCoursEstValide(TKcSvcWCleCours ACours) override;
  TKcSvcWTableauClesCours ClesCoursValidesTableauDeCours(const TKcSvcWTableauClesCours& ATableau) override;
  TKcSvcWTableauClesCours ClesCoursInvalidesTableauDeCours(const TKcSvcWTableauClesCours& ATableau) override;
  bool ClePonderationEstValide(TKcSvcWClePonderation APonderation) override;
  TKcSvcWTableauClesPonderations ClesPonderationsValidesTableauDePonderations(
      const TKcSvcWTableauClesPonderations& ATableau) override;
  TKcSvcWTableauClesPonderations ClesPonderationsInvalidesTableauDePonderations(
      const TKcSvcWTableauClesPonderations& ATableau) override;
  bool CoursEstUnCoursPere(TKcSvcWCleCours ACours) override;
  bool CoursEstUnCoursFils(TKcSvcWCleCours ACours) override;
  bool CoursEstUnCoursSimple(TKcSvcWCleCours ACours) override;
  TKcSvcWTableauClesCours RestreindreTableauDeCoursAuxCoursPeres(const TKcSvcWTableauClesCours& ATableau) override;
  TKcSvcWTableauClesCours RestreindreTableauDeCoursAuxCoursFils(const TKcSvcWTableauClesCours& ATableau) override;
  TKcSvcWTableauClesCours RestreindreTableauDeCoursAuxCoursSimples(const TKcSvcWTableauClesCours& ATableau) override;
  uint32_t NombreCours() override;
  uint32_t NombreCoursSaufPere() override;
  // Parents included, by record number.
  TKcSvcWTableauClesCours TousLesCours() override;
  // Never a parent course.
  TKcSvcWTableauClesCours TousLesCoursEntre2Dates(TDateSoap ADate1, TDateSoap ADate2) override;

  TKcSvcWCleCours CreerCoursFixe(TKcSvcWCleMatiere AMatiere, TKcSvcWDuree ADuree,
                                 const TKcSvcWTableauClesEnseignants& ATableauEnseignant,
                                 const TKcSvcWTableauClesRegroupements& ATableauGroupe,
                                 const TKcSvcWTableauClesPromotions& ATableauPromotion,
                                 const TKcSvcWTableauClesTDOptions& ATableauTDOption,
                                 const TKcSvcWTableauClesSalles& ATableauSalle,
                                 const TKcSvcWTableauSemaines& ADomaineCours) override;
  TKcSvcWCleCours CreerCoursFixeMobile(TKcSvcWCleMatiere AMatiere, TKcSvcWDuree ADuree,
                                       const TKcSvcWTableauClesEnseignants& ATableauEnseignant,
                                       const TKcSvcWTableauClesRegroupements& ATableauGroupe,
                                       const TKcSvcWTableauClesPromotions& ATableauPromotion,
                                       const TKcSvcWTableauClesTDOptions& ATableauTDOption,
                                       const TKcSvcWTableauClesSalles& ATableauSalle,
                                       const TKcSvcWTableauSemaines& ADomainePotentiel,
                                       uint32_t ANombreSemaine) override;
  TKcSvcWCleCours CreerCoursVariable(TKcSvcWCleMatiere AMatiere, TKcSvcWDuree ADuree,
                                     const TKcSvcWTableauClesEnseignants& ATableauEnseignant,
                                     const TKcSvcWTableauClesRegroupements& ATableauGroupe,
                                     const TKcSvcWTableauClesPromotions& ATableauPromotion,
                                     const TKcSvcWTableauClesTDOptions& ATableauTDOption,
                                     const TKcSvcWTableauClesSalles& ATableauSalle,
                                     const TKcSvcWTableauSemaines& ADomaineCours) override;
  TKcSvcWCleCours CreerCoursVariableMobile(TKcSvcWCleMatiere AMatiere, TKcSvcWDuree ADuree,
                                           const TKcSvcWTableauClesEnseignants& ATableauEnseignant,
                                           const TKcSvcWTableauClesRegroupements& ATableauGroupe,
                                           const TKcSvcWTableauClesPromotions& ATableauPromotion,
                                           const TKcSvcWTableauClesTDOptions& ATableauTDOption,
                                           const TKcSvcWTableauClesSalles& ATableauSalle,
                                           const TKcSvcWTableauSemaines& ADomainePotentiel,
                                           uint32_t ANombreSemaine) override;
  TKcSvcWCleCours CreerCoursVariableCumulable(TKcSvcWCleMatiere AMatiere, TKcSvcWDuree ADuree,
                                              const TKcSvcWTableauClesEnseignants& ATableauEnseignant,
                                              const TKcSvcWTableauClesRegroupements& ATableauGroupe,
                                              const TKcSvcWTableauClesPromotions& ATableauPromotion,
                                              const TKcSvcWTableauClesTDOptions& ATableauTDOption,
                                              const TKcSvcWTableauClesSalles& ATableauSalle,
                                              const TKcSvcWTableauSemaines& ADomainePotentiel,
                                              uint32_t ANombreSemaine) override;
  void SupprimerCours(TKcSvcWCleCours ACours) override;
  // Locked weeks are left out; when the service reports failures, the
  // courses of the array still there are named.
  void SupprimerTableauDeCours(const TKcSvcWTableauClesCours& ATableau) override;

  TKcSvcWCleMatiere MatiereCours(TKcSvcWCleCours ACours) override;
  void ModifierMatiereCours(TKcSvcWCleCours ACours, TKcSvcWCleMatiere AMatiere,
                            const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauClesMatieres MatieresTableauDeCours(const TKcSvcWTableauClesCours& ATableau) override;
  // Parent, child and simple courses alike.
  TKcSvcWTableauClesCours CoursMatiere(TKcSvcWCleMatiere AMatiere) override;
  TKcSvcWDuree DureeCours(TKcSvcWCleCours ACours) override;
  void ModifierDureeCours(TKcSvcWCleCours ACours, TKcSvcWDuree ADuree, const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauDurees DureesTableauDeCours(const TKcSvcWTableauClesCours& ATableau) override;
  std::string TypeCours(TKcSvcWCleCours ACours) override;
  // A new name creates the type first; it stays when the course change fails.
  void ModifierTypeCours(TKcSvcWCleCours ACours, const std::string& AType) override;
  TKcSvcWTableauChaines TypesTableauDeCours(const TKcSvcWTableauClesCours& ATableau) override;
  TKcSvcWCouleur CouleurType(const std::string& AType) override;
  void ModifierCouleurType(const std::string& AType, TKcSvcWCouleur ACouleur) override;
  TKcSvcWTableauCouleurs CouleursTableauDeTypes(const TKcSvcWTableauChaines& ATableau) override;
  void SupprimerType(const std::string& AType) override;
  void SupprimerTableauDeTypes(const TKcSvcWTableauChaines& ATableau) override;
  std::string MemoCours(TKcSvcWCleCours ACours) override;
  // The weeks are converted before the key, and used as given.
  void ModifierMemoCours(TKcSvcWCleCours ACours, const std::string& AMemo,
                         const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauChaines MemosTableauDeCours(const TKcSvcWTableauClesCours& ATableau) override;

  // Numerators and denominators above 2147483647 cannot be stored: refused
  // before any call.
  TKcSvcWClePonderation CreerPonderation(uint32_t ANumerateur, uint32_t ADenominateur) override;
  void SupprimerPonderation(TKcSvcWClePonderation APonderation) override;
  // The service's outcome is not looked at (callers test the keys after).
  void SupprimerTableauDePonderations(const TKcSvcWTableauClesPonderations& ATableau) override;
  // The first weighting of the same value (exact comparison of the doubles;
  // 0 for a zero denominator).
  TKcSvcWClePonderation AccederPonderation(uint32_t ANumerateur, uint32_t ADenominateur) override;
  TKcSvcWClePonderation AccederOuCreerPonderation(uint32_t ANumerateur, uint32_t ADenominateur,
                                                  bool& APonderationCreee) override;
  uint32_t NumerateurPonderation(TKcSvcWClePonderation APonderation) override;
  uint32_t DenominateurPonderation(TKcSvcWClePonderation APonderation) override;
  void ModifierPonderation(TKcSvcWClePonderation APonderation, uint32_t ANumerateur, uint32_t ADenominateur) override;
  TKcSvcWTableauEntiersNS NumerateursTableauDePonderations(const TKcSvcWTableauClesPonderations& ATableau) override;
  TKcSvcWTableauEntiersNS DenominateursTableauDePonderations(const TKcSvcWTableauClesPonderations& ATableau) override;
  TKcSvcWClePonderation PonderationAvantApportCours(TKcSvcWCleCours ACours) override;
  // Every failure, an invalid key or week included, gives the operation's
  // own message.
  void ModifierPonderationAvantApportCours(TKcSvcWCleCours ACours, TKcSvcWClePonderation APonderation,
                                           const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauClesPonderations PonderationsAvantApportTableauDeCours(const TKcSvcWTableauClesCours& ATableau) override;
  TKcSvcWClePonderation PonderationApresApportCours(TKcSvcWCleCours ACours) override;
  void ModifierPonderationApresApportCours(TKcSvcWCleCours ACours, TKcSvcWClePonderation APonderation,
                                           const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauClesPonderations PonderationsApresApportTableauDeCours(const TKcSvcWTableauClesCours& ATableau) override;

  // Element i of Modules is the module (0: none) of curriculum i.
  void ModulesCursusAssociesCours(TKcSvcWCleCours ACours, TKcSvcWTableauClesModules& Modules,
                                  TKcSvcWTableauClesCursus& Cursus) override;
  // A parent course is refused before the other keys are looked at; module 0
  // is no module.
  void AjouterModuleDuCursusAssocieCours(TKcSvcWCleCours ACours, TKcSvcWCleModule AModule,
                                         TKcSvcWCleCursus ACursus) override;
  void EnleverModuleDuCursusAssocieCours(TKcSvcWCleCours ACours, TKcSvcWCleModule AModule,
                                         TKcSvcWCleCursus ACursus) override;

  // --- place, session placement and weeks (SvcWCoursPlacement.cpp)
  // Places travel as the time from Monday 0:00 in days; 0: not placed.
  TKcSvcWDuree PlaceCours(TKcSvcWCleCours ACours) override;
  // The current place makes no call, whatever the weeks.
  void ModifierPlaceCours(TKcSvcWCleCours ACours, TKcSvcWDuree APlace, const TKcSvcWTableauSemaines& ADomaine,
                          bool AMemeSurJourFerie) override;
  TKcSvcWTableauDurees PlacesTableauDeCours(const TKcSvcWTableauClesCours& ATableau) override;
  void DepositionnerCours(TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWPlacementSeances PlacementSeancesCours(TKcSvcWCleCours ACours) override;
  void ModifierPlacementSeancesCours(TKcSvcWCleCours ACours, TKcSvcWPlacementSeances APlacementSeances) override;
  TKcSvcWTableauPlacementsSeances PlacementsSeancesTableauDeCours(const TKcSvcWTableauClesCours& ATableau) override;
  TKcSvcWTableauSemaines DomaineCours(TKcSvcWCleCours ACours) override;
  void ModifierDomaineCours(TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauSemaines DomainePotentielCours(TKcSvcWCleCours ACours) override;
  void ModifierDomainePotentielCours(TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine) override;

  // --- weeks and dates (SvcWCoursPlacement.cpp): product weeks 1..52 from
  // the first date of the timetable; calendar weeks are ISO weeks.
  TDateSoap SemaineEnDate(TKcSvcWSemaine ASemaine) override;
  TKcSvcWSemaine DateEnSemaine(TDateSoap ADate) override;
  TKcSvcWSemaine SemaineEnSemaineCalendaire(TKcSvcWSemaine ASemaine) override;
  TKcSvcWTableauSemaines SemainesEnSemainesCalendaires(const TKcSvcWTableauSemaines& ASemaines) override;
  TKcSvcWSemaine SemaineCalendaireEnSemaine(TKcSvcWSemaine ASemaineCalendaire) override;
  // A calendar week below that of the first date is read in the next year.
  TKcSvcWTableauSemaines SemainesCalendairesEnSemaines(const TKcSvcWTableauSemaines& ASemainesCalendaires) override;

  // --- placed sessions and last changes (SvcWCoursPlacement.cpp)
  uint32_t NombreSeancesCours(TKcSvcWCleCours ACours) override;
  TKcSvcWTableauEntiersNS NombreSeancesTableauDeCours(const TKcSvcWTableauClesCours& ATableau) override;
  // One session per week of each placed course (the placed children of a
  // parent); times are the base's clock time written as UTC.
  TKcSvcWTableauTypesSeances DetailDesSeancesPlaceesDuCours(TKcSvcWCleCours ACours) override;
  std::string DerniereModificationCours(TKcSvcWCleCours ACours) override;
  TKcSvcWTableauChaines DernieresModificationsTableauDeCours(const TKcSvcWTableauClesCours& ATableau) override;
  TDateHeureSoap DateDerniereModificationCours(TKcSvcWCleCours ACours) override;
  TKcSvcWTableauDatesHeures DatesDernieresModificationsTableauDeCours(const TKcSvcWTableauClesCours& ATableau) override;

  TKcSvcWTableauClesCours TrierTableauDeCoursParCle(const TKcSvcWTableauClesCours& ATableau) override;

  // A place received (days from Monday 0:00) as a place of the grid: 0 is
  // the grid's value for no place; a day that is not worked, a time outside
  // the day's places, a value that is not finite or outside the week raise
  // "La place spécifiée pour le cours est hors emploi du temps.".
  static int32_t PlaceDeDuree(TKcSvcWDuree APlace);

  // A duration in days as places of the time grid: d x places per hour x 24,
  // accepted from 0.5 to below places per day + 0.5, rounded halves to even;
  // otherwise (NaN and infinities too) raises "La durée d'un cours doit être
  // comprise entre %0:s et %1:s." with one place and one day of places.
  static int32_t DureeEnPlaces(TKcSvcWDuree ADuree);

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
  TKcSvcWCleCours CreerCours(bool AVariable, bool AMobile, bool ACumulable, TKcSvcWCleMatiere AMatiere,
                             TKcSvcWDuree ADuree, const TKcSvcWTableauClesEnseignants& ATableauEnseignant,
                             const TKcSvcWTableauClesRegroupements& ATableauGroupe,
                             const TKcSvcWTableauClesPromotions& ATableauPromotion,
                             const TKcSvcWTableauClesTDOptions& ATableauTDOption,
                             const TKcSvcWTableauClesSalles& ATableauSalle, const TKcSvcWTableauSemaines& ASemaines,
                             uint32_t ANombreSemaine);
  // The number of the type of that name: the label checked first; 0 when
  // none, or the refusal "Impossible d'accéder au type" when AExistant.
  uint32_t ChercherType(const std::string& ANom, bool AExistant);
  void ModifierPonderationDuCours(TKcSvcWCleCours ACours, TKcSvcWClePonderation APonderation,
                                  const TKcSvcWTableauSemaines& ADomaine, bool AApresApport);
  // Asks the course service to place the course at APlace over the weeks
  // less the locked ones; true when it answers a course.
  bool PlacerCours(uint32_t ACours, int32_t APlace, const TypeDomaine& ADomaine, bool AMemeSurJourFerie);
  // Hands one course's week change to the course service; its destination
  // courses (none when refused).
  TCardinalDynArray ModifierDomaines(uint32_t ACours, const TypeParamModifExistenceCours& AParam);
  void ChangerModuleDuCursus(TKcSvcWCleCours ACours, TKcSvcWCleModule AModule, TKcSvcWCleCursus ACursus,
                             bool AAjouter);
};

// The name of a course type as the courses answer it: "Aucun" (translated)
// for the default type, empty for a number that names no type.
std::string NomTypeCoursDeTypologie(TBaseXiKC& base, uint32_t numeroTypologie);

}  // namespace kc
