// The text forms of the publication's values from arbitrary text:
// StringToCardinal, StringToEnsembleCardinal and StringToTypeEnsemble raise
// nothing, hold at most the list limit, and every successful parse written
// back in the list form reads back to the same set; the re-basing of the
// published hours on a new time grid leaves a text it does not take as it
// was and gives the others a set within the new day.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/PublicationSurInternet.h"
#include "netbase/tables/NetTableKC_PublicationSurInternet.h"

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
    // From 10 places a day and 2 an hour to 4 an hour: at most 4 x 9 div 2.
    std::string heures(texte);
    if (RebaserHorairesPublication(heures, 10, 2, 4)) {
      TypeEnsembleCardinal rebase;
      if (!THttpChaine::StringToEnsembleCardinal(heures, rebase)) std::abort();
      for (uint32_t p : rebase)
        if (p > 18) std::abort();
    } else if (heures != texte) {
      std::abort();
    }
  } catch (...) {
    std::abort();  // none of them may raise
  }
  return 0;
}
