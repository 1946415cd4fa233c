#pragma once
// The reset values of the option records that the course operations take
// (their form is the generated one of the service interfaces).

#include "model/services/Commun_idl.h"

namespace kc {

// Accepts the spacing and course-unavailability symptoms and every symptom
// from incompatible subjects to breaks (the set 0x03FFF8C0); not totally
// free.
void Clear(TypeParametresDiagnostic& parametres);
// Both week sets empty, both flags off, the diagnostic settings reset.
void Clear(TypeParamModifDomaineRessource& parametres);
// The five week sets empty, the flags off, the integers 0, the diagnostic
// settings reset.
void Clear(TypeParamModifExistenceCours& parametres);

// The symptoms accepted: those of the settings plus no symptom and the
// wishes of the course and of its resources.
TypeSymptomes SymptomesAcceptes(const TypeParametresDiagnostic& parametres);

}  // namespace kc
