#pragma once
// Runs the main loop and the idle application services (which deliver the
// communication service's events) until a condition holds or a delay passes.

#include <chrono>
#include <functional>
#include <thread>

#include "app/ServicesApplication.h"
#include "platform/BouclePrincipale.h"

namespace kc::essai {

inline bool TournerOisif(const std::function<bool()>& fini,
                         std::chrono::milliseconds delai = std::chrono::milliseconds(10000)) {
  auto& boucle = platform::TBouclePrincipale::Instance();
  auto fin = std::chrono::steady_clock::now() + delai;
  while (!fini() && std::chrono::steady_clock::now() < fin) {
    if (!boucle.TraiterUnMessage()) {
      TServicesApplication::Invoquer(dsiIdle);
      if (!fini()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return fini();
}

}  // namespace kc::essai
