#pragma once
// The course-model service: the templates courses are made from (duration,
// placement, typology, weightings, site, head count, memo, rubrics, default
// unavailabilities and wishes) and their own access protection.
//
// - The single-field changes check the model, then write the value as given
//   (a typology, weighting, site or owner that does not exist is stored as
//   it is; a remote caller's idents are resolved by the registration).
// - AjouterAdministre: a group or user already allowed cancels without error
//   (TResultatBaseAnnulationTraitementSansErreur, nothing changed); a group
//   takes the place of the records of its users.
// - ModifierRubriques runs in one transaction: under OOT_AnnulerSiErreur the
//   first failure raises and the model keeps the rubrics it had; under the
//   other options failures are silent and the others are still set.
// - Supprimer deletes the model's protection records and the model in one
//   transaction; a deletion the table refuses (the model still referred to,
//   by its rubrics for one) is rolled back and raised, so SupprimerTableau
//   counts it as a failure.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/ModeleCours_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceModeleCours : public TImplemente<TServiceKC, IServiceModeleCours> {
 public:
  using TImplemente::TImplemente;

  void Creer(const std::string& ANomModele, uint32_t& ANumeroCree) override;
  void ModifierNom(uint32_t ANumeroModeleCours, const std::string& ANomModele) override;
  void ModifierDuree(uint32_t ANumeroModeleCours, int32_t ADuree) override;
  void ModifierProprietaire(uint32_t ANumeroModeleCours, uint32_t ANumeroProprietaire) override;
  Intf<IResultat> ModifierProprietaireTableau(std::span<const uint32_t> ATableauModelesCours,
                                              uint32_t ANumeroProprietaire,
                                              TypeOptionOperationTableau AOption) override;
  void ModifierTypologieCours(uint32_t ANumeroModeleCours, uint32_t ANumeroTypologie) override;
  void ModifierStatutExportCarnelis(uint32_t ANumeroModeleCours, TypeStatusExportationCarnelis AStatut) override;
  void ModifierRespectDesPauses(uint32_t ANumeroModeleCours, bool ARespectDesPauses) override;
  void ModifierPresenceObligatoire(uint32_t ANumeroModeleCours, bool APresenceObligatoire) override;
  void ModifierPonderationAvantApport(uint32_t ANumeroModeleCours, uint32_t ANumeroPonderationAvantApport) override;
  void ModifierPonderationApresApport(uint32_t ANumeroModeleCours, uint32_t ANumeroPonderationApresApport) override;
  void ModifierSiteCours(uint32_t ANumeroModeleCours, uint32_t ANumeroSite) override;
  void ModifierEffectif(uint32_t ANumeroModeleCours, int32_t AEffectif) override;
  // The model's sub-families become those of the array (each once).
  void ModifierRubriques(uint32_t ANumeroModeleCours, std::span<const uint32_t> ASousFamilles,
                         TypeOptionOperationTableau AOption) override;
  // The sub-families leave every model; no transaction.
  void EnleverRubriques(std::span<const uint32_t> ASousFamilles, TypeOptionOperationTableau AOption) override;
  void ModifierMemoCours(uint32_t ANumeroModeleCours, const std::string& AMemo) override;
  // Both lists replaced whole, in the order given.
  void ModifierIndisposEtVoeux(uint32_t ANumeroModeleCours, std::span<const int32_t> APlacesIndispos,
                               std::span<const int32_t> APlacesVoeux) override;
  // Protecting also limits the access to the owner's profile; the stored
  // value again writes nothing.
  void ModifierProtectionCours(uint32_t ANumeroModeleCours, TypeProtectionAcces AProtection) override;
  void AjouterAdministre(uint32_t ANumeroModeleCours, TypeGenreAdministre AGenreAdministre,
                         uint32_t ANumeroAdministre) override;
  void EnleverAdministre(uint32_t ANumeroModeleCours, TypeGenreAdministre AGenreAdministre,
                         uint32_t ANumeroAdministre) override;
  // Limiting the access deletes the model's list of allowed groups and users.
  void ModifierAccesLimiteUtilProfil(uint32_t ANumeroModeleCours, bool AAccesLimiteUtilProfil) override;
  void ModifierPlacement(uint32_t ANumeroModeleCours, bool ACoursMobile,
                         TypeGenreFractionnement AFractionnement) override;
  void Supprimer(uint32_t ANumeroModeleCours) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauModelesCours,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
