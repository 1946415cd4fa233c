// The data server's minimal stream, arbitrary bytes, rebuilt against a small
// client file: either refused with the integrity message, or bytes no
// longer than the two inputs together; no read may leave the inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/InitialisationCore.h"
#include "core/base/Exception.h"
#include "core/stream/Stream.h"
#include "netbase/NetFormatter.h"
#include "netbase/SqueletteNetFichier.h"
#include "tests/netbase/SqueletteEssai.h"

namespace {

using namespace kc;

struct TClient {
  std::vector<uint8_t> Octets;
  std::unique_ptr<TSqueletteNetFichier> Squelette;
  TDecoupeurDonneesBrutesStandard Decoupeur{64};
  TClient() {
    essai_squelette::TFichierEssai f;
    f.Donnees = {{"PARAMBASE", {}}, {"COURS", essai_squelette::Motif(200, 1)}, {"NOTIFICATIONS", essai_squelette::Motif(9, 2)}};
    f.Commandes = {essai_squelette::Motif(5, 3)};
    Octets = f.Octets();
    TMemoryStream flux(Octets.data(), Octets.size());
    TPossede<TNetFormatter> formateur = ClasseSupFormatterKalMonoFichier()->Creer(&flux, nullptr);
    Squelette = dynamic_cast<TNetDatabaseFormatter&>(*formateur).ConstruireSquelette(&Decoupeur);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialise = (InitialiserUnitesCore(), true);
  (void)initialise;
  static const TClient client;
  const std::vector<uint8_t> minimal(data, data + size);
  TMemoryStream copie(client.Octets.data(), client.Octets.size());
  try {
    const std::vector<uint8_t> r = TUtilitairesSqueletteNetFichier::ReconstituerFluxComplet(minimal, copie, *client.Squelette);
    // Each element of the client's copy is taken at most once.
    if (r.size() > size + client.Octets.size()) std::abort();
  } catch (const Exception&) {
  }
  return 0;
}
