#pragma once
// Work run in a forked child, for what must not touch the test process (a
// file-size limit, a peak of memory): the child's text comes back through a
// pipe with its exit status.

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace kc::essai {

struct TRapportEnfant {
  int Statut = -1;    // as waitpid gives it
  std::string Texte;  // what the work returned
  // The child ended by returning from the work, not by a signal.
  bool Fini() const { return WIFEXITED(Statut) && WEXITSTATUS(Statut) == 0; }
};

// Runs `travail` in a child that then exits at once (no destructor, no
// handler of the test process runs there). A child that cannot be made
// gives Statut -1 and the reason in Texte.
inline TRapportEnfant DansUnEnfant(const std::function<std::string()>& travail) {
  TRapportEnfant r;
  int tube[2];
  if (::pipe(tube) != 0) {
    r.Texte = std::string("pipe: ") + std::strerror(errno);
    return r;
  }
  const pid_t enfant = ::fork();
  if (enfant < 0) {
    r.Texte = std::string("fork: ") + std::strerror(errno);
    ::close(tube[0]);
    ::close(tube[1]);
    return r;
  }
  if (enfant == 0) {
    ::close(tube[0]);
    const std::string texte = travail();
    for (size_t ecrit = 0; ecrit < texte.size();) {
      const ssize_t n = ::write(tube[1], texte.data() + ecrit, texte.size() - ecrit);
      if (n <= 0) ::_exit(3);
      ecrit += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(tube[1]);
  char tampon[65536];
  for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;) r.Texte.append(tampon, static_cast<size_t>(n));
  ::close(tube[0]);
  if (::waitpid(enfant, &r.Statut, 0) != enfant) r.Statut = -1;
  return r;
}

}  // namespace kc::essai
