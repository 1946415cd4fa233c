#pragma once
// The kinds of people a message or a login can be about, on their own: the
// interface sources of every service family name them.

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace kc {

enum class TypeGenreIndividu : uint8_t {
  GI_Enseignant, GI_Etudiant, GI_Parent, GI_Personnel, GI_ResponsableEntreprise, GI_MaitreDeStage
};
BOOST_DESCRIBE_ENUM(TypeGenreIndividu, GI_Enseignant, GI_Etudiant, GI_Parent, GI_Personnel, GI_ResponsableEntreprise,
                    GI_MaitreDeStage)

}  // namespace kc
