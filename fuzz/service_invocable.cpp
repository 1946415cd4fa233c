// Reads a service description, or the request of a call of the test
// interface executed on a real object, from arbitrary bytes.
// The first byte chooses: even, a description; odd, a request of method
// 3 + (byte / 2) % 9.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/stream/BinaryFormatter.h"
#include "core/base/Exception.h"
#include "core/InitialisationCore.h"
#include "core/rpc/ExecuteurServiceInvocable.h"
#include "core/stream/Stream.h"
#include "tests/core/rpc/ServicesEssai.h"

using namespace kc;

namespace {

struct TEnvironnement {
  Intf<IServiceEssai> service;
  std::unique_ptr<TExecuteurServiceInvocable> executant;
  TEnvironnement() {
    InitialiserUnitesCore();
    TObjetSerialisable::GarantirMetaInfoClasse<essai::TEcouteurSerialisable>();
    TObjetSerialisable::GarantirMetaInfoClasse<TObjetParametreEssai>();
    service = Intf<IServiceEssai>(static_cast<IServiceEssai*>(Nouveau<essai::TServiceEssai>()));
    executant = std::make_unique<TExecuteurServiceInvocable>(InfoServiceDe<IServiceEssai>());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TEnvironnement env;
  if (size < 1) return 0;
  std::string octets(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    if (data[0] % 2 == 0) {
      Intf<IInfoServiceInvocable> info = NouvelleInterface<IInfoServiceInvocable, TInfoServiceInvocable>();
      TMemoryStream flux(octets);
      TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
      info->Deserialiser(&f, TFSTout::Classe());
      TMemoryStream sortie;
      TBinaryFormatter s(TEncodage::UTF8(), false, &sortie);
      info->Serialiser(&s, TFSTout::Classe());
    } else {
      std::string reponse;
      env.executant->Executer(env.service.get(), 3 + (data[0] / 2) % 9, octets, nullptr, reponse);
    }
  } catch (const Exception&) {
  }
  return 0;
}
