// The two hour parsers of the web service's checks from arbitrary text: the
// first two bytes give the limit and the places per hour. Codes stay in their
// range, the places within the limit, and no arithmetic overflows (the
// sanitizer stops the run on one).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "webservice/VerificationsSvcW.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t limite = data[0] == 255 ? INT32_MAX : data[0];
  const int32_t placesParHeure = data[1] % 61;
  const std::string_view texte(reinterpret_cast<const char*>(data + 2), size - 2);
  int32_t places = 0;
  const int code = kc::AnalyserMaximumHoraire(texte, limite, placesParHeure, places);
  if (code < 0 || code > 4) std::abort();
  if ((code == kc::kHeuresValide || code == kc::kHeuresHorsPas) && places > limite) std::abort();
  if (code == kc::kHeuresNegatif && places != 0) std::abort();
  if (code == kc::kHeuresAuDela && places != limite) std::abort();
  int32_t minutes = 0;
  const int codeDuree = kc::DecoderDureeHeuresMinutes(texte, minutes);
  if (codeDuree != kc::kHeuresValide && codeDuree != kc::kHeuresMalFormees) std::abort();
  return 0;
}
