#pragma once
// Whole-buffer zlib streams (RFC 1950) over zlib.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kc::platform {

// A zlib stream that cannot be made or read; the message says why.
class EErreurZlib : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The zlib stream of the bytes at the default compression level (any size;
// zlib's 32-bit counts are fed in pieces).
std::vector<uint8_t> CompresserZlib(const uint8_t* octets, size_t taille);
// The bytes of a whole zlib stream. Raises EErreurZlib for a damaged or
// truncated stream, and as soon as the output would pass `tailleMax` bytes
// (the inflation stops there: nothing larger is ever allocated). Bytes after
// the end of the stream are ignored.
std::vector<uint8_t> DecompresserZlib(const uint8_t* octets, size_t taille, size_t tailleMax);

}  // namespace kc::platform
