#pragma once
// Parent and child courses of the published base: the walks from a child to
// its parent and over the children and siblings of a course, the weeks
// derived from them, the comparison of two courses for compaction, the
// update of the children's potential weeks, and the rules on splitting and
// mobility of a course.
//
// Every function works on the tables of the root and on the current-record
// cursors of the course table and of the parent-relation table; "the current
// course" is the course table's current record (none when no record is
// current: the walks then call nothing and the counts answer 0). The walks
// put the cursors back through guards on every exit, an exception of a
// callback included. Nothing here catches: an exception of the tables (such
// as EExceptionArticleInexistant for an unknown course number) reaches the
// caller.

#include <cstdint>
#include <functional>

#include "core/base/EnumSet.h"
#include "model/Cours.h"
#include "model/Domaine.h"
#include "model/services/Cours_idl.h"

namespace kc {

class TBaseXiKC;

// Called with a course (or a relation) current; true stops the walk.
using TypeRappelParenteCours = std::function<bool(TBaseXiKC* ABaseXi)>;

// --- walks

// A parent course answers true and stays current. A child course whose
// parent relation exists: the relation and then the parent become current,
// and the answer is whether the parent could be made current. A child
// without relation leaves the relation cursor where it was and answers
// false; a simple course (or no current course) answers false.
bool AccederAuCoursPere(TBaseXiKC* ABaseXi);
// The first child of the current course in (parent, child) order becomes
// current; false, nothing moved, when it has no child. The relation cursor
// is left where it was.
bool AccederAuPremierCoursFils(TBaseXiKC* ABaseXi);
// The current course's number when it is not a child; a child's parent, 0
// when its relation is missing (or no course is current).
uint32_t NumeroDuCoursPere(TBaseXiKC* ABaseXi);
// With AAvecPere, the callback first on the current course itself. Then
// the current course's children (taken before the first call, in stored
// order): each that still exists and still has its (parent, child)
// relation, with that relation and then the child made current. Stops at
// the first true. The relation cursor and the current course come back.
// Answers the last answer (false when nothing was called).
bool PourChaqueCoursFils(TBaseXiKC* ABaseXi, const TypeRappelParenteCours& ARappel, bool AAvecPere);
// For a child course only (false at once otherwise): the relations of its
// parent in (parent, child) order, taken before the first call, each that
// still exists made current with its child (the starting course itself only
// with AAvecLuiMeme). A callback may delete the current relation. Stops at
// the first true; the cursors come back. Answers the last answer.
bool PourChaqueCoursFrere(TBaseXiKC* ABaseXi, const TypeRappelParenteCours& ARappel, bool AAvecLuiMeme);
// The relations where the current course is the parent and the one where it
// is the child, as an ascending set taken before the first call; each that
// still exists made the current relation in turn. Stops at the first true;
// both cursors come back. Answers the last answer.
bool PourChaqueRelationParente(TBaseXiKC* ABaseXi, const TypeRappelParenteCours& ARappel);

// --- counts and weeks of the family of the current course (cursors untouched)

// TRequetesCours::NombreCoursFils of the current course.
int32_t NombreCoursFils(TBaseXiKC* ABaseXi);
// The existing children whose state is placed (Impose, TjsPose, Pose).
int32_t NombreCoursFilsPlaces(TBaseXiKC* ABaseXi);
// The existing children whose state is EnEchec, APoser or NonPlacable.
int32_t NombreCoursFilsNonPlaces(TBaseXiKC* ABaseXi);
// The union of the DomaineCours of the placed children; empty when none.
TypeDomaine DomainePlaceDesCoursFils(TBaseXiKC* ABaseXi);
// The same with that course made current for the time of the call
// (EExceptionArticleInexistant for an unknown number).
TypeDomaine DomainePlaceDesCoursFils(TBaseXiKC* ABaseXi, uint32_t ANumeroCours);
// The union of the DomaineCours of the placed siblings of the current child
// (itself left out); empty for a course that is not a child.
TypeDomaine DomainePlaceDesCoursFreres(TBaseXiKC* ABaseXi);
TypeDomaine DomainePlaceDesCoursFreres(TBaseXiKC* ABaseXi, uint32_t ANumeroCours);
// The DomaineCours of the parent (of the current course itself when it is
// a parent); empty for a simple course or a child without parent.
TypeDomaine DomaineCoursDuPere(TBaseXiKC* ABaseXi);
// The NombreSemaines of that parent; 0 when none.
int32_t NombreSemainesDuPere(TBaseXiKC* ABaseXi);
// The sum of the NombreSemaines of the siblings of the current child
// (itself left out); 0 for a course that is not a child.
int32_t NombreSemainesDesCoursFreres(TBaseXiKC* ABaseXi);

// --- placement properties of a course (by number; unknown numbers raise)

using TypeEnsembleMobilitesCours = EnumSet<TypeMobiliteCours, 0, 2>;

// Fractionnement is not NonFractionnable.
bool CoursAPlaceVariable(TBaseXiKC* ABaseXi, uint32_t ANumeroCours);
// (1 when CoursMobile) + (1 when Superposable) as a TypeMobiliteCours.
TypeMobiliteCours MobiliteSeancesCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours);
// Whether the course may take the splitting and mobility asked: false when
// nothing changes; for Cumulable, AFractionnable; a split course becomes
// unsplit only when simple; a course that is not Superposable, true; a
// Superposable one, when its superposition is possible (below).
bool ProprietesPlacementModifiables(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, bool AFractionnable,
                                    TypeMobiliteCours AMobilite);
// The mobilities the course may take, its own left out: {Determine, Mobile}
// when not split, all three when split without superposition, all three
// when Superposable and its superposition is possible (else none). For a
// mobile course, Determine is left out when its DomainePotentiel does not
// count exactly NombreSemaines weeks, or when it is an unplaced parent that
// is Superposable or has more than one unplaced child.
TypeEnsembleMobilitesCours MobilitesPossibles(TBaseXiKC* ABaseXi, uint32_t ANumeroCours);
// A Superposable course's superposition is possible: its DomainePotentiel
// counts at least NombreSemaines weeks and, for a parent, no placed child's
// DomaineCours meets the DomaineCours of the children before it (stored
// order).
bool SuperpositionPossible(TBaseXiKC* ABaseXi, uint32_t ANumeroCours);

// --- compaction

// The bits of the mask of CompactabiliteCours, one test each.
enum TypeBitCompactabilite : uint16_t {
  BC_Duree = 0x0001,                      // NonCompactable, NonEvaluable
  BC_Matiere = 0x0002,                    // NonCompactable, NonEvaluable
  BC_Typologie = 0x0004,                  // NonCompactable
  BC_PonderationAvantApport = 0x0008,     // NonCompactable
  BC_PonderationApresApport = 0x0010,     // NonCompactable
  BC_PonderationT2 = 0x0020,              // NonCompactable
  BC_Protection = 0x0040,                 // NonCompactable
  BC_Proprietaire = 0x0080,               // NonCompactable
  BC_Memo = 0x0100,                       // NonCompactable (case ignored)
  BC_Etat = 0x0200,                       // NonIdentique
  BC_CoursMobile = 0x0400,                // NonCompactable
  BC_Fractionnement = 0x0800,             // NonCompactable
  BC_Place = 0x1000,                      // NonIdentique, course 2 placed
  BC_DomaineCours = 0x2000,               // NonIdentique, course 2 placed
  BC_RelationsMobiles = 0x4000,           // NonCompactable, NonEvaluable
  BC_Site = 0x8000,                       // NonCompactable
};
// Whether children may be compacted: every bit but Etat, Place and
// DomaineCours.
inline constexpr uint16_t kMasqueCompactageFils = 0xCDFF;
// The evaluation of a course's Compactabilite: every bit.
inline constexpr uint16_t kMasqueCompactabiliteComplete = 0xFFFF;

// What differs between course 2 and course 1 for the tests of the mask
// (empty when nothing does). The tests run in the order of the table of the
// .cpp, each only while the result is still empty; the Place and DomaineCours
// tests only for a placed course 2; the relations test, last, for a mobile
// course 2 unless NonEvaluable is already found. The course cursor comes
// back; unknown numbers raise.
TypeEnsembleCompactabilite CompactabiliteCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours1, uint32_t ANumeroCours2,
                                               uint16_t AMasque);

// --- potential weeks of the children

// For a mobile course (nothing otherwise): over the family (its parent for
// a child), each child's DomainePotentiel becomes the parent's
// DomainePotentiel minus the weeks of the placed children, plus the child's
// own DomaineCours; a child whose value changes is written. The course
// cursor comes back.
void MettreAJourDomainePotentielDesCoursFils(TBaseXiKC* ABaseXi, uint32_t ANumeroCours);

}  // namespace kc
