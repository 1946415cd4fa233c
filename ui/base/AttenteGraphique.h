#pragma once
// The one wait of the main thread while the application object exists: the
// toolkit's GLib main context blocks for both loops. A source of this unit
// watches the io_context's reactor (its epoll descriptor is readable when a
// socket is ready or an asynchronous timer fires), a wake descriptor that
// Poster and DemanderFin signal, and the loop's own timers (its timeout,
// on the loop's clock). Its dispatch runs the loop's messages; in a nested
// loop of the toolkit a second source, of the lowest priority, calls the
// loop's idle hook once both queues are empty. The frame's own wait is one
// blocking iteration of the context. Blocking happens only in the context's
// poll, which gives PartageLectures' lock up while it blocks in a nested
// loop of the toolkit (the frame's wait gives it up itself).

#include <cstdint>

namespace kc::ui {

// Main thread: installs the wait on the process loop; removes it.
void InstallerAttenteGraphique();
void RetirerAttenteGraphique();
// Main thread: an event of the toolkit was handled (the application's
// notify): the loop's queue is looked at again before the next block, and
// the idle hook is due again.
void NoterEvenementGraphique();
// The blocking polls of the main thread that ended, since the start.
uint64_t ReveilsAttenteGraphique();

}  // namespace kc::ui
