#pragma once
// The curricula of the student resources (classes, TD and options): their
// assignment for the whole year or for one period of the resource's
// calendar, their copy from one resource to another, their removal, and the
// contributions of a curriculum ticked for one resource (customisations).
//
// - A resource follows a curriculum for the whole year (period 0) or for
//   periods: assigning it for a period removes its year assignment, for the
//   year removes its period ones. The same (resource, curriculum, period)
//   twice answers the existing record.
// - Only classes, TD and options follow curricula, and a period must be of
//   the resource's calendar: "Contexte d'appel incorrect" otherwise.
// - Rights, by the resource's kind: PeutModifierDiplome for a class,
//   PeutModifierTD for a TD or an option ("Droits insuffisants"). Asked by
//   the assignments, the customisations and EnleverCursusAuxRessourcesTableau;
//   not by the removals the resource service cascades (a move to another
//   calendar, a deletion) nor by the removal of a contribution's
//   customisations.
// - A customisation of a contribution the curriculum does not have answers
//   TResultatBaseAnnulationTraitementSansErreur: the array forms count it
//   among the successes and nothing changes.
// - A resource curriculum goes with its customisations.
//
// The resource curricula and customisations have no network table yet:
// their numbers are declared but a remote call naming one is refused when it
// is written.

#include <cstdint>
#include <span>

#include "model/GenreRessource.h"
#include "model/services/Cursus_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// The rights the resource-curriculum operations ask of the current user.
enum class TypeDroitRessourceCursus : uint8_t { ModifierDiplome, ModifierTD };

class TServiceRessourceCursus : public TImplemente<TServiceKC, IServiceRessourceCursus> {
 public:
  using TImplemente::TImplemente;

  // In a transaction.
  void AffecterUnCursusALaRessource(uint32_t ANumeroRessource, uint32_t ANumeroCursus, uint32_t ANumeroPeriode,
                                    uint32_t& ANumeroCree) override;
  // Recorded on the resources.
  Intf<IResultat> AffecterUnCursusAuxRessources(std::span<const uint32_t> ATableauRessources, uint32_t ANumeroCursus,
                                                uint32_t ANumeroPeriode, TypeOptionOperationTableau AOption) override;
  // Each curriculum of the source, with its customisations, in a transaction
  // of its own; recorded under the source's resource curriculum.
  Intf<IResultat> AffecterLesCursusDeLaRessource(uint32_t ANumeroRessourceInit, uint32_t ANumeroRessourceDest,
                                                 TypeOptionOperationTableau AOption) override;
  // In a transaction. Parallel arrays, the first entry the year's: different
  // lengths "Modification impossible", fewer than two entries or a second
  // period of another calendar "Contexte d'appel incorrect". A curriculum
  // replaced at one entry leaves every period of the resource.
  void AffecterLesNumerosCursusParPeriode(uint32_t ANumeroRessource, std::span<const uint32_t> ANumerosPeriodes,
                                          std::span<const uint32_t> ANumerosCursus) override;
  // No transaction of its own.
  void PersonnaliserLeCursus(uint32_t ANumeroRessourceCursus, uint32_t ANumeroMatiereCursus, uint32_t ANumeroType,
                             bool AEstCoche) override;
  // Recorded on the resource curricula.
  Intf<IResultat> PersonnaliserTableauCursus(std::span<const uint32_t> ATableauRessourceCursus,
                                             uint32_t ANumeroMatiereCursus, uint32_t ANumeroType, bool AEstCoche,
                                             TypeOptionOperationTableau AOption) override;
  // Every subject link of each curriculum of the resources (its own and its
  // modules'), recorded under the link.
  Intf<IResultat> PersonnaliserCursusDeRessourcesEtTypeTableau(std::span<const uint32_t> ATableauRessources,
                                                               uint32_t ANumeroType, bool AEstCoche,
                                                               TypeOptionOperationTableau AOption) override;
  // Every period of the curriculum, each resource in a transaction of its
  // own; recorded on the resources.
  Intf<IResultat> EnleverCursusAuxRessourcesTableau(std::span<const uint32_t> ATableauRessources,
                                                    uint32_t ANumeroCursus,
                                                    TypeOptionOperationTableau AOption) override;
  // In a transaction; recorded on the resource curricula.
  Intf<IResultat> EnleverTousLesCursusDeLaRessource(uint32_t ANumeroRessource,
                                                    TypeOptionOperationTableau AOption) override;
  // Each resource's result under it.
  Intf<IResultat> EnleverTousLesCursusAuTableau(std::span<const uint32_t> ATableauRessources,
                                                TypeOptionOperationTableau AOption) override;
  // In a transaction; recorded on the customisations.
  Intf<IResultat> EnleverToutesLesPersonnalisationsDApportCursus(uint32_t ANumeroApportCursus,
                                                                 TypeOptionOperationTableau AOption) override;
  // The resource's only record of the period (0: the year) takes the
  // curriculum; none or several: "Contexte d'appel incorrect".
  void ModifierCursusDeRessourcePourPeriode(uint32_t ANumeroRessource, uint32_t ANumeroCursus,
                                            uint32_t ANumeroPeriode) override;

 protected:
  void DeclarerService() override;
  // The current user holds the right (the accessors of the current user's
  // rights; tests override it).
  virtual bool PossedeDroit(TypeDroitRessourceCursus ADroit);

 private:
  // The right of the resource's kind (none for the other kinds).
  void ExigerDroitDuGenre(TypeGenreRessource AGenre);
  // The curriculum and the period exist or are 0, the resource is a class,
  // a TD or an option of the period's calendar, and the user holds the
  // right of its kind.
  void VerifierRessource(uint32_t ANumeroRessource, uint32_t ANumeroCursus, uint32_t ANumeroPeriode);
  // In a transaction: its customisations, then the record.
  void SupprimerRessourceCursus(uint32_t ANumeroRessourceCursus);
  // PersonnaliserLeCursus, answering false, with nothing changed, where the
  // curriculum has no contribution of that subject link and type; the array
  // forms count that element as a success.
  bool PersonnaliserSiApport(uint32_t ANumeroRessourceCursus, uint32_t ANumeroMatiereCursus, uint32_t ANumeroType,
                             bool AEstCoche);
  // Every period of the curriculum for the resource, after the right of its
  // kind.
  void EnleverCursusDeLaRessource(uint32_t ANumeroRessource, uint32_t ANumeroCursus);
};

}  // namespace kc
