#pragma once
// The process's memory.

namespace kc::platform {

// Gives the pages of the heap that are free back to the system. The allocator
// keeps what a large transient use freed (a base download: its image, its
// work buffers) for later, which the process does not need; called once such
// a use is over.
void RendreMemoireLibre();

}  // namespace kc::platform
