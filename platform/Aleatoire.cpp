/*
 * Fills a buffer with random bytes from the kernel, asking again until the whole length has been
 * served.
 */
#include "platform/Aleatoire.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace kc::platform {

void OctetsAleatoires(void* tampon, size_t taille) {
  auto* p = static_cast<unsigned char*>(tampon);
  while (taille > 0) {
    // One call may return fewer bytes than asked: if 300 are wanted and 256 come, the next turn
    // asks for the remaining 44.
    ssize_t n = ::getrandom(p, taille, 0);
    if (n < 0) {
      // A signal that arrives before any byte was delivered is no failure, so the same request is
      // made again.
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    p += n;
    taille -= static_cast<size_t>(n);
  }
}

}  // namespace kc::platform
