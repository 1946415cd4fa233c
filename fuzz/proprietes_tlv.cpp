// TLV property streams read from arbitrary bytes: reading must end with a
// clear error or a tree, which is then written back and read again, and from
// which every class of print options reads itself (what it writes must read
// back the same).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/settings/SauvegardeurTLV.h"
#include "output/impression/OptionsImpression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kc::TMemoryStream flux(kc::TMemoryStream::Vue, std::string_view(reinterpret_cast<const char*>(data), size));
  kc::TProprietes p;
  try {
    kc::TSauvegardeurTLV::LireTLV(p, flux);
  } catch (const std::exception&) {
    return 0;
  }
  kc::LireToutesOptionsImpression(p);
  kc::TMemoryStream copie;
  kc::TSauvegardeurTLV::EcrireTLV(&p, copie);
  copie.SetPosition(0);
  kc::TProprietes relu;
  kc::TSauvegardeurTLV::LireTLV(relu, copie);  // what was written reads back
  return 0;
}
