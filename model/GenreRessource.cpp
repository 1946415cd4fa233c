/*
 * Converts resource genres to their extended counterparts and derives full and shortened names
 * from one table.
 */
#include "model/GenreRessource.h"

#include <array>

namespace kc {

namespace {
// Indexed by the ordinal of TypeGenreRessource; keep both in the same order.
constexpr std::array<const char*, 6> kNoms = {"Professeur", "Groupe", "Classe", "TD", "Option", "Salle"};
}

TypeGenreRessourceEx GenreRessourceEnGenreRessourceEx(TypeGenreRessource genre) {
  switch (genre) {
    case TypeGenreRessource::Professeur: return ProfesseurEx;
    case TypeGenreRessource::Groupe: return GroupeEx;
    case TypeGenreRessource::Classe: return ClasseEx;
    case TypeGenreRessource::TD:
    case TypeGenreRessource::Option: return PartieEx;
    case TypeGenreRessource::Salle: return SalleEx;
  }
  // Reached only by a value outside the enumeration.
  return InvalideEx;
}

void NomGenreRessource(TypeGenreRessource genre, std::string& nom) {
  const auto i = static_cast<size_t>(genre);
  if (i < kNoms.size()) nom = kNoms[i];
}

std::string NomCourtGenreRessource(TypeGenreRessource genre) {
  std::string nom;
  NomGenreRessource(genre, nom);
  // pop_back on an empty string is undefined, hence the test.
  if (!nom.empty()) nom.pop_back();
  return nom;
}

}  // namespace kc
