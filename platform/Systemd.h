#pragma once
// What the service host needs of systemd and of the system's commands:
//  - the readiness protocol (sd_notify over $NOTIFY_SOCKET);
//  - the quoting of unit files (command lines and path lists), and its
//    reading back;
//  - the commands that manage units and accounts (systemctl, useradd), run
//    from argument vectors without a shell, behind an interface that tests
//    replace, with the waits and the clock of the state polling.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kc::platform {

// Sends one notification ("READY=1\nSTATUS=..."): 1 sent, 0 when the process
// has no notification socket ($NOTIFY_SOCKET unset), a negative errno when
// the sending failed.
int NotifierSystemd(const std::string& etat);
// $NOTIFY_SOCKET is set and not empty.
bool SocketNotificationPresent();

// One word of an ExecStart= line: in double quotes, with "\" and '"'
// escaped by a backslash, "%" doubled (specifiers) and "$" doubled
// (variable expansion). Systemd hands the program back exactly `mot`.
std::string MotCommandeSystemd(std::string_view mot);
// One word of a path list (ReadWritePaths=): quoted and escaped as above but
// for "$", which such settings do not expand.
std::string MotCheminSystemd(std::string_view mot);
// A free-text value (Description=): "%" doubled, control characters
// replaced by blanks so that the value stays on its line.
std::string TexteSystemd(std::string_view texte);
// The reverse of TexteSystemd's "%" doubling.
std::string LireTexteSystemd(std::string_view texte);
// The words of a unit-file command line, quotes and escapes undone, "%%"
// and "$$" read back as one character; nothing when the quoting is broken.
std::optional<std::vector<std::string>> LireMotsSystemd(std::string_view ligne);

// A command line typed as text split into its arguments: blanks separate,
// double quotes group (and are dropped); no other escape.
std::vector<std::string> SeparerArguments(std::string_view ligne);

// The system as the service control manager uses it. Main thread only.
class ICommandesSysteme {
 public:
  virtual ~ICommandesSysteme() = default;
  // Runs argv[0] (searched on PATH) with the arguments, no shell; its
  // standard output goes to `sortie` (at most kTailleSortieMax bytes, the
  // rest read and dropped). Answers the exit status, or -1 when the program
  // could not be started or ended on a signal.
  virtual int Executer(const std::vector<std::string>& argv, std::string& sortie) = 0;
  // The account exists in the user database.
  virtual bool CompteExiste(const std::string& compte) = 0;
  // Waits (the polling of a state change).
  virtual void Patienter(std::chrono::milliseconds duree) = 0;
  virtual std::chrono::steady_clock::time_point Maintenant() = 0;
};

inline constexpr size_t kTailleSortieMax = 1 << 20;

// The real system: posix_spawnp, getpwnam, sleeping.
class TCommandesSysteme : public ICommandesSysteme {
 public:
  int Executer(const std::vector<std::string>& argv, std::string& sortie) override;
  bool CompteExiste(const std::string& compte) override;
  void Patienter(std::chrono::milliseconds duree) override;
  std::chrono::steady_clock::time_point Maintenant() override;
};

}  // namespace kc::platform
