// Bytes received on a byte-mode local channel: frames taken out until the
// buffer waits for more or a header is refused; every message lies inside
// the buffer and no length above the maximum is accepted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/CanalLocal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the maximum message size.
  const uint32_t max = static_cast<uint32_t>(data[0]) * 97u;
  const std::string tampon(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t position = 0;
  std::string message;
  for (;;) {
    const size_t avant = position;
    kc::TResultatTrame r = kc::ExtraireTrame(tampon, position, message, max);
    if (r != kc::TResultatTrame::Message) break;
    if (message.size() > max || position != avant + kc::kTailleEnteteTrameCanal + message.size() ||
        position > tampon.size())
      std::abort();
  }
  return 0;
}
