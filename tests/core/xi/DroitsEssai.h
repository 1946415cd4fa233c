#pragma once
// Sets of rights built from their elements, and the positions of decoded
// rights that are true, for the tests of the rights.

#include <initializer_list>
#include <set>

#include "core/xi/DroitsUtilisateurs.h"

namespace essai_droits {

inline kc::TypeEnsembleDroits Ensemble(std::initializer_list<int> elements) {
  kc::TypeEnsembleDroits s;
  for (int e : elements) s.Inclure(static_cast<uint8_t>(e));
  return s;
}

inline std::set<int> Positions(const kc::TypeDroitsUtilisateur& d) {
  std::set<int> r;
  for (size_t i = 0; i < kc::kNombreDroitsUtilisateur; ++i)
    if (d[i]) r.insert(static_cast<int>(i));
  return r;
}

}  // namespace essai_droits
