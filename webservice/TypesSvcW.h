#pragma once
// The keys the web service's callers give and receive: 27 distinct types,
// each a 32-bit unsigned value, the Ident of a record of the base (0
// designates nothing), and their arrays; the arrays of numbers and texts the
// shared operations use. The names are those of the service's contract.

#include <cstdint>
#include <string>
#include <vector>

namespace kc {

// X(entity, plural of the array types).
#define KC_CLES_SVCW(X)                      \
  X(Matiere, Matieres)                       \
  X(Module, Modules)                         \
  X(Cursus, Cursus)                          \
  X(Enseignant, Enseignants)                 \
  X(Promotion, Promotions)                   \
  X(Partition, Partitions)                   \
  X(TDOption, TDOptions)                     \
  X(Etudiant, Etudiants)                     \
  X(Regroupement, Regroupements)             \
  X(Salle, Salles)                           \
  X(Appariteur, Appariteurs)                 \
  X(Cours, Cours)                            \
  X(CoursAnnule, CoursAnnules)               \
  X(Ponderation, Ponderations)               \
  X(Famille, Familles)                       \
  X(Rubrique, Rubriques)                     \
  X(AbsenceEtudiant, AbsencesEtudiants)      \
  X(Parent, Parents)                         \
  X(Entreprise, Entreprises)                 \
  X(MaitreStage, MaitresStage)               \
  X(Stage, Stages)                           \
  X(Devoir, Devoirs)                         \
  X(ModuleNotation, ModulesNotation)         \
  X(ServiceNotation, ServicesNotation)       \
  X(CalendrierNotation, CalendriersNotation) \
  X(PeriodeNotation, PeriodesNotation)       \
  X(PeriodeHorsCalendrier, PeriodesHorsCalendrier)

// TKcSvcWCleMatiere... and TKcSvcWTableauClesMatieres...
#define KC_DECLARER_CLE_SVCW(Entite, Pluriel) \
  enum class TKcSvcWCle##Entite : uint32_t{}; \
  using TKcSvcWTableauCles##Pluriel = std::vector<TKcSvcWCle##Entite>;
KC_CLES_SVCW(KC_DECLARER_CLE_SVCW)
#undef KC_DECLARER_CLE_SVCW

// Article numbers of a table.
using TCardinalDynArray = std::vector<uint32_t>;
using TKcSvcWTableauChaines = std::vector<std::string>;

}  // namespace kc
