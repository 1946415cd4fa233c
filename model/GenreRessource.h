#pragma once
// The six resource genres of the timetable and their names.

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <string>

#include "model/Jours.h"

namespace kc {

enum class TypeGenreRessource : uint8_t { Professeur, Groupe, Classe, TD, Option, Salle };
BOOST_DESCRIBE_ENUM(TypeGenreRessource, Professeur, Groupe, Classe, TD, Option, Salle)
// A part of a class: a TD group or an option.
inline bool EstPartie(TypeGenreRessource g) { return g == TypeGenreRessource::TD || g == TypeGenreRessource::Option; }
// A class or one of its parts.
inline bool EstDiplome(TypeGenreRessource g) { return g == TypeGenreRessource::Classe || EstPartie(g); }

// Teachers, groups, classes and rooms keep their kind; tutorial and option
// groups are parts; any other value is invalid.
TypeGenreRessourceEx GenreRessourceEnGenreRessourceEx(TypeGenreRessource genre);
// "Professeur" .. "Salle"; `nom` is left as it was for any other value.
void NomGenreRessource(TypeGenreRessource genre, std::string& nom);
// The name without its last character ("Professeu", "T", "Sall"); empty for
// any other value.
std::string NomCourtGenreRessource(TypeGenreRessource genre);

}  // namespace kc
