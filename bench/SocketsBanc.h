#pragma once
// Blocking reads and writes of a whole buffer on a socket, for the anchors of
// the benchmarks that talk over bare sockets.
#include <unistd.h>

#include <cstddef>

namespace kc::bench {

// False when the peer closed or the read failed before n bytes.
inline bool LireTout(int fd, void* tampon, size_t n) {
  auto* p = static_cast<char*>(tampon);
  while (n > 0) {
    ssize_t r = ::read(fd, p, n);
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

// False when the write failed before n bytes.
inline bool EcrireTout(int fd, const void* tampon, size_t n) {
  auto* p = static_cast<const char*>(tampon);
  while (n > 0) {
    ssize_t r = ::write(fd, p, n);
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

}  // namespace kc::bench
