#pragma once
// The main loop of the program, in place of the window-message loop: one
// Boost.Asio io_context run by the main thread.
//  - Work posted from any thread runs on the main thread, in posting order.
//  - Timers run on the main thread when due (after the posted work waiting).
//  - FileVide tells whether a message is waiting (posted work or a due timer),
//    so that the frame polls its services exactly when the queue is empty.
//  - A quit request (DemanderFin, or SIGTERM/SIGINT once ArreterSurSignaux is
//    on) is a message: when it is handled the quit hook runs, then the loop is
//    marked ended.
// Everything but Poster and DemanderFin is for the main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace boost::asio {
class io_context;
}

namespace kc::platform {

class TBouclePrincipale {
 public:
  // The loop of the process, created on first use.
  static TBouclePrincipale& Instance();

  TBouclePrincipale();
  ~TBouclePrincipale();
  TBouclePrincipale(const TBouclePrincipale&) = delete;
  TBouclePrincipale& operator=(const TBouclePrincipale&) = delete;

  // Any thread: runs travail on the main thread after what was posted before.
  void Poster(std::function<void()> travail);
  // Any thread: posts the quit request.
  void DemanderFin();

  // No posted work waiting and no timer due.
  bool FileVide() const;
  // Handles one waiting message; false when there was none.
  bool TraiterUnMessage();
  // Blocks until a message can be handled (one handler of the io_context
  // may run meanwhile, which counts as the message). While readers share the
  // data, a handler that did not take it back (a readiness that completed
  // no operation, bytes kept until their frame is whole) does not count: the
  // wait goes on.
  void AttendreMessage();
  // One step of the class library's loop: handle one message, or, when none
  // is waiting, call the idle hook and wait for the next message once it
  // answers that there is no more idle work.
  void TraiterMessage();

  // Called when the queue is empty; answers true when there is no more idle
  // work (then the loop waits for the next message).
  std::function<bool()> SurInactivite;
  // Called when the quit request is handled, before the loop is marked ended.
  std::function<void()> SurQuitter;
  // Called on the main thread with the signal's number when SIGTERM or SIGINT
  // arrives (ArreterSurSignaux on), before the quit request is posted.
  std::function<void(int)> SurSignalArret;

  // True once the quit request has been handled.
  bool Termine() const { return FTermine; }
  // Forgets an earlier end (a new run of the loop).
  void Reprendre() { FTermine = false; }

  // Runs action every periode (once when repeter is false); answers an id.
  uint64_t AjouterMinuterie(std::chrono::milliseconds periode, std::function<void()> action, bool repeter);
  void SupprimerMinuterie(uint64_t id);

  // The loop's clock: the steady clock plus what AvancerHorloge added. Timers
  // fall due on it, so that a test can bring a timer's deadline forward
  // without waiting (the time added is never taken back).
  std::chrono::steady_clock::time_point Maintenant() const;
  std::chrono::milliseconds Decalage() const;
  void AvancerHorloge(std::chrono::milliseconds duree);

  // SIGTERM and SIGINT post the quit request while this is on.
  void ArreterSurSignaux(bool actif);

  boost::asio::io_context& Contexte();
  // To call in a child process right after fork(), before using the loop.
  void ApresFork();

 private:
  struct TEtat;
  std::unique_ptr<TEtat> F;
  bool FTermine = false;
};

}  // namespace kc::platform
