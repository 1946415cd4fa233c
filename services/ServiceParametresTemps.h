#pragma once
// The time-parameter service of a base: the first date of the year, the
// locked weeks and the automatic closing of elapsed weeks.
//
// ModifierPremiereDate runs in one transaction. With a shift of N weeks
// every week-based datum moves N weeks back (week i becomes week i - N):
// what falls outside weeks 1 to 52 is deleted, parent courses are rebuilt
// from their children and every course is checked (an inconsistent one
// undoes everything: "Erreur sur traitement comptabilisée dans les Echecs").
// Without a shift (N = 0) a new year starts: booking requests, absences,
// roll calls, assignments and appreciations are emptied, marking periods
// start afresh, and on request courses are unplaced or deleted with the
// marking services, and internships deleted.
//
// Every operation changes a setting of the whole base: called from outside
// it needs the connected user to administer the current data server
// ("Droits insuffisants"); inside calls are not checked.
//
// The services the change calls are taken from the base's list at the
// call. Those this program does not run yet are replaced by the same work
// on the tables: the roll calls are written or deleted directly, the
// internships deleted with their dates and benefits (one holding documents
// stays). The enrolments of students outside the year go through the
// student service (SupprimerPromotionsAffecteesHorsDate), which the change
// needs ("Service indisponible : IServiceEleve").

#include <cstdint>

#include "model/Domaine.h"
#include "model/services/Parametres_idl.h"
#include "services/ServiceParametres.h"

namespace kc {

class TParametresTemps;

class TServiceParametresTemps : public TImplemente<TServiceParametresKC, IServiceParametresTemps> {
 public:
  using TImplemente::TImplemente;

  void ModifierPremiereDate(TDateTime APremiereDate, int32_t ANombreSemainesDecalage, bool ADepositionnerCours,
                            bool ASupprimerCoursEtService, bool ASupprimerStage) override;
  void ModifierDomaineVerrouillage(const TypeDomaine& ADomaine) override;
  void ModifierClotureAutomatique(bool AClotureAutomatique) override;
  // Locks every week before today's (the model's clock), up to week 52;
  // nothing before week 2 or without time parameters.
  void CloturerLesSemainesEcoulees() override;

 protected:
  void DeclarerService() override;

 private:
  void Cloturer();
  // The steps of a shift of N weeks, in their order.
  void DecalerAbsences(int32_t N);
  void DecalerAppels(int32_t N);
  void DecalerCalendriers(int32_t N);
  void DecalerCours(int32_t N);
  void DecalerDemandesEtDisponibilites(int32_t N);
  void DecalerQuotitesEtRelations(int32_t N);
  void SupprimerCoursVidesEtVerifier();
  void BornerNotation();
  void DecalerAnnulations(int32_t N);
  // The steps of a new year.
  void ViderAnnee();
  void RepartirPeriodesNotation();
  void ViderCoursEtStages(bool ADepositionnerCours, bool ASupprimerCoursEtService, bool ASupprimerStage);
  // The enrolments of students outside [ADebut, AFin], through the student
  // service.
  void SupprimerPromotionsHorsDates(TDateTime ADebut, TDateTime AFin);
};

// Week i of the domain (1 to 55) becomes week i - AN when that lies in
// 1..52; other weeks go.
TypeDomaine DecalerDomaine(const TypeDomaine& ADomaine, int32_t AN);

// Clamps a pair of dates (0: unset) to the year [APremiere, ADerniere]:
// false (the pair unchanged) when the start is after the year or the end
// before it; otherwise a start before the year becomes its first date, an
// end after it its last date, and the pair is false when the end is then
// before the start.
bool BornerDatesAnnee(TDateTime& ADebut, TDateTime& AFin, TDateTime APremiere, TDateTime ADerniere);

}  // namespace kc
