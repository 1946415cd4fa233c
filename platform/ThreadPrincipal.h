#pragma once
// Which thread is the program's main thread (the one that owns the frame, the
// registries and the main loop).

namespace kc::platform {

// True on the process's initial thread.
bool EstThreadPrincipal();

}  // namespace kc::platform
