/*
 * Gives callers typed functions for changing and deleting the records that describe what is
 * taught, in one namespace per kind of record or relation. All but one come from KC_TRAITEMENT,
 * which is handed a shape, a service interface and the name of a method of that interface. The
 * exception is written out by hand because it can also hand back the numbers that failed. Names
 * such as SupprimerTableau and ModifierLibelle recur from one namespace to the next, so callers
 * have to qualify them.
 */
#pragma once
// The typed treatments of weightings, typologies, subjects and curricula (placement/Traitements.h gives the shapes).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "placement/Traitements.h"
#include "model/services/Ponderations_idl.h"
#include "model/services/Periode_idl.h"
#include "model/services/Matiere_idl.h"
#include "model/services/JoursFeries_idl.h"
#include "model/services/Cursus_idl.h"

namespace kc {

namespace TraitementsKC_Ponderation {
KC_TRAITEMENT(D, IServicePonderation, ModifierPonderation)
KC_TRAITEMENT(T, IServicePonderation, SupprimerTableauPonderations)
}  // namespace TraitementsKC_Ponderation

namespace TraitementsKC_TypologieCours {
KC_TRAITEMENT(D, IServiceTypologieCours, ModifierCouleur)
KC_TRAITEMENT(T, IServiceTypologieCours, SupprimerTableau)
}  // namespace TraitementsKC_TypologieCours

namespace TraitementsKC_Matiere {
// Each attribute of a subject has its own treatment, so a caller that changes both code and label
// makes two calls and has two results to check.
KC_TRAITEMENT(D, IServiceMatiere, ModifierCode)
KC_TRAITEMENT(D, IServiceMatiere, ModifierLibelle)
KC_TRAITEMENT(D, IServiceMatiere, ModifierNomComplet)
KC_TRAITEMENT(D, IServiceMatiere, ModifierIdentifiant)
KC_TRAITEMENT(D, IServiceMatiere, ModifierCoeff)
KC_TRAITEMENT(D, IServiceMatiere, ModifierMaxHeuresJour)
KC_TRAITEMENT(D, IServiceMatiere, ModifierMaxHeuresHebdo)
KC_TRAITEMENT(D, IServiceMatiere, ModifierCouleur)
KC_TRAITEMENT(D, IServiceMatiere, ModifierProprio)
// Shape T; the failed numbers are appended to AEchecs when given.
bool SupprimerTableau(std::span<const uint32_t> ATableau, TArrayOfNumero* AEchecs = nullptr);
}  // namespace TraitementsKC_Matiere

namespace TraitementsKC_IncompatibiliteMatieres {
KC_TRAITEMENT(D, IServiceIncompatibiliteMatieres, Creer)
KC_TRAITEMENT(D, IServiceIncompatibiliteMatieres, RendreCompatible)
}  // namespace TraitementsKC_IncompatibiliteMatieres

namespace TraitementsKC_Cursus {
KC_TRAITEMENT(D, IServiceCursus, ModifierLibelle)
KC_TRAITEMENT(D, IServiceCursus, ModifierCode)
KC_TRAITEMENT(D, IServiceCursus, ModifierProprio)
KC_TRAITEMENT(T, IServiceCursus, SupprimerTableau)
}  // namespace TraitementsKC_Cursus

namespace TraitementsKC_RelationCursusModule {
// The links between a curriculum and a module go through IServiceCursus, not IServiceModule, which
// serves the module's own attributes in the next namespace.
KC_TRAITEMENT(D, IServiceCursus, AjouterModule)
KC_TRAITEMENT(D, IServiceCursus, EnleverModule)
}  // namespace TraitementsKC_RelationCursusModule

namespace TraitementsKC_Module {
KC_TRAITEMENT(D, IServiceModule, ModifierLibelle)
KC_TRAITEMENT(D, IServiceModule, ModifierCode)
KC_TRAITEMENT(D, IServiceModule, ModifierProprio)
KC_TRAITEMENT(T, IServiceModule, SupprimerTableau)
}  // namespace TraitementsKC_Module

}  // namespace kc
