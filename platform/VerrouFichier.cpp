/*
 * Takes exclusive flock locks in two ways. TVerrouFichier waits for the lock and gives it up in
 * its destructor; PrendreVerrouPermanent tries without waiting and, on success, leaves its
 * descriptor open for the life of the process. Both can fall back to a read-only open.
 */
#include "platform/VerrouFichier.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kc::platform {

TVerrouFichier::TVerrouFichier(const std::string& cheminLinux) {
  // 0666 before the umask: every account of the product may take the lock.
  FDescripteur = ::open(cheminLinux.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (FDescripteur < 0) FDescripteur = ::open(cheminLinux.c_str(), O_RDONLY | O_CLOEXEC);
  if (FDescripteur < 0) return;
  int r;
  // A signal may interrupt the wait, which is then started again.
  while ((r = ::flock(FDescripteur, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (r != 0) {
    ::close(FDescripteur);
    FDescripteur = -1;
  }
}

TVerrouFichier::~TVerrouFichier() {
  if (FDescripteur >= 0) {
    ::flock(FDescripteur, LOCK_UN);
    ::close(FDescripteur);
  }
}

TResultatVerrouPermanent PrendreVerrouPermanent(const std::string& cheminLinux, std::string& erreur) {
  erreur.clear();
  int fd = ::open(cheminLinux.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    const int errCreation = errno;
    fd = ::open(cheminLinux.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      // An existing file this account may not open belongs to another account's instance.
      if (errno == EACCES || errno == EPERM) {
        if (::access(cheminLinux.c_str(), F_OK) == 0) return TResultatVerrouPermanent::TenuAilleurs;
      }
      // ENOENT here means that the file is missing, so the failed creation is what matters: on a
      // read-only file system the message is that of EROFS, not of the second open.
      erreur = std::strerror(errno == ENOENT ? errCreation : errno);
      return TResultatVerrouPermanent::Erreur;
    }
  }
  if (fd < 0) {
    erreur = std::strerror(errno);
    return TResultatVerrouPermanent::Erreur;
  }
  int r;
  while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (r != 0) {
    // Saved first, since close may change errno.
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return TResultatVerrouPermanent::TenuAilleurs;
    erreur = std::strerror(e);
    return TResultatVerrouPermanent::Erreur;
  }
  return TResultatVerrouPermanent::Acquis;  // fd stays open until the process ends
}

}  // namespace kc::platform
