#pragma once
// New GUIDs from the system, as a value or as text with braces.

#include <string>

#include "core/base/Guid.h"

namespace kc {

struct TNvFactoryGUID {
  static TGUID CreateTGUID() { return NouveauGUID(); }
  // "{9F05F894-1D75-4419-9290-49726A62FAA8}".
  static std::string CreateGUID() { return NouveauGUID().ToString(); }
};

}  // namespace kc
