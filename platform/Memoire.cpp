#include "platform/Memoire.h"

#include <malloc.h>

namespace kc::platform {

void RendreMemoireLibre() { malloc_trim(0); }

}  // namespace kc::platform
