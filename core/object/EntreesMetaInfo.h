#pragma once
// The whole content of the meta-information registry (core/object/MetaInfo.h),
// for the checks that list what a program registers.

#include <vector>

#include "core/object/MetaInfo.h"

namespace kc {

// Every entry, each once (an entry registered under several names too), in
// no particular order.
std::vector<Intf<IMetaInfo>> EntreesMetaInfo();

}  // namespace kc
