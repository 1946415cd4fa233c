#include "ui/base/Affichage.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <cstring>
#include <mutex>

#include "platform/Environnement.h"

namespace kc::ui {

namespace {

std::mutex gVerrouPlateforme;
std::string gPlateformeDecidee;

void RetenirPlateforme(const char* plateforme) {
  std::lock_guard<std::mutex> verrou(gVerrouPlateforme);
  gPlateformeDecidee = plateforme;
}

// Whether a platform plugin of Qt whose file name begins with prefixe is
// installed (the plugin folders of $QT_PLUGIN_PATH, then Qt's own).
bool PluginPlateformeInstalle(const char* prefixe) {
  QStringList dossiers;
  for (const QString& d : QString::fromLocal8Bit(platform::ValeurEnvironnement("QT_PLUGIN_PATH").c_str()).split(u':'))
    if (!d.isEmpty()) dossiers << d;
  dossiers << QLibraryInfo::path(QLibraryInfo::PluginsPath);
  for (const QString& d : dossiers) {
    const QDir plateformes(d + QStringLiteral("/platforms"));
    if (!plateformes.entryList({QString::fromLatin1(prefixe) + u'*'}, QDir::Files).isEmpty()) return true;
  }
  return false;
}

// Whether the Wayland display's socket accepts a connection.
bool DisplayWaylandJoignable(const std::string& display, const std::string& dossierExecution) {
  std::string chemin = display;
  if (chemin.empty()) return false;
  if (chemin.front() != '/') {
    if (dossierExecution.empty()) return false;
    chemin = dossierExecution + "/" + chemin;
  }
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  if (chemin.size() >= sizeof adresse.sun_path) return false;
  std::memcpy(adresse.sun_path, chemin.data(), chemin.size());
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  const bool joint = ::connect(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
  ::close(s);
  return joint;
}

// xcb writes on its socket without MSG_NOSIGNAL: a server that drops the
// connection between xcb's poll and its write (an X server resetting) would
// end the process with SIGPIPE. The signal is held back on this thread for
// the probe, and one the probe raised is taken back before the mask is
// restored.
class TSigpipeRetenu {
 public:
  TSigpipeRetenu() {
    sigemptyset(&FSigpipe);
    sigaddset(&FSigpipe, SIGPIPE);
    sigset_t enAttente;
    sigpending(&enAttente);
    FDejaEnAttente = sigismember(&enAttente, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &FSigpipe, &FMasque);
  }
  ~TSigpipeRetenu() {
    sigset_t enAttente;
    if (!FDejaEnAttente && sigpending(&enAttente) == 0 && sigismember(&enAttente, SIGPIPE) == 1) {
      const timespec aucuneAttente{};
      sigtimedwait(&FSigpipe, nullptr, &aucuneAttente);
    }
    pthread_sigmask(SIG_SETMASK, &FMasque, nullptr);
  }
  TSigpipeRetenu(const TSigpipeRetenu&) = delete;
  TSigpipeRetenu& operator=(const TSigpipeRetenu&) = delete;

 private:
  sigset_t FSigpipe;
  sigset_t FMasque;
  bool FDejaEnAttente = false;
};

}  // namespace

bool DisplayXJoignable(const std::string& display) {
  if (display.empty()) return false;
  // xcb reports a refused or failed connection in the connection object
  // (never by ending the process), and frees it on disconnect either way.
  const TSigpipeRetenu sigpipe;
  xcb_connection_t* connexion = xcb_connect(display.c_str(), nullptr);
  const bool joint = connexion && xcb_connection_has_error(connexion) == 0;
  if (connexion) xcb_disconnect(connexion);
  return joint;
}

TContexteAffichage ContexteAffichageCourant(bool modeService) {
  TContexteAffichage c;
  c.ModeService = modeService;
  c.InvocationId = platform::ValeurEnvironnement("INVOCATION_ID");
  c.NotifySocket = platform::ValeurEnvironnement("NOTIFY_SOCKET");
  c.Display = platform::ValeurEnvironnement("DISPLAY");
  c.WaylandDisplay = platform::ValeurEnvironnement("WAYLAND_DISPLAY");
  c.Plateforme = platform::ValeurEnvironnement("QT_QPA_PLATFORM");
  c.XdgRuntimeDir = platform::ValeurEnvironnement("XDG_RUNTIME_DIR");
  return c;
}

TAffichage DeciderAffichage(const TContexteAffichage& c) {
  if (c.ModeService) return TAffichage::ModeService;
  if (!c.InvocationId.empty() || !c.NotifySocket.empty()) return TAffichage::Systemd;
  // "offscreen" may carry options after a colon.
  const std::string plateforme = c.Plateforme.substr(0, c.Plateforme.find(':'));
  if (plateforme == "offscreen") {
    RetenirPlateforme("offscreen");
    return TAffichage::Fenetres;
  }
  // SessionGraphique's rule, on the context's values.
  if (c.Display.empty() && c.WaylandDisplay.empty()) return TAffichage::SansAffichage;
  const bool essayerX = plateforme != "wayland";
  const bool essayerWayland = plateforme != "xcb";
  if (essayerX && DisplayXJoignable(c.Display)) {
    RetenirPlateforme("xcb");
    return TAffichage::Fenetres;
  }
  if (essayerWayland && !c.WaylandDisplay.empty() && PluginPlateformeInstalle("libqwayland") &&
      DisplayWaylandJoignable(c.WaylandDisplay, c.XdgRuntimeDir)) {
    RetenirPlateforme("wayland");
    return TAffichage::Fenetres;
  }
  return TAffichage::AffichageInjoignable;
}

std::string PlateformeDecidee() {
  std::lock_guard<std::mutex> verrou(gVerrouPlateforme);
  return gPlateformeDecidee;
}

}  // namespace kc::ui
