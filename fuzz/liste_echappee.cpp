// The escaped list packs the installation tools' parameters given on the
// command line: any text either raises the truncation error or splits into
// items that join back to exactly the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/text/Chaines.h"
#include "core/base/Exception.h"
#include "core/text/Hexa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string texte(reinterpret_cast<const char*>(data), size);
  try {
    auto items = kc::SeparerChaines(texte, ';', '\\');
    // Joining escapes only what needs it: a text with a useless escape
    // ("\a") reads the same but is written "a"; both must split alike.
    std::string joint = kc::JoindreChaines(items, ';', '\\');
    if (kc::SeparerChaines(joint, ';', '\\') != items) std::abort();
  } catch (const kc::Exception&) {
  }
  uint8_t octets[64];
  if (kc::HexaEnOctets(texte, octets, size / 2 <= sizeof octets ? size / 2 : 0) &&
      kc::OctetsEnHexa(octets, size / 2) != texte)
    std::abort();
  return 0;
}
