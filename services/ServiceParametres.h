#pragma once
// The service of the configuration block of a base: each operation calls
// the block's setter, which ignores an unchanged value, keeps the old one
// for a rollback and, on a base that records its changes, hands the change
// on as a command. No operation opens a transaction of its own.

#include <cstdint>
#include <string>

#include "model/services/Parametres_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TParametresConfiguration;

class TServiceParametresConfiguration : public TImplemente<TServiceKC, IServiceParametresConfiguration> {
 public:
  using TImplemente::TImplemente;

  void ModifierLienSelonElevesAutresClasses(bool ALiensSelonElevesAutresClasses) override;
  void ModifierActivationModuleEtCursus(bool AModulesEtCursusActives) override;
  void ModifierSuiviModificationPageHTML(bool ASuiviModificationPageHTML) override;
  // Once the apprenticeship-centre mode is active, the initial families and
  // sub-families are created.
  void ModifierActivationCFA(bool AActivationCFA) override;
  void ModifierFichierRacineHTML(const std::string& AFichierRacineHTML) override;
  // Without management by students, no internships either.
  void ModifierGestionParEleves(bool AGestionParEleves) override;
  void ModifierGestionDesStages(bool AGestionDesStages) override;
  void ModifierGestionEffectif(bool AGestionEffectif) override;
  void ModifierConserverTrace(bool AConserverTrace) override;
  void ModifierJoursConservationJournal(uint32_t ANbJoursConservations) override;
  // The bases of this program carry no course-operation journal: nothing.
  void SupprimerLesJournauxInutiles() override;
  // The prefix is trimmed and loses one leading "+".
  void ModifierIndicatifSMSDefaut(const std::string& AIndicatifSMS) override;
  void ModifierGenreLibelleGrille(TypeGenreLibelleGrille AGenreLibelleGrille) override;
  void ModifierTailleMaximalePieceJointe(int32_t ATailleMaximalePieceJointe) override;
  void ModifierDeviseCoutHoraire(TypeDevise ADevise) override;

 protected:
  void DeclarerService() override;

 private:
  // The block of the root; raises "Contexte d'appel incorrect" when the root
  // has none.
  TParametresConfiguration& Configuration();
};

}  // namespace kc
