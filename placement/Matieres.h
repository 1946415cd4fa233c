#pragma once
// Subjects as the services see them: the labels of the two built-in
// subjects, whether a subject may be deleted, and a resource's ties to a
// subject (its courses of the subject, its personalised subjects).

#include <cstdint>
#include <string>

namespace kc {

class TBaseXiKC;

// "Matière à préciser" and "Réservation de salles" from the language module;
// "Matière à preciser" and "Réservation de salles" when it gives no text.
std::string LibelleMatiereAPreciser();
std::string LibelleReservationSalles();

// The where-used check keeps the subject as the one article that may be
// deleted; false for a number without subject.
bool MatiereSupprimable(TBaseXiKC* ABaseXi, uint32_t ANumeroMatiere);

// The courses of the subject that the resource (not a grouping) attends on
// some week: a relation whose weeks, within the course's DomaineCours unless
// it is mobile, are not empty; a parent that cannot be evaluated counts only
// when all its children have its subject. 0 for a missing or grouping
// resource.
int32_t NombreCoursMatiereRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroMatiere, uint32_t ANumeroRessource);

// The subject is the personalised subject of one of the resource's subject
// records.
bool EstMatierePersoDeRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroMatiere, uint32_t ANumeroRessource);

}  // namespace kc
