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
//
// Another event loop may share the main thread (the windows'): it installs
// an IAttenteBoucle, and the loop then blocks only through it, so that one
// wait serves both. Without one the loop waits on its io_context alone.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace boost::asio {
class io_context;
}

namespace kc::platform {

// The one blocking wait of the main thread when another event loop shares it.
class IAttenteBoucle {
 public:
  virtual ~IAttenteBoucle() = default;
  // Main thread: blocks until the loop or the other loop has something to
  // handle (posted work, a ready handler of the io_context, a timer of the
  // loop due on its clock, an event of the other loop), handles it, and
  // answers the count of the loop's messages handled meanwhile (at most one
  // when called by the loop's own wait).
  virtual size_t Attendre() = 0;
  // Main thread, never blocking: handles the other loop's waiting events;
  // true when there was one.
  virtual bool TraiterEvenements() = 0;
  // Any thread: work was posted; the wait must end.
  virtual void Reveiller() = 0;
};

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

  // Main thread: the wait shared with another event loop; null gives the
  // loop its own wait back. The object outlives its installation.
  void DefinirAttente(IAttenteBoucle* attente);
  // For such a wait:
  // handles one of the loop's own messages (posted work, a ready handler of
  // the io_context, a due timer), not the other loop's; false when none.
  bool TraiterMessageDeLaBoucle();
  // Posted work not run yet.
  bool TravailPoste() const;
  // The time left on the loop's clock before its next timer falls due (zero
  // or less when one is due); nothing without a timer.
  std::optional<std::chrono::steady_clock::duration> AvantProchaineMinuterie() const;

  boost::asio::io_context& Contexte();
  // To call in a child process right after fork(), before using the loop.
  void ApresFork();

 private:
  struct TEtat;
  std::unique_ptr<TEtat> F;
  bool FTermine = false;
};

}  // namespace kc::platform
