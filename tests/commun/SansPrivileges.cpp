/*
 * Passes a check's verdict from a forked child to its parent as text through a pipe. The child
 * drops root, runs the check and writes the result, while the parent reads to end of file and only
 * then reaps the child. An exit status other than 0 turns whatever text arrived into an error
 * message.
 */
#include "tests/commun/SansPrivileges.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace kc::essai {

namespace {

void EcrireTout(int fd, const std::string& texte) {
  size_t fait = 0;
  while (fait < texte.size()) {
    const ssize_t n = ::write(fd, texte.data() + fait, texte.size() - fait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    fait += static_cast<size_t>(n);
  }
}

std::string Raison(const char* appel) { return std::string(appel) + " : " + std::strerror(errno); }

// In the child: gives up root's privileges (nothing to give up otherwise);
// answers what failed, or nothing.
std::string PerdrePrivileges() {
  if (::geteuid() != 0) return {};
  // Groups go before the user: once setuid has given up root, setgroups and setgid would be
  // refused.
  if (::setgroups(0, nullptr) != 0) return Raison("setgroups");
  if (::setgid(kUtilisateurSansPrivileges) != 0) return Raison("setgid");
  if (::setuid(kUtilisateurSansPrivileges) != 0) return Raison("setuid");
  // Root again must be out of reach.
  if (::setuid(0) == 0 || ::geteuid() == 0) return "les privilèges de root n'ont pas été abandonnés";
  return {};
}

}  // namespace

std::string VerifierSansPrivileges(const std::function<std::string()>& verification) {
  int tube[2];
  if (::pipe(tube) != 0) return Raison("pipe");
  const pid_t enfant = ::fork();
  if (enfant < 0) {
    // The reason is built before the closes, which could change errno.
    const std::string r = Raison("fork");
    ::close(tube[0]);
    ::close(tube[1]);
    return r;
  }
  if (enfant == 0) {
    ::close(tube[0]);
    std::string texte = PerdrePrivileges();
    if (texte.empty()) {
      // An exception must stop here, or it would unwind into the child's copy of the test runner.
      try {
        texte = verification();
      } catch (const std::exception& e) {
        texte = std::string("exception : ") + e.what();
      } catch (...) {
        texte = "exception inconnue";
      }
    } else {
      texte = "impossible d'abandonner les privilèges : " + texte;
    }
    EcrireTout(tube[1], texte);
    ::close(tube[1]);
    // No finaliser of the parent's state runs in the child.
    ::_exit(0);
  }
  ::close(tube[1]);
  std::string texte;
  char tampon[4096];
  // Reading comes before waitpid, since a text larger than the pipe holds would block the child
  // for ever.
  for (;;) {
    const ssize_t n = ::read(tube[0], tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    texte.append(tampon, static_cast<size_t>(n));
  }
  ::close(tube[0]);
  int statut = 0;
  while (::waitpid(enfant, &statut, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0)
    return "le processus de vérification s'est mal terminé (statut " + std::to_string(statut) + ") " + texte;
  return texte;
}

void OuvrirAuxAutres(const std::string& dossier) {
  struct stat etat {};
  // The mask strips the file type from st_mode: a folder at 0700 becomes 0705.
  if (::stat(dossier.c_str(), &etat) == 0) ::chmod(dossier.c_str(), (etat.st_mode & 07777) | S_IROTH | S_IXOTH);
}

}  // namespace kc::essai
