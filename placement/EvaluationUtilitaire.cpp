/*
 * Finds the weeks on which one course would overlap others at a given place, by running a
 * one-place evaluation built for that call. The course's own weeks feed a context, the evaluator
 * turns it into an evaluation, and the diagnostic read from that fills both results. No state
 * survives the call.
 */
#include "placement/EvaluationUtilitaire.h"

#include <memory>
#include <utility>

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ParametresTemps.h"
#include "placement/ContexteEvalCours.h"
#include "placement/Diagnostics.h"
#include "placement/EvaluateurCours.h"
#include "placement/EvaluationCours.h"

namespace kc {

namespace {

// The symptoms of an overlap: occupied, locked, softly locked, protected and
// group saturated (bits 1 to 5).
constexpr TypeSymptomes kSymptomesSuperposition{TypeSymptome::_DOccupe, TypeSymptome::_DOccupeVerrouille,
                                                TypeSymptome::_DOccupeVerrouilleSouple, TypeSymptome::_DOccupeProtege,
                                                TypeSymptome::_DGroupeSature};

}  // namespace

void TEvaluationUtilitaire::GetDomaineDeSuperposition(TBaseXiKC* ABaseXi, uint32_t ACours, TypeDomaine& ADomaine,
                                                      TypeSymptomes& ASymptomes, TypeHoraire ADuree,
                                                      int32_t APlace) {
  ADomaine = TypeDomaine{};
  ASymptomes = TypeSymptomes{};
  TypeCours cours;
  // Both results were emptied just above, so leaving here hands back empty sets rather than the
  // caller's old values.
  if (!ABaseXi->XiCours()->LireArticle(ACours, cours) || cours.ParenteCours == TypeParenteCours::CoursPere) return;
  TParametresTemps* temps = ABaseXi->ParametresTemps();
  const int32_t parJour = temps->GetPlacesParJour();
  // A day of 0 places gives 0 days instead of a division by zero.
  const int32_t nbJours = parJour > 0 ? temps->GetPlacesParSemaine() / parJour : 0;
  auto master = std::make_unique<TContexteMasterKC>(ABaseXi, nbJours, parJour, cours.DomaineCours,
                                                    PonderationsParDefaut);
  master->SetGrillePlaceUnique(APlace);
  // Must be computed before CreerEvaluation, which takes ownership of master and leaves this
  // pointer null.
  const TypeCoordGrille coord = master->PlaceEnCoord(APlace);
  std::unique_ptr<TEvaluateurCours> evaluateur = TEvaluateurCours::CreateSuperposition(ABaseXi, {});
  std::unique_ptr<TEvaluation> evaluation = evaluateur->CreerEvaluation(ACours, std::move(master), ADuree, {});
  std::unique_ptr<TDiagnosticPlace> diag = evaluation->CreerDiagnosticPlace();
  evaluation->GetDiagnosticPlace(coord, *diag, false);
  ADomaine = diag->DomaineDesSymptomes(kSymptomesSuperposition);
  // The product keeps only the five overlap symptoms.
  ASymptomes = diag->TousSymptomes(TypeDomaine(MasqueSemaines)) * kSymptomesSuperposition;
}

}  // namespace kc
