#pragma once
// A timer of the channels on the main loop, as the class library's timer
// component: an interval, an action, enabled or not. Enabling it (again)
// starts the countdown anew, so that "disable, enable" after each send makes
// it fire one interval after the last send. The action runs on the main
// thread; it may disable or destroy its own timer.

#include <chrono>
#include <cstdint>
#include <functional>

namespace kc {

class TMinuterie {
 public:
  TMinuterie(std::chrono::milliseconds intervalle, std::function<void()> action)
      : FIntervalle(intervalle), FAction(std::move(action)) {}
  ~TMinuterie() { SetActif(false); }
  TMinuterie(const TMinuterie&) = delete;
  TMinuterie& operator=(const TMinuterie&) = delete;

  void SetActif(bool actif);
  bool Actif() const { return FId != 0; }
  // A change restarts an enabled timer.
  void SetIntervalle(std::chrono::milliseconds intervalle);
  std::chrono::milliseconds Intervalle() const { return FIntervalle; }

 private:
  std::chrono::milliseconds FIntervalle;
  std::function<void()> FAction;
  uint64_t FId = 0;
};

}  // namespace kc
