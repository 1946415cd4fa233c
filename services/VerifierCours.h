#pragma once
// The consistency check of one course, run by the course services after an
// operation changed courses: the course against itself, its parent or
// children, and its course-resource relations. It never corrects a value:
// each rule that finds a stored value other than the one it should be
// records a cause in the CauseReparation of the course concerned.

#include <cstdint>

#include "model/CauseReparation.h"

namespace kc {

class TBaseXiKC;

// Checks course ANumeroCours: its CauseReparation is emptied, then each
// failing rule adds its cause there (on a child or the parent when the rule
// bears on them; a failing write of a cause is ignored). True when the
// course does not exist, is local to this process (epLocale), or no cause
// was recorded. The cursors of the courses, the course-resource relations
// and the resources are back on their records on every exit. The causes
// found are handed back in ACauses when given. Exceptions of the tables
// other than those writes reach the caller.
bool VerifierCours(TBaseXiKC* ABase, uint32_t ANumeroCours, TypeCausesReparation* ACauses = nullptr);

}  // namespace kc
