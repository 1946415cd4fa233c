#include "services/ServiceParametres.h"

#include "model/BaseXiKC.h"
#include "model/Familles.h"
#include "model/ParametresConfiguration.h"
#include "placement/ResultatsBase.h"

namespace kc {

void TServiceParametresConfiguration::DeclarerService() {
  DeclarerServiceMetier<IServiceParametresConfiguration>([](IInfoServiceInvocable&) {});
}

TParametresConfiguration& TServiceParametresConfiguration::Configuration() {
  TParametresConfiguration* configuration = BaseXiKC()->ParametresConfiguration();
  if (!configuration) LeverResultat<TResultatBaseContexteIncorrect>();
  return *configuration;
}

void TServiceParametresConfiguration::ModifierLienSelonElevesAutresClasses(bool ALiensSelonElevesAutresClasses) {
  Configuration().SetLienSelonElevesAutresClasses(ALiensSelonElevesAutresClasses);
}

void TServiceParametresConfiguration::ModifierActivationModuleEtCursus(bool AModulesEtCursusActives) {
  Configuration().SetModulesEtCursusActives(AModulesEtCursusActives);
}

void TServiceParametresConfiguration::ModifierSuiviModificationPageHTML(bool ASuiviModificationPageHTML) {
  Configuration().SetSuiviModificationPageHTML(ASuiviModificationPageHTML);
}

void TServiceParametresConfiguration::ModifierActivationCFA(bool AActivationCFA) {
  TParametresConfiguration& configuration = Configuration();
  configuration.SetCFAActive(AActivationCFA);
  if (!configuration.GetCFAActive()) return;
  BaseXiKC()->CreerArticlesInitiaux(&typeid(TXiFamille), false);
  BaseXiKC()->CreerArticlesInitiaux(&typeid(TXiSousFamille), false);
}

void TServiceParametresConfiguration::ModifierFichierRacineHTML(const std::string& AFichierRacineHTML) {
  Configuration().SetNomFichierHTML(AFichierRacineHTML);
}

void TServiceParametresConfiguration::ModifierGestionParEleves(bool AGestionParEleves) {
  TParametresConfiguration& configuration = Configuration();
  configuration.SetGestionParEleves(AGestionParEleves);
  if (!AGestionParEleves) configuration.SetGestionDesStages(false);
}

void TServiceParametresConfiguration::ModifierGestionDesStages(bool AGestionDesStages) {
  Configuration().SetGestionDesStages(AGestionDesStages);
}

void TServiceParametresConfiguration::ModifierGestionEffectif(bool AGestionEffectif) {
  Configuration().SetGestionEffectif(AGestionEffectif);
}

void TServiceParametresConfiguration::ModifierConserverTrace(bool AConserverTrace) {
  Configuration().SetConserverTrace(AConserverTrace);
}

void TServiceParametresConfiguration::ModifierJoursConservationJournal(uint32_t ANbJoursConservations) {
  Configuration().SetJoursConservationJournaux(ANbJoursConservations);
}

void TServiceParametresConfiguration::SupprimerLesJournauxInutiles() {}

void TServiceParametresConfiguration::ModifierIndicatifSMSDefaut(const std::string& AIndicatifSMS) {
  Configuration().SetIndicatifSMSDefaut(IndicatifSansPlus(AIndicatifSMS));
}

void TServiceParametresConfiguration::ModifierGenreLibelleGrille(TypeGenreLibelleGrille AGenreLibelleGrille) {
  Configuration().SetGenreLibelleGrille(AGenreLibelleGrille);
}

void TServiceParametresConfiguration::ModifierTailleMaximalePieceJointe(int32_t ATailleMaximalePieceJointe) {
  Configuration().SetTailleMaximalePieceJointe(ATailleMaximalePieceJointe);
}

void TServiceParametresConfiguration::ModifierDeviseCoutHoraire(TypeDevise ADevise) {
  Configuration().SetDeviseCoutHoraire(ADevise);
}

}  // namespace kc
