/*
 * Gives callers typed functions for the records that marking rests on, from the calendar and its
 * periods down to a single student's mark. KC_TRAITEMENT produces them from a shape, a service
 * interface and a method name, and the shape settles the parameters a caller passes. One function
 * is written out by hand, to take two plain numbers where the service works on arrays. The
 * namespaces share method names but not always shapes, so a call cannot be carried from one to
 * another by changing the qualifier alone.
 */
#pragma once
// The typed treatments of marking: calendars, assessments, modules, marks, periods, mark services (placement/Traitements.h gives the shapes).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "placement/Traitements.h"
#include "model/services/PeriodeNotation_idl.h"
#include "model/services/Devoirs_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "model/services/ServiceNotation_idl.h"

namespace kc {

namespace TraitementsKC_CalendrierNotation {
// Supprimer has shape T here, S for modules, periods and mark services, and D for a student's
// mark; look up the shape before calling it on another kind of record.
KC_TRAITEMENT(D, IServiceCalendrierNotation, ModifierLibelle)
KC_TRAITEMENT(S, IServiceCalendrierNotation, ModifierProprioCalendriers)
KC_TRAITEMENT(T, IServiceCalendrierNotation, Supprimer)
}  // namespace TraitementsKC_CalendrierNotation

namespace TraitementsKC_Devoir {
// The periods of an assessment are changed by adding and removing; no treatment in this namespace
// replaces the whole set.
KC_TRAITEMENT(U, IServiceDevoir, ModifierService)
KC_TRAITEMENT(U, IServiceDevoir, ModifierDate)
KC_TRAITEMENT(U, IServiceDevoir, ModifierDatePublication)
KC_TRAITEMENT(U, IServiceDevoir, ModifierCoefficient)
KC_TRAITEMENT(D, IServiceDevoir, ModifierCommentaire)
KC_TRAITEMENT(D, IServiceDevoir, ModifierBareme)
KC_TRAITEMENT(D, IServiceDevoir, ModifierRamenerSur20)
KC_TRAITEMENT(U, IServiceDevoir, ModifierFacultatif)
KC_TRAITEMENT(U, IServiceDevoir, ModifierVerrouillage)
KC_TRAITEMENT(D, IServiceDevoir, AjouterPeriode)
KC_TRAITEMENT(D, IServiceDevoir, EnleverPeriode)
KC_TRAITEMENT(T, IServiceDevoir, SupprimerTableau)
}  // namespace TraitementsKC_Devoir

namespace TraitementsKC_ModuleNotation {
KC_TRAITEMENT(D, IServiceModuleNotation, ModifierLibelle)
KC_TRAITEMENT(U, IServiceModuleNotation, ModifierCoefficient)
KC_TRAITEMENT(S, IServiceModuleNotation, ModifierNombrePointECTS)
KC_TRAITEMENT(S, IServiceModuleNotation, ModifierMoyenneSeuilECTS)
KC_TRAITEMENT(S, IServiceModuleNotation, Supprimer)
}  // namespace TraitementsKC_ModuleNotation

namespace TraitementsKC_NoteDEleve {
KC_TRAITEMENT(D, IServiceNoteDEleve, Creer)
KC_TRAITEMENT(D, IServiceNoteDEleve, ModifierValeur)
KC_TRAITEMENT(D, IServiceNoteDEleve, Supprimer)
}  // namespace TraitementsKC_NoteDEleve

namespace TraitementsKC_PeriodeNotation {
// Giving a calendar to resources, or taking it away, is found here and not in
// TraitementsKC_CalendrierNotation, because the method belongs to IServicePeriodeNotation. Periods
// outside a calendar have their own pair of treatments, so the caller must know which of the two
// cases it is in.
KC_TRAITEMENT(D, IServicePeriodeNotation, ModifierLibelle)
KC_TRAITEMENT(D, IServicePeriodeNotation, ModifierDateDebut)
KC_TRAITEMENT(D, IServicePeriodeNotation, ModifierDateFin)
KC_TRAITEMENT(U, IServicePeriodeNotation, ModifierProprioPeriodesHorsCalendrier)
KC_TRAITEMENT(S, IServicePeriodeNotation, AffecterPeriodesHorsCalendrierAuxRessources)
KC_TRAITEMENT(S, IServicePeriodeNotation, EnleverPeriodesHorsCalendrierDesRessources)
KC_TRAITEMENT(S, IServicePeriodeNotation, AffecterCalendrierAuxRessources)
KC_TRAITEMENT(S, IServicePeriodeNotation, EnleverCalendrierDesRessources)
KC_TRAITEMENT(U, IServicePeriodeNotation, ModifierCouleur)
KC_TRAITEMENT(D, IServicePeriodeNotation, ModifierAbreviation)
KC_TRAITEMENT(S, IServicePeriodeNotation, Supprimer)
}  // namespace TraitementsKC_PeriodeNotation

namespace TraitementsKC_ServiceNotation {
KC_TRAITEMENT(U, IServiceServiceNotation, ModifierMatiere)
KC_TRAITEMENT(S, IServiceServiceNotation, ModifierEstFacultatif)
// One mark service and one resource, each as an array of one element.
bool AjouterRessources(uint32_t ANumeroServiceNotation, uint32_t ANumeroRessource);
// Removal comes from the macro, so its parameters follow shape S, while AjouterRessources above
// takes one mark service and one resource as plain numbers.
KC_TRAITEMENT(S, IServiceServiceNotation, EnleverRessources)
KC_TRAITEMENT(S, IServiceServiceNotation, ModifierPeriodesActives)
KC_TRAITEMENT(S, IServiceServiceNotation, ModifierMoyenneEliminatoireECTS)
KC_TRAITEMENT(S, IServiceServiceNotation, ModifierNombrePointECTS)
KC_TRAITEMENT(S, IServiceServiceNotation, ModifierMoyenneSeuilECTS)
KC_TRAITEMENT(S, IServiceServiceNotation, ModifierCoefficientDePeriodeNotation)
KC_TRAITEMENT(S, IServiceServiceNotation, Supprimer)
}  // namespace TraitementsKC_ServiceNotation

}  // namespace kc
