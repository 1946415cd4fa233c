#pragma once
// The kinds of item a family can classify, and their set as families store
// it (two bytes).

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <string>

#include "core/base/EnumSet.h"

namespace kc {

// Unscoped: the value names are used bare (GF_Calendriers) as well as
// qualified.
enum TypeGenreFamilles : uint8_t {
  GF_Matieres = 0, GF_Professeurs, GF_Classes, GF_Eleves, GF_Salles, GF_Cursus, GF_Modules, GF_Cours, GF_Entreprises,
  GF_MaitresDeStage, GF_PeriodesNotation, GF_PanneauLumineux, GF_CalendriersNotation, GF_Calendriers
};
BOOST_DESCRIBE_ENUM(TypeGenreFamilles, GF_Matieres, GF_Professeurs, GF_Classes, GF_Eleves, GF_Salles, GF_Cursus,
                    GF_Modules, GF_Cours, GF_Entreprises, GF_MaitresDeStage, GF_PeriodesNotation, GF_PanneauLumineux,
                    GF_CalendriersNotation, GF_Calendriers)

// Ordinals 0 to 15 in two bytes; a value above 15 is never a member.
using TypeGenresFamilles = EnumSet<TypeGenreFamilles, 0, 15>;

// The value's name; "" for a value outside the enumeration.
const char* LibelleGenreFamilles(TypeGenreFamilles g);
// The names of the set's values, ascending, separated by ", ".
std::string TexteGenresFamilles(TypeGenresFamilles g);

}  // namespace kc
