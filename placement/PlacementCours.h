#pragma once
// Placing courses: the one way a course gets a state, a place and weeks in
// the course table. A simple or child course is placed directly, a parent
// through its children. On the way the placement refuses what the user may
// not change, has the course split by the course service when only some of
// its weeks move, takes the courses in the way off when asked, keeps a
// parent's state the dominant state of its children, and has the changed
// courses compacted by the course service once the outermost batch closes.
//
// Every refusal answers NumCoursPose = the course and writes nothing. The
// course service's Fractionner and CompacterTableau run on the same base in
// the caller's transaction; their failures (the service missing included)
// are swallowed: the course stays unsplit or uncompacted. Main thread only.

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string_view>

#include "core/base/EnumSet.h"
#include "core/text/Format.h"
#include "model/Cours.h"
#include "model/Domaine.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

class TBaseXiKC;

enum class TypeOptionPose : uint8_t { cExtraireCours };
// Passed on to the placements made on the way, never read here.
using TypeOptionsPose = EnumSet<TypeOptionPose, 0, 7>;

struct TypeResultatPose {
  // When the course was split: the fraction that took the new placement and
  // the one that kept the rest.
  uint32_t NumCoursDansFraction = 0;
  uint32_t NumCoursHorsFraction = 0;
  // The course handled (its parent after a split).
  uint32_t NumCours = 0;
  // The course that carries the placement in the end; the course itself
  // when nothing changed.
  uint32_t NumCoursPose = 0;

  void Init() { *this = TypeResultatPose(); }
  friend bool operator==(const TypeResultatPose&, const TypeResultatPose&) = default;
};

// The element of a course's Familles set when its place or weeks changed.
inline constexpr TypeBitsInterval kFamilleCoursModifie = 5;

// One placement request. While it lives one batch level is open; its
// destruction closes it and, when no batch is open any more, has the
// parents of the courses it took off compacted.
class TPlacementCours {
 public:
  TPlacementCours(bool AAutoriserModifCoursVerrouilles, TBaseXiKC* ABaseXiKC, TypeDomaine ADomaineTraitement);
  ~TPlacementCours();
  TPlacementCours(const TPlacementCours&) = delete;
  TPlacementCours& operator=(const TPlacementCours&) = delete;

  // A simple or child course. The course table's current record is left on
  // the course that carries the placement.
  TypeResultatPose PoserCoursSimpleOuFils(uint32_t ANumeroCours, TypeEtatCours AEtatChoisi, int32_t ANP,
                                          TypeDomaine ADomaineChoisi, TypeOptionsPose AOptions,
                                          bool ADeposerGenants, bool APourPlacementManuel,
                                          TypeDomaine ADomaineSelfGenantFixe);
  // A parent course, through its children: those placed over the treated
  // weeks are taken off, then the unplaced ones are placed, the mobile ones
  // sharing ADomaineChoisi in order. Nothing happens when no child's
  // potential weeks meet ADomaineChoisi.
  TypeResultatPose PoserCoursPere(uint32_t ANumeroCours, TypeEtatCours AEtatChoisi, int32_t ANP,
                                  TypeDomaine ADomaineChoisi, TypeOptionsPose AOptions, bool ADeposerGenants,
                                  bool APourPlacementManuel);
  // Takes the courses in the way off their weeks, or answers false and
  // moves nothing when one is the course itself without fixed self weeks,
  // or is locked (Impose, TjsPose). The course itself taken off becomes
  // the fraction that stayed placed, when it was split.
  bool DeposerGenants(uint32_t& ANumeroCours, const TypeNumerosEtDomaines& AGenants, bool APourPlacementManuel,
                      TypeDomaine ADomaineSelfGenantFixe);
  // A parent's state becomes the dominant state of its children; written
  // only when it changes. Nothing for another course.
  void RecalculerEtatPere(uint32_t ANumeroPere);

  // Whether a course record was written or split.
  bool AModifie() const { return FModifie; }
  const std::set<uint32_t>& CoursDeposes() const { return FCoursDeposes; }

 private:
  TypeResultatPose Refus(uint32_t ANumeroCours) const;

  bool FAutoriserModificationCoursVerrouilles;
  TBaseXiKC* FBaseXiKC;
  TypeDomaine FDomaineTraitement;
  std::set<uint32_t> FCoursDeposes;
  bool FModifie = false;
};

// The course service's entry point: places the course (a parent through
// its children) with its own TPlacementCours, then, when no batch is open,
// has the course carrying the placement compacted and answers the course
// the compaction kept. Locked courses may be changed only for a manual
// placement that does not respect locks. A missing course answers
// NumCoursPose = ANumeroCours. The fraction numbers are 0 unless both name
// existing courses.
void PoserCoursEtEnregistrer(TBaseXiKC* ABaseXiKC, uint32_t ANumeroCours, TypeEtatCours AEtatChoisi, int32_t ANP,
                             TypeDomaine ADomaineChoisi, TypeOptionsPose AOptions, bool ARespecterVerrouillages,
                             TypeDomaine ADomaineTraitement, bool ADeposerGenants, bool APourPlacementManuel,
                             TypeDomaine ADomaineSelfGenantFixe, TypeResultatPose& AResultat);
// The same without fixed self weeks.
void PoserCoursEtEnregistrerSansSelf(TBaseXiKC* ABaseXiKC, uint32_t ANumeroCours, TypeEtatCours AEtatChoisi,
                                     int32_t ANP, TypeDomaine ADomaineChoisi, TypeOptionsPose AOptions,
                                     bool ARespecterVerrouillages, TypeDomaine ADomaineTraitement,
                                     bool ADeposerGenants, bool APourPlacementManuel, TypeResultatPose& AResultat);

// The name of the placements' trace.
inline constexpr std::string_view kNomTracePlacement = "Placement";
// With the library option placement.TracerPlacement on, the formatted line
// goes to the trace "Placement" (opened in the data folder's "Debug" when
// none is registered yet); nothing otherwise. Never raises.
void TracerPlacement(std::string_view AFormat, std::initializer_list<TVarRec> AArgs);

}  // namespace kc
