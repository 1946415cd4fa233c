#pragma once
// School-life services of a base: absence reasons, roll calls and the
// half-board settings.
//
// - Absence reasons (TServiceMotifAbsence): no right is asked and no
//   transaction opened, but for ModifierParDefaut, which checks the new
//   reason first and then moves the default flag in one transaction (with no
//   default reason at all, the reason simply becomes the default; the
//   default itself answers TResultatBaseAffectationMotifAbsenceParDefaut,
//   not raised). SupprimerTableau skips the current default reason (neither
//   success nor failure). The array modifications answer nothing.
// - Roll calls (TServiceAppel): one per course and week (the table's key);
//   the course must exist.
// - Half-board settings (TServiceDemiPension): each setter writes one value
//   after its bound check (places within the day, from 0 to its last place);
//   a value out of bounds is ignored. Called from outside, the connected user
//   must administer the current data server ("Droits insuffisants"). A break
//   outside 1 to 4 is refused (TResultatBaseContexteIncorrect) before any
//   setting is read. Two active breaks never share a place through
//   ModifierPausePlace.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Appel_idl.h"
#include "model/services/DemiPension_idl.h"
#include "model/services/MotifAbsence_idl.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceKC.h"
#include "services/ServiceParametres.h"

namespace kc {

class TServiceMotifAbsence : public TImplemente<TServiceKC, IServiceMotifAbsence> {
 public:
  using TImplemente::TImplemente;

  void CreerSurModele(TypeMotifAbsence& AMotifAbsence, uint32_t& ANumeroCree) override;
  void Creer(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  void ModifierLibelle(uint32_t ANumeroMotifAbsence, const std::string& ALibelle) override;
  void ModifierCouleur(uint32_t ANumeroMotifAbsence, int32_t ACouleur) override;
  void ModifierTableauCouleur(std::span<const uint32_t> ATableauMotifsAbsence, int32_t ACouleur,
                              TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierParDefaut(uint32_t ANumeroMotifAbsence) override;
  void ModifierStatut(uint32_t ANumeroMotifAbsence, bool AEstJustifie) override;
  void ModifierTableauStatut(std::span<const uint32_t> ATableauMotifsAbsence, bool AEstJustifie,
                             TypeOptionOperationTableau AOption) override;
  void ModifierEstParDefaut(uint32_t ANumeroMotifAbsence, bool AEstParDefaut) override;
  void ModifierLettreTypeEleve(uint32_t ANumeroMotifAbsence, uint32_t ANumeroLettreType) override;
  void ModifierLettreTypeResponsable(uint32_t ANumeroMotifAbsence, uint32_t ANumeroLettreType) override;
  void ModifierSMSTypeEleve(uint32_t ANumeroMotifAbsence, uint32_t ANumeroSMSType) override;
  void ModifierSMSTypeResponsable(uint32_t ANumeroMotifAbsence, uint32_t ANumeroSMSType) override;
  void Supprimer(uint32_t ANumeroMotifAbsence) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauMotifsAbsence,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;

 private:
  template <class F>
  void Modifier(uint32_t motif, F&& changer);
  template <class F>
  void ModifierTableau(std::span<const uint32_t> motifs, TypeOptionOperationTableau option, F&& operation);
};

class TServiceAppel : public TImplemente<TServiceKC, IServiceAppel> {
 public:
  using TImplemente::TImplemente;

  void CreerSurModele(TypeAppel& AAppel, uint32_t& ANumeroCree) override;
  void Creer(uint32_t ANumeroCours, uint32_t ASemaine, uint32_t& ANumeroCree) override;
  void Supprimer(uint32_t ANumeroAppel) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauAppels,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

class TServiceDemiPension : public TImplemente<TServiceParametresKC, IServiceDemiPension> {
 public:
  using TImplemente::TImplemente;

  void ModifierActivation(bool AActivation) override;
  void ModifierDebut(uint32_t ADebut) override;
  void ModifierFin(uint32_t AFin) override;
  void ModifierDureeService(uint32_t ADureeService) override;
  void ModifierGenresRessources(TypeGenresRessourcesEx AGenresRessourcesDemiPension) override;
  void ModifierRegroupementAutourDP(bool ARegroupement) override;
  void ModifierEspacementMinimumClasse(uint32_t AEspacementMinimum) override;
  void ModifierEspacementMinimumProfesseur(uint32_t AEspacementMinimum) override;
  void ModifierPlaceDemiJournee(int32_t APlaceDemiJournee) override;
  void ModifierPauseActive(TypePause APause, bool AActive) override;
  void ModifierPausePlace(TypePause APause, int32_t APlace) override;

 protected:
  void DeclarerService() override;

 private:
  // The last place of a day.
  int32_t DernierePlace();
};

}  // namespace kc
