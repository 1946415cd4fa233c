#pragma once
// Waiting on the main thread for work that ends on another thread, the user
// interface kept alive meanwhile.
//  - IAttenteRetourAsynchrone: the waiting code disables the windows
//    (DesactiverFenetres), loops on Patienter until its own completion flag
//    is set; the other thread calls Reveiller when it is done; the user's
//    interruption is Interrompre (any thread).
//  - TAttenteRetourAsynchrone: the waiter over the main loop. A wait step
//    handles one message or waits for the next; it raises EAbort "Le
//    traitement a été interrompu." once interrupted, and EAbort "Fermeture
//    de l'application en cours" once the loop has ended.
//  - The windows are disabled through a hook that the windows library
//    installs; without windows DesactiverFenetres does nothing.

#include <atomic>
#include <functional>
#include <memory>

#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

struct IAttenteRetourAsynchrone : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{6D833844-7B19-415A-8A8E-41181CDF1B18}");
  // Main thread. True disables every window of the program and keeps their
  // list; false enables exactly those again and forgets the list (nothing
  // without an earlier true).
  virtual void DesactiverFenetres(bool desactiver) = 0;
  // Main thread: one wait step (see above); traitee tells whether a message
  // was handled (false: the step waited for the next one).
  virtual void Patienter(bool& traitee) = 0;
  // Any thread: wakes the main thread out of its wait step.
  virtual void Reveiller() = 0;
  // Any thread: the next wait step raises; wakes the main thread.
  virtual void Interrompre() = 0;
};

// What the windows library gives to disable the windows: the call disables
// every enabled top-level window and answers an object that enables them
// again when it is destroyed.
using TDesactivationFenetres = std::function<std::shared_ptr<void>()>;
// Installs (or, with an empty function, removes) that hook; main thread.
void InstallerDesactivationFenetres(TDesactivationFenetres desactivation);
// The windows disabled through the hook; null without a hook.
std::shared_ptr<void> DesactiverFenetresTache();

class TAttenteRetourAsynchrone : public TImplemente<TObjetInterfacable, IAttenteRetourAsynchrone> {
 public:
  TAttenteRetourAsynchrone() : TImplemente(true) {}
  void DesactiverFenetres(bool desactiver) override;
  void Patienter(bool& traitee) override;
  void Reveiller() override;
  void Interrompre() override;
  bool Interrompu() const { return FInterrompu; }

 private:
  std::atomic<bool> FInterrompu{false};
  std::shared_ptr<void> FFenetresDesactivees;
  bool FDesactivees = false;
};

Intf<IAttenteRetourAsynchrone> InstancierAttenteRetourAsynchrone();

}  // namespace kc
