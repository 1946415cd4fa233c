#pragma once
// Week changes of a course: the week facts of a course, the check run before
// the course service changes its weeks (which answers why a change cannot be
// made), and the two steps that cancel an array of courses over some weeks
// (sorting them into courses to delete and courses to shorten, then asking
// the course service for both).
//
// The check works on a copy of the course's record: it writes nothing, so
// the base is the same after it whatever it answers. No cursor moves.

#include <cstdint>
#include <span>

#include "core/xi/Listes.h"
#include "model/Domaine.h"
#include "model/services/Commun_idl.h"

namespace kc {

class TBaseXiKC;
struct TypeCours;

// The week facts of one course.
struct TypeInfosDomainesCours {
  // A mobile course: 1, or a parent's number of children; else 0.
  int32_t NbCoursMobiles = 0;
  // A course with placed weeks: 1 for a simple or child course; a parent's
  // placed children when it is mobile, else its children; else 0.
  int32_t NbCoursAvecSemaines = 0;
  // The least and most course weeks allowed.
  int32_t NbSemainesMin = 0;
  int32_t NbSemainesMax = 0;
  // The weeks the potential weeks may gain or lose.
  TypeDomaine DomaineAjoutPotentielAutorise;
  // The weeks the placed weeks may gain or lose (a course kept in the base,
  // not a parent, with placed weeks; empty otherwise).
  TypeDomaine DomaineModificationCoursAutorisee;
};

// The most course weeks of a family.
inline constexpr int32_t kNbSemainesMaxCours = 999;

// The answers of VerifierModificationDomainesCours, in their order of
// evaluation.
enum TypeVerdictModificationDomaines : uint8_t {
  VMD_Possible = 0,
  VMD_Impossible = 1,          // missing course or parent, forbidden weeks, count out of bounds
  VMD_AccesInterdit = 2,       // the course is protected against the user
  VMD_CoursImpose = 3,         // imposed while locking is active
  VMD_SansRessource = 4,       // neither resource nor reservation request left on the weeks
  VMD_PlusAucuneSemaine = 5,   // every placed or potential week would go
  VMD_PotentielInsuffisant = 6,  // the potential weeks would not hold the course weeks
  VMD_TropDeSemaines = 7,      // a fixed course with more course weeks than placed weeks
  VMD_CoursOral = 8,           // the course of an oral would get more than one week
};

// The flags of ClasserCoursPourAnnulation, or-ed.
enum TypeFlagAnnulationCours : uint8_t {
  FAC_DroitsInsuffisants = 0x01,
  FAC_CoursProtege = 0x02,
  FAC_CoursVerrouille = 0x04,
  FAC_HorsSemaines = 0x08,
  FAC_ModificationImpossible = 0x10,
};

// On the current course of the course table (a parent): AGenre 1 starts from
// its DomaineCours, 2 from its DomainePotentiel, and intersects with the same
// weeks of each child in turn, stopping once empty. Other values, or no
// current course, leave ADomaine untouched.
void DomaineCommunDesCoursFils(TBaseXiKC* ABaseXi, int32_t AGenre, TypeDomaine& ADomaine);

// The week facts of the course; AInfos untouched when it does not exist.
void InfosDomainesCours(TBaseXiKC* ABaseXi, TypeInfosDomainesCours& AInfos, uint32_t ANumeroCours);

// Whether the week change AParam can be made to the course (a
// TypeVerdictModificationDomaines). The week sets of AParam are trimmed to
// what would really change; with AGarderParametres false AParam is given
// back as it came, also when a table raises.
uint8_t VerifierModificationDomainesCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours,
                                          TypeParamModifExistenceCours& AParam, bool AGarderParametres);

// The change that takes the weeks ADomaine away from a course: nothing else
// asked, placed at the grid's number of places, placement forced.
TypeParamModifExistenceCours ParametresAnnulationSurDomaine(TBaseXiKC* ABaseXi, const TypeDomaine& ADomaine,
                                                            bool ALeVerrouillageEstActif);

// Sorts the courses whose weeks ADomaine are cancelled: wholly covered ones
// to delete, the others to shorten (checked first); AFlags tells why courses
// were left out (TypeFlagAnnulationCours): a missing right is flagged only
// when some course needed it. Both sets emptied first.
void ClasserCoursPourAnnulation(TBaseXiKC* ABaseXi, std::span<const uint32_t> ATableauCours,
                                const TypeDomaine& ADomaine, uint8_t& AFlags, TypeEnsembleCardinal& ACoursAModifier,
                                TypeEnsembleCardinal& ACoursASupprimer, bool ALeVerrouillageEstActif);

// Deletes ACoursASupprimer over ADomaine and takes ADomaine away from
// ACoursAModifier through the course service, each with a history under the
// cancellation reason. ANbEchecs: the deletions that failed plus the courses
// to modify the service did not hand back.
void AnnulerCoursClasses(TBaseXiKC* ABaseXi, const TypeEnsembleCardinal& ACoursAModifier,
                         const TypeEnsembleCardinal& ACoursASupprimer, int32_t& ANbEchecs,
                         uint32_t ANumeroMotifAnnulation, bool ALeVerrouillageEstActif, const TypeDomaine& ADomaine);

}  // namespace kc
