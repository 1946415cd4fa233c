#pragma once
// The state of the Caps Lock key, as the caps-lock warning reads it.
//  - IEtatClavier: whether Caps Lock is on; nothing when the platform does
//    not tell (the warning then stays hidden). By default the X11 one: the
//    keyboard's "Caps Lock" indicator read through the display Qt opened
//    (nothing on another platform, offscreen included). Tests put their own.
//  - VerrMajEnfoncee: whether the key is held down at the moment, known from
//    the key press and release events the application receives (followed
//    from the first call of SuivreToucheVerrMaj on).

#include <memory>
#include <optional>

namespace kc::ui {

struct IEtatClavier {
  virtual ~IEtatClavier() = default;
  virtual std::optional<bool> VerrMajActive() = 0;
};

// The key state in use; SetEtatClavier(nullptr) puts the default back.
IEtatClavier& EtatClavier();
void SetEtatClavier(std::shared_ptr<IEtatClavier> etat);

// Starts following the key's presses and releases (needs the application).
void SuivreToucheVerrMaj();
bool VerrMajEnfoncee();

// The X11 key state (EtatClavierX11.cpp).
std::shared_ptr<IEtatClavier> NouvelEtatClavierX11();

}  // namespace kc::ui
