#include "platform/ThreadPrincipal.h"

#include <sys/types.h>
#include <unistd.h>

namespace kc::platform {

// On Linux the initial thread's id is the process id.
bool EstThreadPrincipal() { return gettid() == getpid(); }

}  // namespace kc::platform
