#pragma once
// Bob Jenkins' lookup3 hash ("hashlittle"), the default hash of the class
// library's dictionaries: the bytes read as little-endian 32-bit words.

#include <cstddef>
#include <cstdint>

namespace kc {

uint32_t BobJenkinsHash(const void* donnees, size_t longueur, uint32_t valeurInitiale);

}  // namespace kc
