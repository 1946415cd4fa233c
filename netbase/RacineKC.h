#pragma once
// The product's data-model root of a base, as the descriptors and the
// parameter blocks hold it; null for a base of another kind.

#include "model/BaseXiKC.h"

namespace kc {

inline TBaseXiKC* RacineKC(TBaseXi* base) { return dynamic_cast<TBaseXiKC*>(base); }

}  // namespace kc
