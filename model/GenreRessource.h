#pragma once
// The six resource genres, shared by the site and teacher-status parameter
// blocks, the sites table and the resources.

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace kc {

enum class TypeGenreRessource : uint8_t { Professeur, Groupe, Classe, TD, Option, Salle };
BOOST_DESCRIBE_ENUM(TypeGenreRessource, Professeur, Groupe, Classe, TD, Option, Salle)

}  // namespace kc
