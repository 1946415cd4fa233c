#pragma once
// Bit operations on long sets: a long set is an array of 32-bit words; bit n
// lives in word n / 32 at position n % 32 (bit 0 the least significant).

#include <cstdint>
#include <vector>

namespace kc {

// A set of 0 to 31: one word.
using BitSet = uint32_t;

struct TMethodesBitSet {
  // Sets the bit (the array grows with zero words when it is too short);
  // answers the position of its word.
  static int32_t IncludeBit(uint16_t bit, std::vector<uint32_t>& ensemble) {
    const size_t mot = bit / 32u;
    if (ensemble.size() <= mot) ensemble.resize(mot + 1, 0);
    ensemble[mot] |= 1u << (bit % 32u);
    return static_cast<int32_t>(mot);
  }
  // False for a bit beyond the array.
  static bool BitIsIncluded(uint16_t bit, const std::vector<uint32_t>& ensemble) {
    const size_t mot = bit / 32u;
    return mot < ensemble.size() && (ensemble[mot] >> (bit % 32u) & 1u) != 0;
  }
};

}  // namespace kc
