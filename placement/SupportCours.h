#pragma once
// Operations on courses that the course, resource and room services call
// around placement: the room a placed course has for a longer duration, the
// check of a new duration, the parents of child courses, and the resource
// that gives a course its custom colour (the courses of a subject a resource
// attends are counted in Matieres.h). They read the tables of the root given
// first and put back every cursor they move.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/Domaine.h"
#include "model/Jours.h"

namespace kc {

class TBaseXiKC;

// The places a course may take before (counted from its start, its own
// duration included) and after its place within its day.
struct TypePlacesLibres {
  int32_t AvantMax = 0;
  int32_t ApresMax = 0;
};

// The room around the course (or, for a parent, around each of its placed
// children) on the weeks ASemaines: both counts start at the places of a
// day; an unplaced course limits nothing, a placed one whose weeks miss
// ASemaines limits both to its duration; otherwise each count is its duration
// plus the free places next to it, up to the first place of its day before
// and up to the last start of that duration in its day after. A place is
// free when nothing forbids it on the course's weeks, or, with
// AOccupationsSeulement, when no course occupies it (occupied, locked,
// protected, saturated room group).
TypePlacesLibres PlacesLibresAutour(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeDomaine& ASemaines,
                                    bool AOccupationsSeulement);

// The verdicts on a new duration of a course, the first that applies; the
// course service refuses the change from VND_PasDePlace on.
enum TypeVerdictNouvelleDuree : int32_t {
  VND_Possible = 0,
  VND_SemainesHorsDomaine = 1,  // a child, or weeks of the course beyond ASemaines
  VND_PasDePlace = 2,           // no room for it on the side it grows
  VND_CoursProtege = 4,         // the course is protected against the user
  VND_DureeInvalide = 14,       // 0, or more than the places of a day
  VND_CoursInexistant = 15,
  VND_DroitInsuffisant = 16,    // the user may not modify courses
};
// The verdict on giving the course ADuree places, grown towards the start of
// its day (AVersLeDebut) or towards its end. Raises nothing.
TypeVerdictNouvelleDuree VerifierNouvelleDuree(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, int32_t ADuree,
                                               const TypeDomaine& ASemaines, bool AOccupationsSeulement,
                                               bool AVersLeDebut);

// Each course, its parent in place of a child course; with ASansDoublons,
// sorted without duplicates.
std::vector<uint32_t> CoursOuPeres(TBaseXiKC* ABaseXi, std::span<const uint32_t> ACours, bool ASansDoublons);

// The computed head count of the course on the last week of its weeks
// (DomaineCours when placed, else DomainePotentiel) within ADomaine: the
// groupings of the course that week, then its classes, TD and options not
// held by one of those groupings, each bringing its entered head count
// (added) or its students (counted once); resources of AExclues and the
// members of an excluded grouping are left out. 0 without weeks, without
// the base's head-count cache, or for a missing course.
uint32_t EffectifCalculeCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeDomaine& ADomaine,
                              std::span<const uint32_t> AExclues);
// The course's entered EffectifCours, else its computed head count; 0 for a
// missing course.
uint32_t EffectifDuCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeDomaine& ADomaine);
// EffectifDuCours in decimal, "-" for 0.
std::string EffectifCoursEnTexte(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeDomaine& ADomaine);

// The resource whose colour the course takes when displayed for
// ARessourceEx: ARessourceEx itself, but for a class, a part or a partition
// the course does not hold among its classes, TD and options over ADomaine,
// the first of those (by resource and order) when it has some.
TypeRessourceEx GetRessourcePourCouleurPersonnalisee(TBaseXiKC* ABaseXi, const TypeRessourceEx& ARessourceEx,
                                                     uint32_t ANumeroCours, const TypeDomaine& ADomaine);
// The same for a cancelled course, from its resources over ADomaine.
TypeRessourceEx GetRessourcePourCouleurAnnulation(TBaseXiKC* ABaseXi, const TypeRessourceEx& ARessourceEx,
                                                  uint32_t ANumeroAnnulation, const TypeDomaine& ADomaine);

}  // namespace kc
