#pragma once
// A watcher of the application-wide extension registry: told of every
// registration (true, once the pair is in) and of every removal asked (false,
// also for a GUID that is absent). Tests follow with it the order in which
// components come and go; the program sets none.

#include <functional>

#include "core/object/Interface.h"

namespace kc {

using TObservateurExtensions = std::function<void(bool ajout, const TGUID& guid)>;
// Replaces the watcher (an empty function removes it).
void DefinirObservateurExtensions(TObservateurExtensions observateur);

}  // namespace kc
