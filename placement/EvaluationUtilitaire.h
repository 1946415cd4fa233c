#pragma once
// Queries that evaluate one course for other parts of the server.

#include <cstdint>

#include "model/Domaine.h"
#include "model/services/Commun_idl.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

class TBaseXiKC;

class TEvaluationUtilitaire {
 public:
  TEvaluationUtilitaire() = delete;

  // The weeks on which course ACours, put at place APlace for ADuree slots
  // (0: its own duration), would overlap another course, and the symptoms of
  // that overlap (occupied, locked, softly locked, protected, group
  // saturated). Both empty for a missing course or a parent course.
  static void GetDomaineDeSuperposition(TBaseXiKC* ABaseXi, uint32_t ACours, TypeDomaine& ADomaine,
                                        TypeSymptomes& ASymptomes, TypeHoraire ADuree, int32_t APlace);
};

}  // namespace kc
