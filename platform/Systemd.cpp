/*
 * Talks to systemd and to the system's commands for a service host. Writing and reading are built
 * as pairs: LireMotsSystemd splits again what MotCommandeSystemd quoted, and LireTexteSystemd
 * undoes the doubling of TexteSystemd. TCommandesSysteme starts a program from an argument vector,
 * collects its standard output through a pipe and answers its exit status. Nothing here is kept
 * between calls.
 */
#include "platform/Systemd.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-daemon.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/Environnement.h"

extern char** environ;

namespace kc::platform {

int NotifierSystemd(const std::string& etat) {
  if (!SocketNotificationPresent()) return 0;
  // The first argument 0 leaves NOTIFY_SOCKET in the environment, so later notifications still
  // find it.
  return sd_notify(0, etat.c_str());
}

bool SocketNotificationPresent() {
  return !ValeurEnvironnement("NOTIFY_SOCKET").empty();
}

namespace {

// With dollars, the word 50%$ becomes "50%%$$"; without it, "50%%$". The quotes are added even to
// an empty word, which would otherwise vanish from the line.
std::string EntreGuillemets(std::string_view mot, bool dollars) {
  std::string r = "\"";
  for (char c : mot) {
    switch (c) {
      case '\\': r += "\\\\"; break;
      case '"': r += "\\\""; break;
      case '%': r += "%%"; break;
      case '$': r += dollars ? "$$" : "$"; break;
      case '\n': r += "\\n"; break;
      case '\t': r += "\\t"; break;
      case '\r': r += "\\r"; break;
      default: r += c; break;
    }
  }
  return r + "\"";
}

}  // namespace

std::string MotCommandeSystemd(std::string_view mot) { return EntreGuillemets(mot, true); }

std::string MotCheminSystemd(std::string_view mot) { return EntreGuillemets(mot, false); }

std::string TexteSystemd(std::string_view texte) {
  std::string r;
  for (char c : texte) {
    if (c == '%')
      r += "%%";
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      r += ' ';
    else
      r += c;
  }
  return r;
}

std::string LireTexteSystemd(std::string_view texte) {
  std::string r;
  for (size_t i = 0; i < texte.size(); ++i) {
    r += texte[i];
    // Only the second sign of a pair is skipped, so 100%% reads as 100%, %%% as %%, and a lone %
    // stays.
    if (texte[i] == '%' && i + 1 < texte.size() && texte[i + 1] == '%') ++i;
  }
  return r;
}

std::optional<std::vector<std::string>> LireMotsSystemd(std::string_view ligne) {
  std::vector<std::string> mots;
  size_t i = 0;
  const size_t n = ligne.size();
  auto blanc = [](char c) { return c == ' ' || c == '\t'; };
  while (true) {
    while (i < n && blanc(ligne[i])) ++i;
    if (i >= n) break;
    std::string mot;
    const bool guillemets = ligne[i] == '"';
    if (guillemets) ++i;
    bool ferme = !guillemets;
    while (i < n) {
      char c = ligne[i];
      if (guillemets && c == '"') {
        ferme = true;
        ++i;
        break;
      }
      if (!guillemets && blanc(c)) break;
      if (c == '\\') {
        if (i + 1 >= n) return std::nullopt;
        char s = ligne[i + 1];
        switch (s) {
          case 'n': mot += '\n'; break;
          case 't': mot += '\t'; break;
          case 'r': mot += '\r'; break;
          default: mot += s; break;
        }
        i += 2;
        continue;
      }
      // Comes before the plain copy so that a doubled sign yields one character; a single % or $
      // falls through and is kept.
      if ((c == '%' || c == '$') && i + 1 < n && ligne[i + 1] == c) {
        mot += c;
        i += 2;
        continue;
      }
      mot += c;
      ++i;
    }
    if (!ferme) return std::nullopt;
    // A closing quote must end the word.
    if (guillemets && i < n && !blanc(ligne[i])) return std::nullopt;
    mots.push_back(std::move(mot));
  }
  // A blank line gives an empty list, which stays distinct from the nullopt of broken quoting.
  return mots;
}

std::vector<std::string> SeparerArguments(std::string_view ligne) {
  std::vector<std::string> r;
  std::string mot;
  bool dansMot = false, guillemets = false;
  for (char c : ligne) {
    if (c == '"') {
      // A quote toggles grouping even inside a word, so a"b c"d is the single argument ab cd, and
      // a pair of quotes alone gives an empty argument.
      guillemets = !guillemets;
      dansMot = true;
    } else if (!guillemets && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
      if (dansMot) r.push_back(std::move(mot));
      mot.clear();
      dansMot = false;
    } else {
      mot += c;
      dansMot = true;
    }
  }
  if (dansMot) r.push_back(std::move(mot));
  return r;
}

int TCommandesSysteme::Executer(const std::vector<std::string>& argv, std::string& sortie) {
  sortie.clear();
  if (argv.empty()) return -1;
  int tube[2];
  // Both ends close on exec; the child keeps only the copy that dup2 makes on its standard output.
  if (::pipe2(tube, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  // The parent's write end must be closed next: while it is open, read would never report the end
  // of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(tube[1]);
  if (rc != 0) {
    ::close(tube[0]);
    return -1;
  }
  char tampon[4096];
  while (true) {
    ssize_t lu = ::read(tube[0], tampon, sizeof tampon);
    if (lu < 0 && errno == EINTR) continue;
    if (lu <= 0) break;
    // Past the limit place is 0 and reading goes on, so that the child does not block on a full
    // pipe.
    const size_t place = kTailleSortieMax - std::min(sortie.size(), kTailleSortieMax);
    sortie.append(tampon, std::min(static_cast<size_t>(lu), place));
  }
  ::close(tube[0]);
  int statut = 0;
  while (::waitpid(pid, &statut, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

bool TCommandesSysteme::CompteExiste(const std::string& compte) {
  struct passwd pw;
  struct passwd* trouve = nullptr;
  std::vector<char> tampon(16384);
  // An unknown name is no error for getpwnam_r: it returns 0 and leaves trouve null, hence both
  // tests.
  return ::getpwnam_r(compte.c_str(), &pw, tampon.data(), tampon.size(), &trouve) == 0 && trouve != nullptr;
}

void TCommandesSysteme::Patienter(std::chrono::milliseconds duree) { std::this_thread::sleep_for(duree); }

std::chrono::steady_clock::time_point TCommandesSysteme::Maintenant() { return std::chrono::steady_clock::now(); }

}  // namespace kc::platform
