#pragma once
// The registration routines of the product's table descriptors, by tag. The
// product base calls them in its own fixed order; a tag missing here has no
// descriptor yet (its Xi table then lives in memory only).

#include <string_view>
#include <vector>

#include "netbase/NetXi.h"

namespace kc {

struct TEntreeTableKC {
  const char* Tag;
  TNetXi* (*Instancier)(TNetBaseTrans& base);
};

// The descriptors built so far.
const std::vector<TEntreeTableKC>& DescripteursTablesKC();
// The routine of that tag; null when none.
TNetXi* (*InstanciateurTableKC(std::string_view tag))(TNetBaseTrans&);

}  // namespace kc
