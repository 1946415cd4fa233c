#pragma once
// Subjects as the course operations look them up: by code and label, or by
// label alone with a creation through the subject service when none has it.
// The labels of the two built-in subjects ("Matière à préciser",
// "Réservation de salles") and the deletion test of a subject are those of
// placement/Matieres.h, included here.

#include <cstdint>
#include <string>

#include "model/Couleur.h"
#include "placement/Matieres.h"

namespace kc {

class TBaseXiKC;

// The subject of that code and label (the subject table's unique order):
// true, and it is the table's current subject; false, and the current
// subject is the one before the call.
bool ChercherMatiereParCodeEtLibelle(TBaseXiKC* ABaseXi, const std::string& ACode, const std::string& ALibelle);

// The subject of that label without code, created (empty code, the label and
// the colour) through the subject service of the root's list when there is
// none; it is then the current subject. 0 for an empty label and when the
// creation fails (the service's refusal, or no service).
uint32_t MatiereDeLibelle(TBaseXiKC* ABaseXi, const std::string& ALibelle, TColor ACouleur);

}  // namespace kc
