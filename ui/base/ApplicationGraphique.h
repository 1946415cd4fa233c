#pragma once
// The one application object of the windowing toolkit: created on the main
// thread by a mode that shows windows (after DeciderAffichage answered
// Fenetres), never by a static, destroyed before static destruction. While
// it exists the process loop (platform::TBouclePrincipale::Instance()) and the
// toolkit's events share one wait (ui/base/AttenteGraphique.h): the frame's
// loop, a nested wait of the frame or a nested loop of the toolkit all block
// at the same single place.
//
// The application object also: runs the initialisation hook once created;
// catches an exception escaping an event
// handler and hands it to the one hook; sends the toolkit's messages to
// standard error; sets the application palette once from the fixed table of
// system colours (ColorToRGB); draws fonts at 96 logical DPI; sets no
// application display name (captions stay as given).

#include <exception>
#include <functional>

namespace kc::ui {

// Creates the one application object on the main thread and bridges it
// with the main loop; raises std::logic_error when one exists already or
// when called off the main thread.
void CreerApplicationGraphique(int& argc, char** argv);
// Destroys it (before static destruction); harmless when none exists.
void DetruireApplicationGraphique();
bool ApplicationGraphiqueCreee();

// The initialisation hook, run once each time the application object has
// been created (palette and wait in place), before any window exists. A unit
// that needs it keeps the previous hook (returned here) and calls it first,
// so that earlier hooks run before later ones. An empty hook runs nothing.
std::function<void()> DefinirSurInitialisation(std::function<void()> hook);

// The one hook that receives an exception escaping an event handler
// (default: the program's message routines, an EAbort silently). Returns
// the previous hook; an empty hook restores the default.
std::function<void(std::exception_ptr)> DefinirSurException(std::function<void(std::exception_ptr)> hook);
// Hands an exception to the hook (what the hook raises is written to
// standard error and dropped).
void TransmettreException(std::exception_ptr exception);

}  // namespace kc::ui
