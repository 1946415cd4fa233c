#include "placement/BatchCours.h"

#include <cstdint>

namespace kc {

namespace {
// Shared by the whole process, touched by the main thread only.
int32_t gNiveauBatchCours = 0;
}  // namespace

void DeclarerModeBatchCours() { ++gNiveauBatchCours; }

void SortirModeBatchCours() {
  if (gNiveauBatchCours > 0) --gNiveauBatchCours;
}

bool EstEnModeBatchCours() { return gNiveauBatchCours > 0; }

Intf<IInvocateurMultiple<TEvenementBatchCours::Methode>> GetInvocateurEvenementBatchCours(
    TGestionnaireInvocateursMultiples& AGestionnaire) {
  return AGestionnaire.GetInvocateurDe<TEvenementBatchCours>();
}

}  // namespace kc
