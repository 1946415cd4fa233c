#pragma once
// Random bytes from the system's generator (getrandom), suitable for
// identifiers that must not be guessed.

#include <cstddef>

namespace kc::platform {

// Fills taille bytes; raises std::system_error when the generator fails.
void OctetsAleatoires(void* tampon, size_t taille);

}  // namespace kc::platform
