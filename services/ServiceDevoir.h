#pragma once
// The assignment service: an assignment is one marked piece of work of a
// marking service (date, publication date, coefficient, scale, kind of
// marking, flags), counted per public in assessment periods.
//
// - Every operation asks PeutGererDevoirNotation ("Droits insuffisants").
// - An assignment is closed when one of the periods in which it counts for
//   a resource of its service is closed for that resource's class
//   (TRequetesNotation::EstDevoirCloture); it is locked by its Verrouille
//   flag. A closed or locked assignment refuses its changes with
//   "Modification impossible", except: the publication date (always), the
//   lock (closed only), the scale and the settings (locked: the deletion
//   refusal), the deletion without closing check.
// - Dates, coefficients and scales are checked before any write: a date
//   outside 1/1/1 .. 31/12/9999, hundredths above 99, a scale of 0 are
//   "Modification impossible".
// - Marks are lowered and deleted through IServiceNoteDEleve, taken from
//   the root's list at the call.
// - Each single operation runs in a transaction of its own; the array
//   operations run the single one per element (ModifierGenreNotation: the
//   whole call in one transaction), reporting on the assignments' table.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Devoirs_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceDevoir : public TImplemente<TServiceKC, IServiceDevoir> {
 public:
  using TImplemente::TImplemente;

  void CreerSimple(uint32_t ANumeroService, TDateTime ADateDevoir, uint16_t ACoefficient, bool AVerrouille,
                   bool AFacultatif, bool ABonus, const std::string& ACommentaire, uint16_t ABareme,
                   bool ARamenerSur20, TDateTime ADatePublication, uint32_t ANumeroGenre,
                   uint32_t& ANumeroCree) override;
  Intf<IResultat> ModifierService(std::span<const uint32_t> ATableauDevoirs, uint32_t ANumeroService,
                                  TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierDate(std::span<const uint32_t> ATableauDevoirs, TDateTime ADateDevoir,
                               TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierDatePublication(std::span<const uint32_t> ATableauDevoirs, TDateTime ADatePublication,
                                          TypeOptionOperationTableau AOption) override;
  void ModifierDateDevoirEtDatePublication(uint32_t ANumeroDevoir, TDateTime ADateDevoir,
                                           TDateTime ADatePublication) override;
  Intf<IResultat> ModifierCoefficient(std::span<const uint32_t> ATableauDevoirs, uint16_t ACoefficient,
                                      TypeOptionOperationTableau AOption) override;
  void ModifierCommentaire(uint32_t ANumeroDevoir, const std::string& ACommentaire) override;
  void ModifierBareme(uint32_t ANumeroDevoir, uint16_t ABareme) override;
  void ModifierRamenerSur20(uint32_t ANumeroDevoir, bool ARamenerSur20) override;
  Intf<IResultat> ModifierFacultatif(std::span<const uint32_t> ATableauDevoirs, bool AFacultatif, bool AEstBonus,
                                     TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierVerrouillage(std::span<const uint32_t> ATableauDevoirs, bool AVerrouille,
                                       TypeOptionOperationTableau AOption) override;
  void ModifierPeriode(uint32_t ANumeroDevoir, uint32_t ANumeroRessource,
                       std::span<const uint32_t> ATableauPeriodeNotation) override;
  void AjouterPeriode(uint32_t ANumeroDevoir, uint32_t ANumeroRessource, uint32_t ANumeroPeriodeNotation) override;
  void EnleverPeriode(uint32_t ANumeroDevoir, uint32_t ANumeroRessource, uint32_t ANumeroPeriodeNotation) override;
  void ModifierParametrage(uint32_t ANumeroDevoir, TDateTime ADateDevoir, uint16_t ACoefficient, bool AVerrouille,
                           bool AFacultatif, bool ABonus, const std::string& ACommentaire, uint16_t ABareme,
                           bool ARamenerSur20, TDateTime ADatePublication, uint32_t ANumeroGenre) override;
  Intf<IResultat> ModifierGenreNotation(std::span<const uint32_t> ATableauDevoirs, uint32_t ANumeroGenre,
                                        TypeOptionOperationTableau AOption) override;
  void Supprimer(uint32_t ANumeroDevoir, bool AAvecVerifCloture) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauDevoirs,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;

  // The current user may manage assignments (tests override it).
  virtual bool PossedeDroit();

 private:
  void VerifierDroit();
  // "Modification impossible" when the assignment is closed, or locked.
  void RefuserSiCloture(uint32_t ADevoir);
  void RefuserSiVerrouille(uint32_t ADevoir);
  // Right, the refusals asked, the default-article check, then the change
  // written, in a transaction of its own.
  template <class F>
  void ModifierChamps(uint32_t ADevoir, bool ASiCloture, bool ASiVerrouille, F&& changer);
  // The period added for the resource (Q one of its class's periods), in the
  // caller's transaction.
  void CreerRelationPeriode(uint32_t ADevoir, uint32_t ARessource, uint32_t APeriode);
};

}  // namespace kc
