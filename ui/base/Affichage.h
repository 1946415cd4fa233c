#pragma once
// Whether the process shows windows, decided before any window object
// exists: never in service mode (-svc), never under systemd, never without a
// display, and a display is there only when it answers. The probe of an X
// display connects without the windowing toolkit, so a dead display ends in
// an answer, never in an abort.

#include <string>

namespace kc::ui {

// Why a process shows windows or not.
enum class TAffichage { Fenetres, ModeService, Systemd, SansAffichage, AffichageInjoignable };

// What the decision reads; ContexteAffichageCourant fills it from the process.
struct TContexteAffichage {
  bool ModeService = false;     // -svc on the command line
  std::string InvocationId;     // $INVOCATION_ID
  std::string NotifySocket;     // $NOTIFY_SOCKET
  std::string Display;          // $DISPLAY
  std::string WaylandDisplay;   // $WAYLAND_DISPLAY
  std::string Plateforme;       // $QT_QPA_PLATFORM ("offscreen" in tests)
  std::string XdgRuntimeDir;    // $XDG_RUNTIME_DIR (where a Wayland display's socket lies)
};

TContexteAffichage ContexteAffichageCourant(bool modeService);

// In order: service mode, systemd ($INVOCATION_ID or $NOTIFY_SOCKET set),
// the offscreen platform (windows drawn in memory: tests), no display named,
// then the probe: an X display that accepts a connection, or a Wayland
// display whose socket accepts one when the Wayland platform plugin is
// installed. A platform other than the X, Wayland and offscreen ones is
// tried as the default (the X display first). A display named but not
// reachable answers AffichageInjoignable.
TAffichage DeciderAffichage(const TContexteAffichage& contexte);

// The platform the last decision that answered Fenetres found ("xcb",
// "wayland" or "offscreen"); empty before.
std::string PlateformeDecidee();

// Whether an X server answers on the display (e.g. ":1").
bool DisplayXJoignable(const std::string& display);

}  // namespace kc::ui
