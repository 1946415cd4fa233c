#pragma once
// Display texts of weightings and of a subject's hour limits, and the
// lookups of families, sub-families and students' relations, on the
// published root (GetBaseXiKC). Lookups that move a table's current record
// say so; the others leave the cursors as they found them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/Familles.h"
#include "model/GenreRessource.h"
#include "model/MatieresPonderations.h"

namespace kc {

// --- weightings
// AGenre (0 means 3): 1 hours, minutes and seconds; 2 hours and minutes;
// 3 the fraction; 4 the numerator; 5 the denominator; 6 the quotient with
// three decimals and the French decimal comma; 7 as 6, followed by U+0085
// when the quotient has a fractional part above 0.0001. Above 7: no text.
// Genres 1, 2, 6 and 7 give no text for a denominator of 0.
void TextePonderation(const TypePonderation& APonderation, uint8_t AGenre, std::string& ATexte);
// On the current weighting; empty for the default weighting when asked.
void TextePonderationCourante(uint8_t AGenre, bool AMasquerParDefaut, std::string& ATexte);
// Makes the weighting current (the cursor saved and restored); empty when it
// does not exist.
void TextePonderationDeNumero(uint32_t ANumeroPonderation, uint8_t AGenre, std::string& ATexte,
                              bool AMasquerParDefaut);

// --- subjects: the limit (places) as hours and minutes, "h" when the
// separator is empty; empty when the subject does not exist or its limit is
// 0, or when the grid's places last over an hour.
void TexteMaxHeuresJourMatiere(uint32_t ANumeroMatiere, const std::string& ASeparateur, std::string& ATexte);
void TexteMaxHeuresHebdoMatiere(uint32_t ANumeroMatiere, const std::string& ASeparateur, std::string& ATexte);

// --- families
// The relation filing the element of that genre under the sub-family (in the
// sub-family's family); 0 when none.
uint32_t NumeroRelationFamille(uint32_t ANumeroSousFamille, uint32_t ANumeroElement, TypeGenreFamilles AGenre);
// The sub-families of the family, in the order of their index by family.
void SousFamillesDeFamille(uint32_t ANumeroFamille, std::vector<uint32_t>& ASousFamilles);
// Makes each sub-family of the family current in that order and calls the
// callback until it answers true; the next one is read before each call, so
// a callback may delete the current one. With AAvecSauvegarde the
// sub-family cursor is saved first and restored at the end. Answers the last
// answer (false when never called).
using TypeRappelSousFamille = std::function<bool(void* AData)>;
bool PourChaqueSousFamille(uint32_t ANumeroFamille, const TypeRappelSousFamille& ARappel, bool AAvecSauvegarde,
                           void* AData = nullptr);
// 0 when the family does not exist.
int32_t NombreSousFamilles(uint32_t ANumeroFamille);

// --- students' relations
// Found: the relation becomes current, true; else the cursor goes back to its
// previous record, false.
bool AccederRelationRessourceEleve(uint32_t ANumeroEleve, TypeGenreRessource AGenre, uint32_t ANumeroRessource);
// The student is in the class (the relation cursor saved and restored).
bool EstEleveDeLaClasse(uint32_t ANumeroEleve, uint32_t ANumeroClasse);
// The relation (student, the resource's genre, resource); 0 when none.
uint32_t NumeroRelationRessourceEleve(uint32_t ANumeroRessource, uint32_t ANumeroEleve);

}  // namespace kc
