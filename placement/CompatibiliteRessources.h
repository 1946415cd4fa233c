#pragma once
// Timetable tests between two resources, shared by the links between parts
// and by the student and group services, and the resources attached to a
// resource. They read the root given first, change no record and move no
// cursor.
//
// A course is placed when its state is a placed one and its Place lies on
// the week grid (below the grid's number of places). Parent courses are left
// out: their children carry the same relations.

#include <cstdint>
#include <vector>

#include "core/base/DateTime.h"

namespace kc {

class TBaseXiKC;

// True when no placed course of R1 meets a placed course of R2 (a course
// they both attend does not count): same weeks, within the two dates (0:
// the first, the last date of the year), on one of the course's places.
// False when R1 does not exist. With AAvecParents, and when R1 and R2 do not
// stand for the same resource, the courses of R1's class (R1 a TD or an
// option) are tested against R2 and those of R2's class against R1 as well.
bool RessourcesCompatibles(TBaseXiKC* ABaseXi, uint32_t ARessource1, uint32_t ARessource2, TDateTime ADebut,
                           TDateTime AFin, bool AAvecParents);

// True when R has no unavailability (of R's class for a TD or an option)
// over the places and weeks of a placed course of X; false when X does not
// exist.
bool RessourceDisponiblePourCoursDe(TBaseXiKC* ABaseXi, uint32_t ARessource, uint32_t AAutre);

// The resource first, then the resources attached to it over the whole
// year, ascending: for a class its TD and options, for a TD or an option the
// class of its partition; nothing more for the other kinds. Empty for a
// number without resource.
std::vector<uint32_t> ListeRessourcesRattachees(TBaseXiKC* ABaseXi, uint32_t ARessource);

}  // namespace kc
