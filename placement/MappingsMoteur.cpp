/*
 * Orders integer lists by length before content, so {9} comes before {1, 2} and {1, 2} before {1,
 * 3}.
 */
#include "placement/MappingsMoteur.h"

namespace kc {

int TComparaisonListeInteger_::operator()(const TypeListeInteger& a, const TypeListeInteger& b) const {
  if (a.Count() != b.Count()) return a.Count() < b.Count() ? -1 : 1;
  for (int32_t i = 0; i < a.Count(); ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

}  // namespace kc
