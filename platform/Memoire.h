#pragma once
// The process's memory.

#include <cstddef>

namespace kc::platform {

// Gives the pages of the heap that are free back to the system. The allocator
// keeps what a large transient use freed (a base download: its image, its
// work buffers) for later, which the process does not need; called once such
// a use is over.
void RendreMemoireLibre();

// Fixes the allocator's thresholds for a long-running server: blocks of
// 1 MiB and more are mapped apart, and a free top above 256 KiB goes back
// to the system at once, in every thread's arena. By default both follow
// the largest block freed: after a base download (megabytes), each request
// thread's arena kept its top of several megabytes resident for good.
// Left alone when the environment sets them (MALLOC_*_ or GLIBC_TUNABLES).
void FixerSeuilsAllocateur();

// Maps for writing, in one system call, the pages that [debut, debut +
// taille) touches, instead of one page fault per page at first write (dear
// on virtual machines). The bytes do not change. Only for memory about to be
// written: the pages then count as resident. Does nothing where the system
// cannot.
void PreparerPagesEcriture(void* debut, size_t taille);

}  // namespace kc::platform
