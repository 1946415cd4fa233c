// Stream transfers from arbitrary bytes, as a data server sends them. The
// first byte chooses:
//  0-4: the bytes are the reply of one of the five transfer commands, read
//       into the order that was sent (a chunk request asked 65536 bytes):
//       a clear error or fields within their bounds (a chunk never longer
//       than the bytes given);
//  5:   the bytes are a stream description, read with the expected class
//       TInfosFlux: a clear error, or a description that is written again
//       and must read back, whole, to a description written the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/CommandesTransfertFlux.h"
#include "core/InitialisationCore.h"
#include "core/stream/BinaryFormatter.h"
#include "netbase/Commandes.h"
#include "netbase/UtilitairesTransfertBase.h"

using namespace kc;

namespace {

std::string Ecrire(TInfosFlux& d) {
  TMemoryStream flux;
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  f.EcrireInstance(&d, TFSTout::Classe());
  return std::string(flux.Octets());
}

void Description(const uint8_t* data, size_t size) {
  TMemoryStream flux(data, size);
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  TPossede<TObjet> lu;
  try {
    lu = f.LireInstance(TFSTout::Classe(), &TInfosFlux::ClasseInfo());
  } catch (const std::exception&) {
    return;
  }
  auto* d = dynamic_cast<TInfosFlux*>(lu.get());
  if (!lu) return;
  if (!d) std::abort();
  // What the writer wrote must be accepted by the reader, and be the same
  // description: the same bytes when written again.
  const std::string une = Ecrire(*d);
  TMemoryStream relu(une.data(), une.size());
  TBinaryFormatter g(TEncodage::UTF8(), false, &relu);
  TPossede<TObjet> encore;
  try {
    encore = g.LireInstance(TFSTout::Classe(), &TInfosFlux::ClasseInfo());
  } catch (...) {
    std::abort();
  }
  auto* e = dynamic_cast<TInfosFlux*>(encore.get());
  if (!e || Ecrire(*e) != une) std::abort();
}

template <class T>
void Reponse(const uint8_t* data, size_t size, size_t limite) {
  TPossede<T> c(Nouveau<T>());
  if constexpr (std::is_same_v<T, TCommandeDemanderFlux>) c->FNombre = 65536;
  try {
    LireReponseOrdre(*c, data, size, nullptr);
  } catch (const std::exception&) {
    return;
  }
  if constexpr (std::is_same_v<T, TCommandeDemanderFlux>)
    if (c->FOctets.size() > limite) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialise = (InitialiserUnitesCore(), InitialiserUnitesNetBase(),
                                  InitialiserUnitesClientServeur(), true);
  (void)initialise;
  if (size < 1) return 0;
  const uint8_t choix = data[0] % 6;
  ++data;
  --size;
  switch (choix) {
    case 0: Reponse<TCommandeDemanderInfosFlux>(data, size, size); break;
    case 1: Reponse<TCommandeDemanderFlux>(data, size, size); break;
    case 2: Reponse<TCommandeEnvoyerInfosFlux>(data, size, size); break;
    case 3: Reponse<TCommandeEnvoyerFlux>(data, size, size); break;
    case 4: Reponse<TCommandeSignalerTransfertFluxTermine>(data, size, size); break;
    default: Description(data, size); break;
  }
  return 0;
}
