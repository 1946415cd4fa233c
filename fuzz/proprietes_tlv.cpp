// TLV property streams read from arbitrary bytes: reading must end with a
// clear error or a tree, which is then written back and read again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/settings/SauvegardeurTLV.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kc::TMemoryStream flux(kc::TMemoryStream::Vue, std::string_view(reinterpret_cast<const char*>(data), size));
  kc::TProprietes p;
  try {
    kc::TSauvegardeurTLV::LireTLV(p, flux);
  } catch (const std::exception&) {
    return 0;
  }
  kc::TMemoryStream copie;
  kc::TSauvegardeurTLV::EcrireTLV(&p, copie);
  copie.SetPosition(0);
  kc::TProprietes relu;
  kc::TSauvegardeurTLV::LireTLV(relu, copie);  // what was written reads back
  return 0;
}
