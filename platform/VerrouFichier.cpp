#include "platform/VerrouFichier.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace kc::platform {

TVerrouFichier::TVerrouFichier(const std::string& cheminLinux) {
  // 0666 before the umask: every account of the product may take the lock.
  FDescripteur = ::open(cheminLinux.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (FDescripteur < 0) FDescripteur = ::open(cheminLinux.c_str(), O_RDONLY | O_CLOEXEC);
  if (FDescripteur < 0) return;
  int r;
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

}  // namespace kc::platform
