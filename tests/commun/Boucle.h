#pragma once
// Runs the main loop for a test until a condition holds or a deadline passes:
// every wait of a network test has one.

#include <chrono>
#include <functional>

#include "platform/BouclePrincipale.h"

namespace kc::essai {

// Handles the loop's messages until fini() or the delay is over; answers fini().
inline bool TournerJusqua(const std::function<bool()>& fini,
                          std::chrono::milliseconds delai = std::chrono::milliseconds(5000)) {
  auto& boucle = platform::TBouclePrincipale::Instance();
  const auto fin = std::chrono::steady_clock::now() + delai;
  // Wakes the loop now and then, so that the deadline is seen.
  const uint64_t reveil = boucle.AjouterMinuterie(std::chrono::milliseconds(10), [] {}, true);
  while (!fini() && std::chrono::steady_clock::now() < fin)
    if (!boucle.TraiterUnMessage()) boucle.AttendreMessage();
  boucle.SupprimerMinuterie(reveil);
  return fini();
}

// Handles the loop's messages for a while.
inline void TournerPendant(std::chrono::milliseconds duree) {
  TournerJusqua([] { return false; }, duree);
}

// Advances the loop's clock by `duree` and handles every message then due
// (posted work and timers), without waiting.
inline void AvancerHorloge(std::chrono::milliseconds duree) {
  auto& boucle = platform::TBouclePrincipale::Instance();
  boucle.AvancerHorloge(duree);
  while (boucle.TraiterUnMessage()) {
  }
}

}  // namespace kc::essai
