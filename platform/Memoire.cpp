/*
 * Hands free heap back to Linux, fixes two glibc malloc thresholds and prefaults ranges about to
 * be written. Only the prefaulting keeps state: a flag that the first EINVAL clears, so that later
 * calls return without a system call.
 */
#include "platform/Memoire.h"

#include <malloc.h>
#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace kc::platform {

void RendreMemoireLibre() { malloc_trim(0); }

void FixerSeuilsAllocateur() {
  for (const char* v : {"MALLOC_MMAP_THRESHOLD_", "MALLOC_TRIM_THRESHOLD_", "GLIBC_TUNABLES"})
    if (std::getenv(v)) return;
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024);
}

namespace {
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
constexpr uintptr_t kPage = 4096;
// False once the system refused the request as unknown (before Linux 5.14).
std::atomic<bool> gPreparationPossible{true};
}  // namespace

void PreparerPagesEcriture(void* debut, size_t taille) {
  if (!taille || !gPreparationPossible.load(std::memory_order_relaxed)) return;
  // Rounds outwards to whole pages, since madvise wants an aligned start: address 5000 with taille
  // 4000 gives d = 4096 and f = 12288, two pages.
  const uintptr_t d = reinterpret_cast<uintptr_t>(debut) / kPage * kPage;
  const uintptr_t f = (reinterpret_cast<uintptr_t>(debut) + taille + kPage - 1) / kPage * kPage;
  if (madvise(reinterpret_cast<void*>(d), f - d, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
    gPreparationPossible.store(false, std::memory_order_relaxed);
}

}  // namespace kc::platform
