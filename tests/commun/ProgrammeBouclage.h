#pragma once
// Starts the loopback data server program (build/peer/ServeurDonneesBouclage)
// for a test, on a free port of 127.0.0.1, and stops it: every wait has a
// deadline. Its journal (standard error) goes to a file of the test's
// temporary folder. The program must be built (the test program depends on
// it); a test whose program does not start fails. The delays are a safety
// net: under the sanitizers on a loaded machine a start can take seconds.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/commun/Essais.h"
#include "tests/commun/CheminsEssai.h"

extern char** environ;

namespace kc::essai {

inline constexpr std::chrono::milliseconds kDelaiProgramme{60000};

class TProgrammeBouclage {
 public:
  static std::string Chemin() { return std::string(KC_BINARY_DIR) + "/peer/ServeurDonneesBouclage"; }

  TProgrammeBouclage() = default;
  TProgrammeBouclage(const TProgrammeBouclage&) = delete;
  TProgrammeBouclage& operator=(const TProgrammeBouclage&) = delete;
  ~TProgrammeBouclage() {
    if (FPid > 0) {
      ::kill(FPid, SIGKILL);
      int statut = 0;
      ::waitpid(FPid, &statut, 0);
    }
    if (FSortie >= 0) ::close(FSortie);
  }

  // Starts the program with the options (port 0 unless given) and reads the
  // port it prints; false, with Erreur() set, when it does not print
  // "PORT <n>" within the delay.
  bool Demarrer(std::vector<std::string> options = {},
                std::chrono::milliseconds delai = kDelaiProgramme) {
    bool avecPort = false;
    for (const std::string& o : options) avecPort |= o == "--port";
    if (!avecPort) {
      options.push_back("--port");
      options.push_back("0");
    }
    static int numero = 0;
    FJournal = DossierEssais() + "serveur-bouclage-" + std::to_string(::getpid()) + "-" + std::to_string(++numero) +
               ".log";
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0) return Echec("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, FJournal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args{Chemin()};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int r = ::posix_spawn(&FPid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(tube[1]);
    FSortie = tube[0];
    if (r != 0) {
      FPid = -1;
      return Echec("posix_spawn " + Chemin());
    }
    const std::string ligne = LireLigne(delai);
    if (ligne.rfind("PORT ", 0) != 0) return Echec("no port line: \"" + ligne + "\"; journal: " + Journal());
    FPort = static_cast<uint16_t>(std::stoi(ligne.substr(5)));
    return true;
  }

  uint16_t Port() const { return FPort; }
  pid_t Pid() const { return FPid; }
  const std::string& Erreur() const { return FErreur; }
  // What the program wrote to standard error so far.
  std::string Journal() const {
    std::ifstream f(FJournal);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  // Sends the signal and waits for the end; the exit code, 128 + the signal
  // when a signal ended it, -1 when it did not end within the delay (then
  // it is killed).
  int Arreter(int signal = SIGTERM, std::chrono::milliseconds delai = kDelaiProgramme) {
    if (FPid <= 0) return -1;
    ::kill(FPid, signal);
    return AttendreFin(delai);
  }

  // Waits for the program to end by itself (see Arreter for the answer).
  int AttendreFin(std::chrono::milliseconds delai) {
    if (FPid <= 0) return -1;
    const auto fin = std::chrono::steady_clock::now() + delai;
    int statut = 0;
    while (true) {
      const pid_t r = ::waitpid(FPid, &statut, WNOHANG);
      if (r == FPid) break;
      if (std::chrono::steady_clock::now() >= fin) {
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, &statut, 0);
        FPid = -1;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FPid = -1;
    if (WIFEXITED(statut)) return WEXITSTATUS(statut);
    if (WIFSIGNALED(statut)) return 128 + WTERMSIG(statut);
    return -1;
  }

  // The next line the program prints (without its end; what came when the
  // delay ends or the output closes).
  std::string LireLigne(std::chrono::milliseconds delai = kDelaiProgramme) {
    const auto fin = std::chrono::steady_clock::now() + delai;
    std::string ligne;
    while (true) {
      const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
      if (reste.count() <= 0) return ligne;
      pollfd p{FSortie, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(reste.count())) <= 0) continue;
      char c;
      const ssize_t n = ::read(FSortie, &c, 1);
      if (n <= 0) return ligne;
      if (c == '\n') return ligne;
      ligne += c;
    }
  }

 private:
  bool Echec(const std::string& message) {
    FErreur = message;
    return false;
  }

  pid_t FPid = -1;
  int FSortie = -1;
  uint16_t FPort = 0;
  std::string FJournal;
  std::string FErreur;
};

}  // namespace kc::essai
