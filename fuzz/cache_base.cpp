// Cache files from arbitrary bytes, read as the cache manager reads them with
// the fixed test key: DechiffrerFluxCache (a clear error, or a payload no
// longer than the file), inflation within a limit (a clear error, or no more
// than the limit), then the skeleton of what inflates when a single-file
// base format recognises it. The first byte chooses whether the rest is
// the whole file (even) or a payload to encrypt first (odd), so that the
// inflation and the skeleton are reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "tests/commun/CheminsEssai.h"
#include "core/InitialisationCore.h"
#include "netbase/ChiffrementRsa.h"
#include "netbase/NetFormatter.h"
#include "netbase/SqueletteNetFichier.h"
#include "platform/Fichiers.h"
#include "platform/Zlib.h"

using namespace kc;

namespace {

constexpr size_t kLimite = size_t{1} << 20;

const platform::TCleRsa& Cle() {
  static const platform::TCleRsa cle =
      platform::TCleRsa::DepuisPem(platform::LireFichier(KC_FUZZ_CLE_CACHE));
  return cle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialise = (InitialiserUnitesCore(), true);
  (void)initialise;
  if (size < 1) return 0;
  const bool chiffrer = data[0] & 1;
  ++data;
  --size;
  std::vector<uint8_t> fichier(data, data + size);
  if (chiffrer) fichier = ChiffrerFluxCache(data, size, Cle());
  std::vector<uint8_t> charge;
  try {
    charge = DechiffrerFluxCache(fichier.data(), fichier.size(), Cle());
  } catch (const std::exception&) {
    return 0;
  }
  if (charge.size() > fichier.size()) std::abort();
  std::vector<uint8_t> image;
  try {
    image = platform::DecompresserZlib(charge.data(), charge.size(), kLimite);
  } catch (const std::exception&) {
    return 0;
  }
  if (image.size() > kLimite) std::abort();
  TMemoryStream flux(image.data(), image.size());
  try {
    TNetFormatterClass classe = ListeNetFormatterClassKC().ClasseDuFlux(flux, "cache.cnb");
    if (!classe) return 0;
    TPossede<TNetFormatter> lecteur = classe->Creer(&flux, nullptr);
    if (auto* mono = dynamic_cast<INetFormatterMonoFichier*>(lecteur.get())) {
      TDecoupeurDonneesBrutesStandard decoupeur(0x8000);
      std::unique_ptr<TSqueletteNetFichier> s = mono->ConstruireSquelette(&decoupeur);
      if (s) (void)TUtilitairesSqueletteNetFichier::SerialiserEmpreintes(*s);
    }
  } catch (const std::exception&) {
  }
  return 0;
}
