#pragma once
// TActionDifferee: an action run once a delay has passed without it being
// asked for again (each ArmerLancement starts the countdown anew; the action
// runs once, on the main loop, DelaiAvantLancement ms after the last arming).
// TCommandeSignalerDechargementBase: the command by which this program tells
// the data server that it unloads its base (no field, no reply).

#include <chrono>
#include <cstdint>

#include "clientserver/orders/OrdresReseau.h"
#include "clientserver/transport/Minuterie.h"

namespace kc {

class TActionDifferee {
 public:
  explicit TActionDifferee(uint32_t delai);
  virtual ~TActionDifferee() = default;
  TActionDifferee(const TActionDifferee&) = delete;
  TActionDifferee& operator=(const TActionDifferee&) = delete;

  // Disables then enables the timer: the countdown starts from the full delay.
  void ArmerLancement();
  bool Arme() const { return FTimer.Actif(); }
  uint32_t DelaiAvantLancement() const { return static_cast<uint32_t>(FTimer.Intervalle().count()); }
  // A change restarts an armed countdown with the new delay.
  void SetDelaiAvantLancement(uint32_t delai) { FTimer.SetIntervalle(std::chrono::milliseconds(delai)); }

 protected:
  // The action.
  virtual void Lancer() = 0;

 private:
  void Tic();
  TMinuterie FTimer;
};

class TCommandeSignalerDechargementBase : public TCommandeReseau {
  KC_CLASSE(TCommandeSignalerDechargementBase, TCommandeReseau)

 public:
  using TCommandeReseau::TCommandeReseau;
  // Receiving side: tells the registered server object, if any (none in
  // this program).
  void Executer(Intf<IResultat>& resultat) override { resultat = nullptr; }
};

// Sends the command asynchronously through the interlocutor of kind 1; the
// result (a closed connection, say) is not looked at.
void SignalerDechargementBase();

// Registers the command's class (can run again).
void InitialiserUnitesActionDifferee();

}  // namespace kc
