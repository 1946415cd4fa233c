#pragma once
// aiosmtpd as a child process (tests/output/serveur_aiosmtpd.py): a server
// written by others, to check the SMTP client against. Its journal of
// commands and data is a file of the test's own folder. Starting it fails
// the test when python3 or aiosmtpd is missing.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/commun/CheminsEssai.h"

namespace kc::essai {

class TServeurAiosmtpd {
 public:
  // mode: "clair", "starttls" or "implicite" (then the certificate and key).
  TServeurAiosmtpd(const std::string& mode, const std::string& journal, const std::string& certificat = "",
                   const std::string& cle = "")
      : FJournal(journal) {
    std::ofstream(FJournal, std::ios::trunc).close();
    int tube[2];
    if (::pipe(tube) != 0) throw std::runtime_error("pipe");
    const std::string script = std::string(KC_TEST_DATA_DIR) + "/../output/serveur_aiosmtpd.py";
    FPid = ::fork();
    if (FPid < 0) throw std::runtime_error("fork");
    if (FPid == 0) {
      ::dup2(tube[1], 1);
      ::close(tube[0]);
      ::close(tube[1]);
      std::vector<std::string> a = {"/usr/bin/python3", script, mode, FJournal};
      if (!certificat.empty()) a.insert(a.end(), {certificat, cle});
      std::vector<char*> argv;
      for (std::string& s : a) argv.push_back(s.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(tube[1]);
    // The first line is the port; 60 s for Python to start on a loaded machine.
    std::string ligne;
    auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ligne.find('\n') == std::string::npos && std::chrono::steady_clock::now() < fin) {
      pollfd p{tube[0], POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char b[64];
      ssize_t n = ::read(tube[0], b, sizeof b);
      if (n <= 0) break;
      ligne.append(b, size_t(n));
    }
    ::close(tube[0]);
    FPort = static_cast<uint16_t>(std::atoi(ligne.c_str()));
    if (FPort == 0) {
      Arreter();
      throw std::runtime_error("aiosmtpd did not start (python3 and python3-aiosmtpd are needed: scripts/setup)");
    }
  }
  ~TServeurAiosmtpd() { Arreter(); }
  uint16_t Port() const { return FPort; }
  // The journal's lines.
  std::vector<std::string> Journal() const {
    std::vector<std::string> r;
    std::ifstream f(FJournal);
    for (std::string l; std::getline(f, l);) r.push_back(l);
    return r;
  }

 private:
  void Arreter() {
    if (FPid > 0) {
      ::kill(FPid, SIGTERM);
      ::waitpid(FPid, nullptr, 0);
    }
    FPid = -1;
  }
  std::string FJournal;
  pid_t FPid = -1;
  uint16_t FPort = 0;
};

}  // namespace kc::essai
