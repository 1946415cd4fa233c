#include "clientserver/transport/Minuterie.h"

#include "platform/BouclePrincipale.h"

namespace kc {

void TMinuterie::SetActif(bool actif) {
  auto& boucle = platform::TBouclePrincipale::Instance();
  if (FId) {
    boucle.SupprimerMinuterie(FId);
    FId = 0;
  }
  // The action is copied before it runs: it may destroy this timer.
  if (actif)
    FId = boucle.AjouterMinuterie(
        FIntervalle,
        [this] {
          auto action = FAction;
          if (action) action();
        },
        true);
}

void TMinuterie::SetIntervalle(std::chrono::milliseconds intervalle) {
  FIntervalle = intervalle;
  if (FId) SetActif(true);
}

}  // namespace kc
