// The language texts from arbitrary bytes: the language configuration (".lng")
// and the "CHAINES" text of a module, turned into a translation table bound to
// the program's resource-string map. Every translation read must be found
// again by its key, and every bound one by its identifier.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/langue/ChangementDeLangue.h"
#include "app/langue/TableTraductions.h"
#include "app/langue/Traduction.h"
#include "platform/ClientHttp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace kc;
  const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);

  const TConfigurationLng c = AnalyserConfigurationLng(texte);
  if (c.Defauts.size() > taille + 1) std::abort();
  platform::TypeUrlDecomposee u;
  if (c.ACheminMiseAJour && u.TrySetUrlComplete(c.CheminMiseAJour) && u.NomServeur.empty()) std::abort();

  // The "CHAINES" text: keys case-insensitive and unique, first one kept.
  TTableTraductions table;
  AnalyserChaines(texte, [&](std::string cle, std::string valeur) {
    const bool nouvelle = table.ChercherTraduction(cle) == nullptr;
    if (table.CreerTraduction(cle, 0, 0, valeur) != nouvelle) std::abort();
    const TTraduction* t = table.ChercherTraduction(cle);
    if (!t || (nouvelle && t->FValeur != valeur)) std::abort();
  });
  // The same bytes as a resource-string map.
  const TCarteChainesRessources carte = AnalyserCarteChainesRessources(texte);
  size_t position = 0;
  for (const auto& d : carte.Definitions) {
    (void)carte.LireValeur(d.Cle, position);
    if (position > carte.Texte.size()) std::abort();
  }
  (void)MemesParametresFormat(texte, "%s %d %0:s");
  return 0;
}
