/*
 * Gives the time-grid conversion access to the placement engine through one stateless object. Each
 * method passes its call on to the superposition evaluation, the tracking of the last operation or
 * the course batch.
 */
#include "placement/PlacementConversionGrille.h"

#include "model/BaseXiKC.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "placement/BatchCours.h"
#include "placement/EvaluationUtilitaire.h"
#include "placement/GestionDerniereOperationCours.h"

namespace kc {

namespace {

class TPlacementConversionGrilleMoteur : public IPlacementConversionGrille {
 public:
  TypeDomaine DomaineDeSuperposition(TBaseXi& base, uint32_t numeroCours, int32_t place) override {
    auto* racine = dynamic_cast<TBaseXiKC*>(&base);
    TypeDomaine semaines;
    // Without the full base no evaluation is possible, and the answer is the same empty set as for
    // no overlap.
    if (!racine) return semaines;
    TypeSymptomes symptomes;
    // Duration 0: the course's own.
    TEvaluationUtilitaire::GetDomaineDeSuperposition(racine, numeroCours, semaines, symptomes, 0, place);
    return semaines;
  }

  void ActiverSuiviDerniereOperation(TBaseXi& base, bool actif) override {
    TGestionDerniereOperationCours::Activer(dynamic_cast<TBaseXiKC*>(&base), actif);
  }

  void DeclencherBatchCours(TBaseXi& base) override {
    // A base without an invoker manager has nobody to tell, so no event is raised.
    if (TGestionnaireInvocateursBase* gestionnaire = base.GestionnaireInvocateurs())
      gestionnaire->Declencher<TEvenementBatchCours>();
  }

  bool EstEnModeBatchCours(TBaseXi&) override { return kc::EstEnModeBatchCours(); }
};

}  // namespace

IPlacementConversionGrille* PlacementConversionGrilleMoteur() {
  // Built at the first call and kept by the function; callers must not delete it.
  static TPlacementConversionGrilleMoteur moteur;
  return &moteur;
}

}  // namespace kc
