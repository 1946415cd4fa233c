#pragma once
// The process's memory.

#include <cstddef>

namespace kc::platform {

// Gives the pages of the heap that are free back to the system. The allocator
// keeps what a large transient use freed (a base download: its image, its
// work buffers) for later, which the process does not need; called once such
// a use is over.
void RendreMemoireLibre();

// Maps for writing, in one system call, the pages that [debut, debut +
// taille) touches, instead of one page fault per page at first write (dear
// on virtual machines). The bytes do not change. Only for memory about to be
// written: the pages then count as resident. Does nothing where the system
// cannot.
void PreparerPagesEcriture(void* debut, size_t taille);

}  // namespace kc::platform
