// SMS gateway replies from arbitrary bytes: loaded, checked and read by both
// protocol versions; each step ends with a clear error or a result.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "output/GestionnaireSMS.h"

namespace {

void Lire(kc::TGestionnaireSMS& g, const std::string& octets) {
  try {
    g.ChargerReponse(octets);
  } catch (const std::exception&) {
    return;
  }
  kc::CodeRetourServeurSMS code;
  std::string texte;
  kc::TDateTime date;
  try {
    g.LaReponseEstOK(code, texte, date);
  } catch (const std::exception&) {
  }
  std::vector<kc::TypeInfosSMS> sms;
  try {
    g.LireSMS(sms);
  } catch (const std::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string octets(reinterpret_cast<const char*>(data), size);
  kc::TGestionnaireSMSV30 v30(true);
  kc::TGestionnaireSMSV40 v40(true);
  Lire(v30, octets);
  Lire(v40, octets);
  int a, j, m;
  v30.ExtraireDate(octets, a, j, m);
  v40.ExtraireDate(octets, a, j, m);
  return 0;
}
