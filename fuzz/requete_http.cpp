// HTTP requests read from arbitrary bytes as the listener reads them, fed in
// pieces whose size the first byte gives (0: all at once). The body never
// goes beyond its bound; a request accepted has an absolute path in UTF-8
// without NUL; a complete request is never one the listener answers itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ServeurHttp.h"
#include "platform/Utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  constexpr size_t kEntetes = 2048;
  constexpr uint64_t kCorps = 4096;
  const size_t morceau = data[0] % 32;
  const std::string_view octets(reinterpret_cast<const char*>(data + 1), size - 1);
  const kc::platform::TLectureRequeteHttp l = kc::platform::LireRequeteHttp(octets, kEntetes, kCorps, morceau);
  if (l.Requete.Corps.size() > kCorps) std::abort();
  if (l.OctetsLus > octets.size()) std::abort();
  if (l.Complete && l.Statut != 0) std::abort();
  const std::string& chemin = l.Requete.Chemin;
  if (l.Statut == 0 && !chemin.empty()) {
    if (chemin.front() != '/' || chemin.find('\0') != std::string::npos || !kc::platform::EstUtf8Valide(chemin))
      std::abort();
  }
  return 0;
}
