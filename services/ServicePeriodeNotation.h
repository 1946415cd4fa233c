#pragma once
// The assessment-period service: the periods (of a mark calendar or outside
// any), their assignment to promotions with the per-promotion values (dates,
// publication dates, coefficient, rounding, closing), the students' values
// of a period (observation, decision, correction), the deletion and the
// automatic closing.
//
// - Every operation asks PeutGererCalendrierNotation, the three student
//   operations PeutCreerAppreciation ("Droits insuffisants").
// - A period given to a promotion reaches the marking services and modules
//   of the promotion and of its TD and options through
//   IServiceServiceNotation and IServiceModuleNotation, taken from the
//   root's list at the call and called only when there is something to
//   give them.
// - Dates are compared on whole days; "today" is the model's clock
//   (model/Horloge.h). Automatic closing of a (promotion, period) relation,
//   after each change of its dates: an end before today closes it when
//   automatic closing is on; an end after today turns automatic closing on.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/PeriodeNotation_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// The rights the period operations ask of the current user.
enum class TypeDroitPeriodeNotation : uint8_t { GererCalendrierNotation, CreerAppreciation };

class TServicePeriodeNotation : public TImplemente<TServiceKC, IServicePeriodeNotation> {
 public:
  using TImplemente::TImplemente;

  // In one transaction: the period (a standard name in the current
  // language), refused with "Modification impossible" when its dates meet
  // another period of its calendar; a period of a calendar then goes to
  // every promotion of the calendar, to the modules and marking services
  // that use the calendar, takes the calendar's owner and the sub-families
  // of the calendar's first period.
  void Creer(const std::string& ALibelle, uint32_t ANumeroCalendrierNotation, TDateTime ADateDebut,
             TDateTime ADateFin, uint32_t& ANumeroCree) override;
  void ModifierLibelle(uint32_t ANumeroPeriodeNotation, const std::string& ALibelle) override;
  // The dates checked against the calendar's other periods; after a new
  // end, the automatic closing of every promotion of the period.
  void ModifierDateDebut(uint32_t ANumeroPeriodeNotation, TDateTime ADateDebut) override;
  void ModifierDateFin(uint32_t ANumeroPeriodeNotation, TDateTime ADateFin) override;
  // The first 5 UTF-16 units are kept.
  void ModifierAbreviation(uint32_t ANumeroPeriodeNotation, const std::string& AAbreviation) override;
  // A modification array result on the periods; a period of a calendar is
  // passed over without being recorded.
  Intf<IResultat> ModifierProprioPeriodesHorsCalendrier(std::span<const uint32_t> ATableauPeriodesNotation,
                                                        uint32_t ANumeroCopieUtilisateur,
                                                        TypeOptionOperationTableau AOption) override;
  // Modification array results on the resources: every period of the
  // calendar given to (taken from) each promotion.
  Intf<IResultat> AffecterCalendrierAuxRessources(std::span<const uint32_t> ANumerosRessources,
                                                  uint32_t ANumeroCalendrierNotation,
                                                  TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverCalendrierDesRessources(std::span<const uint32_t> ANumerosRessources,
                                                 TypeOptionOperationTableau AOption) override;
  // Modification array results on the resources: one element per
  // (resource, period outside calendars), recorded against the resource;
  // the periods of calendars are passed over.
  Intf<IResultat> AffecterPeriodesHorsCalendrierAuxRessources(std::span<const uint32_t> ANumerosRessources,
                                                              std::span<const uint32_t> ANumerosPeriodesNotation,
                                                              TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverPeriodesHorsCalendrierDesRessources(std::span<const uint32_t> ANumerosRessources,
                                                             std::span<const uint32_t> ANumerosPeriodesNotation,
                                                             TypeOptionOperationTableau AOption) override;
  // The values of the period for each promotion (modification array
  // results on the resources).
  Intf<IResultat> ModifierDateDebutDeRessources(uint32_t ANumeroPeriodeNotation,
                                                std::span<const uint32_t> ANumerosRessources, TDateTime ADateDebut,
                                                TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierDateFinDeRessources(uint32_t ANumeroPeriodeNotation,
                                              std::span<const uint32_t> ANumerosRessources, TDateTime ADateFin,
                                              TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierDatePublicationReleveDeRessources(uint32_t ANumeroPeriodeNotation,
                                                            std::span<const uint32_t> ANumerosRessources,
                                                            TDateTime ADatePublicationReleve,
                                                            TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierDatePublicationBulletinDeRessources(uint32_t ANumeroPeriodeNotation,
                                                              std::span<const uint32_t> ANumerosRessources,
                                                              TDateTime ADatePublicationBulletin,
                                                              TypeOptionOperationTableau AOption) override;
  // A missing relation is passed over; written only for a period of a
  // calendar.
  Intf<IResultat> ModifierCoefficientDeRessources(uint32_t ANumeroPeriodeNotation,
                                                  std::span<const uint32_t> ANumerosRessources, uint16_t ACoefficient,
                                                  TypeOptionOperationTableau AOption) override;
  void ModifierArrondiDeRessource(uint32_t ANumeroPeriodeNotation, uint32_t ANumeroRessource,
                                  TypeArrondi AArrondi) override;
  // Reopening a period whose end for the promotion has passed also turns
  // its automatic closing off.
  Intf<IResultat> ModifierClotureDeRessources(uint32_t ANumeroPeriodeNotation,
                                              std::span<const uint32_t> ANumerosRessources, bool AEstCloture,
                                              TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierCouleur(std::span<const uint32_t> ATableauPeriodesNotation, int32_t ACouleur,
                                  TypeOptionOperationTableau AOption) override;
  // The student's relation with the promotion and period is created by a
  // value, cleared of it, or deleted when it holds nothing else. Null
  // result; refusals are raised.
  Intf<IResultat> ModifierObservationGeneraleDEleveRessourcePeriodeNotation(uint32_t ANumeroPeriodeNotation,
                                                                           uint32_t ANumeroEleve,
                                                                           uint32_t ANumeroRessource,
                                                                           const std::string& AObsGenerale) override;
  Intf<IResultat> ModifierDecisionDEleveRessourcePeriodeNotation(uint32_t ANumeroPeriodeNotation,
                                                                 uint32_t ANumeroEleve, uint32_t ANumeroRessource,
                                                                 uint32_t ANumeroDecision) override;
  Intf<IResultat> ModifierCorrectionDEleveRessourcePeriodeNotation(uint32_t ANumeroPeriodeNotation,
                                                                   uint32_t ANumeroEleve, uint32_t ANumeroRessource,
                                                                   uint16_t ACorrection) override;
  // A deletion array result on the periods, each in a transaction of its
  // own: the period taken from its promotions, modules and marking
  // services, its students' relations and sub-families, then the period; a
  // calendar left without periods goes too. A period outside calendars
  // still given to a promotion is refused.
  Intf<IResultat> Supprimer(std::span<const uint32_t> ANumerosPeriodesNotation,
                            TypeOptionOperationTableau AOption) override;
  // Closes every (promotion, period) relation whose end has passed and
  // whose automatic closing is on; no transaction of its own.
  void CloturerPeriodesEcoulees() override;

 protected:
  void DeclarerService() override;
  // The current user holds the right (tests override it).
  virtual bool PossedeDroit(TypeDroitPeriodeNotation ADroit);

 private:
  void ExigerDroit(TypeDroitPeriodeNotation ADroit = TypeDroitPeriodeNotation::GererCalendrierNotation);
  // The period given to the promotion, in a transaction of its own, then
  // to the marking services and modules of the promotion.
  void AjouterPeriodeARessource(uint32_t ARessource, uint32_t APeriode);
  // The period taken from the promotion (nothing when it does not have
  // it), in a transaction of its own.
  void EnleverPeriodeDeRessource(uint32_t ARessource, uint32_t APeriode);
  // The deletion of one period, in a transaction of its own.
  void SupprimerPeriode(uint32_t APeriode);
  // The automatic closing of one (promotion, period) relation; with
  // AToutesLesRegles false, only the closing of an ended period.
  void AppliquerClotureAutomatique(uint32_t ARelation, bool AToutesLesRegles = true);
  // For each resource, the relation with the period (right, default
  // relation refused), read, changed by `changer`, written; the
  // automatic closing after it when asked. A modification array result.
  template <class F>
  Intf<IResultat> ModifierRelationsDeRessources(uint32_t APeriode, std::span<const uint32_t> ARessources,
                                                TypeOptionOperationTableau AOption, bool ACloture, F&& changer);
  // The student's relation after `changer`: created when missing and
  // `creer`, deleted when it holds nothing any more.
  template <class F>
  void ModifierRelationEleve(uint32_t APeriode, uint32_t AEleve, uint32_t ARessource, bool ACreer, F&& changer);
};

}  // namespace kc
