/*
 * Defines the causes a repair can record and the set type that holds several of them at once. The
 * enumeration supplies the ordinals, the Boost description makes the names available to generic
 * code, and the set is sized by the first and last ordinals, so the three must change together.
 */
#pragma once
// The inconsistencies that a repair of the base found on a course or a
// resource, kept as a set in their records.

#include <cstdint>

#include <boost/describe.hpp>

#include "core/base/EnumSet.h"

namespace kc {

// Values are given by position, from ParenteInvalide at 0 to ProtectionCoursSansCours at 36.
// Inserting or moving a name would change the meaning of sets already recorded; a name added at
// the end needs a higher upper bound in TypeCausesReparation.
enum class TypeCauseReparation : uint8_t {
  ParenteInvalide, PlaceInvalide, PlacePereInvalide, DureeInvalide, EtatInvalide, EtatPereInvalide,
  CompactageInvalide, CompactabiliteInvalide, DomaineHorsPlein, DomaineCoursInvalide, DomainePotentielInvalide,
  MobiliteInvalide, FractionnementInvalide, NombreSeancesInvalide, MatiereCoursInvalide, ProtectionInvalide,
  CoursSansRessource, CoursPereMonoFils, Superposition, DomaineRelationInvalide, DomaineRelationFilsInvalide,
  RelationFilsManquante, RelationRessourceInvalide, RelationParenteInvalide, DoublonRelationCours,
  NumeroPartitionInvalide, NomRessourceVide, PrenomInvalide, RelationCoursInvalide, NumeroCoursPereNul,
  NumeroCoursPereInvalide, PartitionOptionManquante, GenreInvalide, LiensPartieInvalide, IndisponibiliteInvalide,
  ProctectionCoursSurCoursFils, ProtectionCoursSansCours
};
// Boost.Describe knows only the names listed here: an enumerator left out still compiles, but code
// that walks the description does not see it.
BOOST_DESCRIBE_ENUM(TypeCauseReparation, ParenteInvalide, PlaceInvalide, PlacePereInvalide, DureeInvalide,
                    EtatInvalide, EtatPereInvalide, CompactageInvalide, CompactabiliteInvalide, DomaineHorsPlein,
                    DomaineCoursInvalide, DomainePotentielInvalide, MobiliteInvalide, FractionnementInvalide,
                    NombreSeancesInvalide, MatiereCoursInvalide, ProtectionInvalide, CoursSansRessource,
                    CoursPereMonoFils, Superposition, DomaineRelationInvalide, DomaineRelationFilsInvalide,
                    RelationFilsManquante, RelationRessourceInvalide, RelationParenteInvalide, DoublonRelationCours,
                    NumeroPartitionInvalide, NomRessourceVide, PrenomInvalide, RelationCoursInvalide,
                    NumeroCoursPereNul, NumeroCoursPereInvalide, PartitionOptionManquante, GenreInvalide,
                    LiensPartieInvalide, IndisponibiliteInvalide, ProctectionCoursSurCoursFils,
                    ProtectionCoursSansCours)
// Ordinals 0 to 36: five bytes.
using TypeCausesReparation = EnumSet<TypeCauseReparation, 0, 36>;

}  // namespace kc
