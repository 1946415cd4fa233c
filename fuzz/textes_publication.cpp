// The text forms of the publication's values from arbitrary text:
// StringToCardinal, StringToEnsembleCardinal and StringToTypeEnsemble raise
// nothing, hold at most the list limit, and every successful parse written
// back in the list form reads back to the same set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/PublicationSurInternet.h"

using namespace kc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view texte(reinterpret_cast<const char*>(data), size);
  try {
    (void)THttpChaine::StringToCardinal(texte);
    TypeEnsembleCardinal e;
    if (THttpChaine::StringToEnsembleCardinal(texte, e)) {
      if (static_cast<size_t>(e.Count()) > THttpChaine::kMaxNombresListe) std::abort();
      TypeEnsembleCardinal relu;
      if (!THttpChaine::StringToEnsembleCardinal(THttpChaine::EnsembleCardinalToString(e), relu)) std::abort();
      if (relu.Items() != e.Items()) std::abort();
    } else if (e.Count() != 0) {
      std::abort();
    }
    TypeEnsembleOctets88 s;
    THttpChaine::StringToTypeEnsemble(texte, s);
    TypeEnsembleCardinal membres;
    for (int i = 0; i <= 87; ++i)
      if (s.Contient(static_cast<uint8_t>(i))) {
        if (i > 80) std::abort();
        membres.Add(static_cast<uint32_t>(i));
      }
    TypeEnsembleOctets88 relu;
    THttpChaine::StringToTypeEnsemble(THttpChaine::EnsembleCardinalToString(membres), relu);
    if (!(relu == s)) std::abort();
  } catch (...) {
    std::abort();  // none of them may raise
  }
  return 0;
}
