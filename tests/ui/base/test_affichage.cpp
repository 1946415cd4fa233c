// The decision to show windows, from the process's context: service mode,
// systemd, no display, a display that does not answer (no abort), the
// offscreen platform, and a real X server started here (Xvfb).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/commun/Essais.h"
#include "ui/base/Affichage.h"

namespace essai_ui_affichage {

using namespace kc::ui;

// An X display number with no server (no socket, no lock file).
std::string DisplayMort() {
  for (int n = 917; n < 1017; ++n) {
    struct stat s;
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    const std::string verrou = "/tmp/.X" + std::to_string(n) + "-lock";
    if (::stat(socket.c_str(), &s) != 0 && ::stat(verrou.c_str(), &s) != 0) return ":" + std::to_string(n);
  }
  return {};
}

// An X server of the test's own, on a display number it picks itself
// (-displayfd: it writes the number once it accepts connections). With
// -noreset: otherwise the server resets when its last client leaves and
// refuses connections meanwhile, and the test's second probe could fall in
// that moment.
class TXvfb {
 public:
  TXvfb() {
    int tube[2];
    if (::pipe(tube) != 0) {
      FErreur = "pipe";
      return;
    }
    FPid = ::fork();
    if (FPid == 0) {
      ::close(tube[0]);
      const int nul = ::open("/dev/null", O_RDWR);
      if (nul >= 0) {
        ::dup2(nul, 0);
        ::dup2(nul, 1);
        ::dup2(nul, 2);
      }
      const std::string fd = std::to_string(tube[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0", "320x200x24",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(tube[1]);
    if (FPid < 0) {
      ::close(tube[0]);
      FErreur = "fork";
      return;
    }
    // The number comes once the server is ready (a slow start under the
    // sanitizers: up to 30 s).
    std::string lu;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (lu.find('\n') == std::string::npos && std::chrono::steady_clock::now() < limite) {
      pollfd p{tube[0], POLLIN, 0};
      if (::poll(&p, 1, 500) <= 0) continue;
      char tampon[32];
      const ssize_t n = ::read(tube[0], tampon, sizeof tampon);
      if (n <= 0) break;
      lu.append(tampon, size_t(n));
    }
    ::close(tube[0]);
    if (lu.find('\n') == std::string::npos) {
      FErreur = "Xvfb did not start (is the xvfb package installed?)";
      return;
    }
    FDisplay = ":" + lu.substr(0, lu.find('\n'));
  }
  ~TXvfb() {
    if (FPid > 0) {
      ::kill(FPid, SIGTERM);
      int statut = 0;
      ::waitpid(FPid, &statut, 0);
    }
  }
  const std::string& Display() const { return FDisplay; }
  const std::string& Erreur() const { return FErreur; }

 private:
  pid_t FPid = -1;
  std::string FDisplay;
  std::string FErreur;
};

struct TCas {
  const char* Nom;
  TContexteAffichage Contexte;
  TAffichage Attendu;
};

TEST(DeciderAffichage, FollowsTheRuleInItsOrder) {
  const std::string mort = DisplayMort();
  ASSERT_FALSE(mort.empty()) << "no free X display number to name";
  auto contexte = [](bool svc, const char* invocation, const char* notify, std::string display,
                     const char* wayland, const char* plateforme) {
    TContexteAffichage c;
    c.ModeService = svc;
    c.InvocationId = invocation;
    c.NotifySocket = notify;
    c.Display = std::move(display);
    c.WaylandDisplay = wayland;
    c.Plateforme = plateforme;
    c.XdgRuntimeDir = "/nonexistent-runtime";
    return c;
  };
  const std::vector<TCas> cas = {
      {"-svc", contexte(true, "", "", mort, "", ""), TAffichage::ModeService},
      {"-svc before systemd", contexte(true, "abc", "", "", "", "offscreen"), TAffichage::ModeService},
      {"$INVOCATION_ID", contexte(false, "0123456789abcdef", "", mort, "", ""), TAffichage::Systemd},
      {"$NOTIFY_SOCKET", contexte(false, "", "/run/systemd/notify", mort, "", ""), TAffichage::Systemd},
      {"systemd before offscreen", contexte(false, "x", "", "", "", "offscreen"), TAffichage::Systemd},
      {"no display", contexte(false, "", "", "", "", ""), TAffichage::SansAffichage},
      {"no display, X platform named", contexte(false, "", "", "", "", "xcb"), TAffichage::SansAffichage},
      {"offscreen without display", contexte(false, "", "", "", "", "offscreen"), TAffichage::Fenetres},
      {"offscreen with options", contexte(false, "", "", "", "", "offscreen:fontconfig"), TAffichage::Fenetres},
      {"DISPLAY naming no server", contexte(false, "", "", mort, "", ""), TAffichage::AffichageInjoignable},
      {"DISPLAY naming no server, xcb", contexte(false, "", "", mort, "", "xcb"), TAffichage::AffichageInjoignable},
      {"WAYLAND_DISPLAY without its socket", contexte(false, "", "", "", "wayland-kc-absent", ""),
       TAffichage::AffichageInjoignable},
  };
  for (const TCas& c : cas) EXPECT_EQ(DeciderAffichage(c.Contexte), c.Attendu) << c.Nom;
}

TEST(DeciderAffichage, AReachableXServerShowsWindowsOnIt) {
  TXvfb xvfb;
  ASSERT_TRUE(xvfb.Erreur().empty()) << xvfb.Erreur();
  TContexteAffichage c;
  c.Display = xvfb.Display();
  EXPECT_TRUE(DisplayXJoignable(c.Display));
  EXPECT_EQ(DeciderAffichage(c), TAffichage::Fenetres);
  EXPECT_EQ(PlateformeDecidee(), "xcb");
  // The same server refused where the platform named is Wayland's; still
  // decided against systemd and -svc.
  c.Plateforme = "wayland";
  EXPECT_EQ(DeciderAffichage(c), TAffichage::AffichageInjoignable);
  c.Plateforme.clear();
  c.NotifySocket = "/run/systemd/notify";
  EXPECT_EQ(DeciderAffichage(c), TAffichage::Systemd);
  c.NotifySocket.clear();
  c.ModeService = true;
  EXPECT_EQ(DeciderAffichage(c), TAffichage::ModeService);
}

TEST(DeciderAffichage, ContextComesFromTheEnvironment) {
  kc::essai::TGardeEnv invocation("INVOCATION_ID", "id-1");
  kc::essai::TGardeEnv notify("NOTIFY_SOCKET", std::nullopt);
  kc::essai::TGardeEnv display("DISPLAY", ":42");
  kc::essai::TGardeEnv wayland("WAYLAND_DISPLAY", "wayland-7");
  kc::essai::TGardeEnv plateforme("QT_QPA_PLATFORM", "xcb");
  const TContexteAffichage c = ContexteAffichageCourant(true);
  EXPECT_TRUE(c.ModeService);
  EXPECT_EQ(c.InvocationId, "id-1");
  EXPECT_EQ(c.NotifySocket, "");
  EXPECT_EQ(c.Display, ":42");
  EXPECT_EQ(c.WaylandDisplay, "wayland-7");
  EXPECT_EQ(c.Plateforme, "xcb");
  EXPECT_FALSE(ContexteAffichageCourant(false).ModeService);
}

}  // namespace essai_ui_affichage
