#pragma once
// The typed treatments of courses (placement/Traitements.h gives the shapes).

#include <cstdint>

#include "model/Domaine.h"
#include "model/services/Cours_idl.h"
#include "placement/Traitements.h"

namespace kc {

namespace TraitementsKC_Cours {
// The weeks of a course relation.
KC_TRAITEMENT(D, IServiceCours, ModifierRelationCours)
// Relates the resource to the course over the weeks (a protected resource
// refused) and makes the new relation the current record of its table; the
// new relation's number, 0 when anything failed.
uint32_t CreerRelationCoursEtAcceder(uint32_t ANumeroRessource, uint32_t ANumeroCours, const TypeDomaine& ADomaine);
}  // namespace TraitementsKC_Cours

}  // namespace kc
