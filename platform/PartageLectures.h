#pragma once
// Sharing the main thread's data with threads that only read it (the web
// service's request threads). Off by default: then nothing changes.
// While it is on, the main thread holds one process-wide lock exclusively
// whenever it runs anything, and lets it go only while it blocks waiting for
// a message (TBouclePrincipale::AttendreMessage) or sends an order to the
// data server and waits for its reply (TNvClientServeur::EnvoyerOrdreSynchrone:
// packing and sending the order touch only the link's own state). Reader
// threads take the lock shared (TLecture) for a piece of work: they run
// between the main thread's messages, never during one, so a notification
// applied to the base never tears a read. The lock prefers the writer: a main
// thread that woke up waits for the reads under way, and new reads wait for it.
// A reader that finds the lock held tries again for up to 150 µs before it
// sleeps (the main thread's holds are shorter than being woken), as long as
// two of the processors the process can use (ProcesseursUtilisables) are left
// free of such readers.
// Before the main thread lets the lock go, the preparations registered run
// (settling what readers would otherwise fill lazily, such as pending index
// entries): readers then only read.
// Whatever runs on the main loop's io_context, and each timer of the loop,
// first calls Retenir(), which takes the lock back when it was given up; a
// TCP reading marked LectureSansRetenue (platform/Sockets.h) calls it itself,
// once it has received and decoded what touches no shared data.

#include <cstdint>
#include <functional>

namespace kc::platform {

class TPartageLectures {
 public:
  // Main thread: turns sharing on (the main thread then holds the lock) or
  // off (lets it go). Counted: on twice needs off twice.
  static void Activer();
  static void Desactiver();
  static bool Actif();

  // Main thread (no effect elsewhere or when off): holds the lock again.
  static void Retenir();
  // Whether the calling thread is the main thread holding the lock.
  static bool DetenuIci();

  // Main thread: gives the lock up while it exists (waiting for readers to
  // end, or for a message); takes it back after.
  class TCession {
   public:
    TCession();
    ~TCession();
    TCession(const TCession&) = delete;
    TCession& operator=(const TCession&) = delete;
    // Whether the lock was given up here and is not held again yet.
    bool Cedee() const { return FCedee && !DetenuIci(); }

   private:
    bool FCedee;
  };

  // A reader thread's share of the lock, for one piece of work.
  class TLecture {
   public:
    TLecture();
    ~TLecture();
    TLecture(const TLecture&) = delete;
    TLecture& operator=(const TLecture&) = delete;
  };
  // Whether the calling thread holds a share (TLecture).
  static bool EnLecture();
  // For the writers of the shared data, on a reader thread: notes the
  // refusal for the thread (EcritureRefusee) and raises. The piece of work
  // is then to run again on the main thread: it must not go on, whatever
  // catches the exception on the way.
  [[noreturn]] static void RefuserEcriture();
  // Whether a write was refused on this thread since the last call (clears it).
  static bool PrendreEcritureRefusee();

  // Main thread: run, in registration order, before each time the lock is
  // given up. Answers an id for RetirerPreparation.
  static uint64_t AjouterPreparation(std::function<void()> preparer);
  static void RetirerPreparation(uint64_t id);
};

}  // namespace kc::platform
