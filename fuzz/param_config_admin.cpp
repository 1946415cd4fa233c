// The configuration tool's and the hosted installation's parameter texts
// (CAW1, CIHB1) from arbitrary bytes: what is accepted encodes to a text
// that decodes to the same record, and that text is the one written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/base/Exception.h"
#include "modes/ParamInstallationHebergee.h"
#include "tools/ConfigAdminWindows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texte(reinterpret_cast<const char*>(data), size);
  try {
    const kc::TypeParamConfigAdminWindows p = kc::DecoderParamConfigAdminWindows(texte);
    const std::string encode = kc::EncoderParamConfigAdminWindows(p);
    if (!(kc::DecoderParamConfigAdminWindows(encode) == p)) std::abort();
    if (kc::EncoderParamConfigAdminWindows(kc::DecoderParamConfigAdminWindows(encode)) != encode) std::abort();
  } catch (const kc::Exception&) {
  }
  try {
    const kc::TypeParamInstallationHebergee p = kc::DecoderParamInstallationHebergee(texte);
    const std::string encode = kc::EncoderParamInstallationHebergee(p);
    const kc::TypeParamInstallationHebergee q = kc::DecoderParamInstallationHebergee(encode);
    if (q.ConfigInstallationServiceNT.Action != p.ConfigInstallationServiceNT.Action ||
        q.ConfigInstallationServiceNT.GUID != p.ConfigInstallationServiceNT.GUID ||
        q.ConfigAdministrationDistance.AdresseEcoute != p.ConfigAdministrationDistance.AdresseEcoute ||
        q.ConfigAdministrationDistance.PortEcoute != p.ConfigAdministrationDistance.PortEcoute)
      std::abort();
  } catch (const kc::Exception&) {
  }
  return 0;
}
