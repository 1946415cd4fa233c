/*
 * Reads and raises the soft descriptor limit through getrlimit and setrlimit, both functions
 * answering 0 when the limit cannot be read.
 */
#include "platform/LimiteDescripteurs.h"

#include <sys/resource.h>

#include <charconv>
#include <fstream>
#include <string>

namespace kc::platform {

namespace {

uint64_t EnNombre(rlim_t v) { return v == RLIM_INFINITY ? UINT64_MAX : static_cast<uint64_t>(v); }

// fs/nr_open: the most descriptors a process may be allowed; 0 when unread.
rlim_t MaximumSysteme() {
  std::ifstream f("/proc/sys/fs/nr_open");
  std::string texte;
  std::getline(f, texte);
  rlim_t v = 0;
  const auto r = std::from_chars(texte.data(), texte.data() + texte.size(), v);
  // A missing or empty file leaves no digits to parse, so it ends here as 0 too.
  return r.ec == std::errc() ? v : 0;
}

}  // namespace

uint64_t LimiteDescripteurs() {
  rlimit l{};
  if (::getrlimit(RLIMIT_NOFILE, &l) != 0) return 0;
  return EnNombre(l.rlim_cur);
}

uint64_t RelacherLimiteDescripteurs() {
  rlimit l{};
  if (::getrlimit(RLIMIT_NOFILE, &l) != 0) return 0;
  rlim_t voulu = l.rlim_max;
  if (voulu == RLIM_INFINITY) {
    const rlim_t systeme = MaximumSysteme();
    if (systeme != 0) voulu = systeme;
  }
  // Only ever raises: soft 1024 with hard 4096 asks for 4096, while equal limits skip the call.
  if (voulu > l.rlim_cur) {
    rlimit n = l;
    n.rlim_cur = voulu;
    // Updated only on success, so a refusal returns the old limit.
    if (::setrlimit(RLIMIT_NOFILE, &n) == 0) l.rlim_cur = voulu;
  }
  return EnNombre(l.rlim_cur);
}

}  // namespace kc::platform
