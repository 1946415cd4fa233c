// A subject's coefficient from arbitrary caller text: never a crash, only
// the unit's plain refusals; an accepted value lies in 0 to 10000
// hundredths and its text reads back to the same hundredths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/base/Exception.h"
#include "webservice/CoefficientsSvcW.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view texte(reinterpret_cast<const char*>(data), size);
  uint32_t centiemes = 0;
  try {
    centiemes = kc::ConvertirCoefficientMatiere(texte);
  } catch (const kc::Exception&) {
    return 0;
  }
  if (centiemes > 10000) std::abort();
  if (kc::ConvertirCoefficientMatiere(kc::TexteCoefficientMatiere(centiemes)) != centiemes) std::abort();
  return 0;
}
