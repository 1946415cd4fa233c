#pragma once
// What the extension registry saw during a mode's run (through its observer),
// and the checks of the modes' tests on it: the order of registrations and of
// removals, and an empty registry at the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/object/DictionnaireExtensions.h"

namespace essai_modes_enregistrements {

struct TEnregistrement {
  bool ajout;
  kc::TGUID guid;
};

// The GUIDs of `guids` in the order the spy saw them (others left out).
inline std::vector<kc::TGUID> Filtrer(const std::vector<TEnregistrement>& vus, bool ajout,
                                      const std::vector<kc::TGUID>& guids) {
  std::vector<kc::TGUID> r;
  for (const TEnregistrement& e : vus)
    if (e.ajout == ajout && std::find(guids.begin(), guids.end(), e.guid) != guids.end()) r.push_back(e.guid);
  return r;
}

// The first removal of each GUID of `retraits` (a later one of an absent
// entry does nothing) comes in that order, and every registration of the
// run is gone.
inline void VerifierRetraits(const std::vector<TEnregistrement>& vus, const std::vector<kc::TGUID>& retraits) {
  std::vector<kc::TGUID> premiers;
  for (const kc::TGUID& g : Filtrer(vus, false, retraits))
    if (std::find(premiers.begin(), premiers.end(), g) == premiers.end()) premiers.push_back(g);
  EXPECT_EQ(premiers, retraits);
  for (const TEnregistrement& e : vus) {
    kc::Intf<kc::IInterface> reste;
    EXPECT_FALSE(kc::TSingletonDictionnaireExtensions::TryGetNonType(e.guid, reste)) << e.guid.ToString();
  }
}

}  // namespace essai_modes_enregistrements
