// Reads a service description, or the request of a call executed on an
// object, from arbitrary bytes.
// The first byte B chooses: even, a description; odd with (B / 2) even, a
// request of method 3 + (B / 4) % 9 of the test interface on a real object;
// otherwise a request of method 3 + (B / 4) % 66 of IServiceRessource (records,
// open and dynamic arrays, sets, scrambled values) on an object that takes
// every call and answers default values.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/stream/BinaryFormatter.h"
#include "core/base/Exception.h"
#include "core/InitialisationCore.h"
#include "core/rpc/ExecuteurServiceInvocable.h"
#include "core/stream/Stream.h"
#include "model/services/Ressource_idl.h"
#include "tests/core/rpc/ServicesEssai.h"

using namespace kc;

namespace {

// Implements IServiceRessource: every call is taken and leaves the out
// values and the result as they are.
class TServiceRessourceNeutre : public TConcentrateurDInterface {
 public:
  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override {
    if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
    return 0;
  }
};

struct TEnvironnement {
  Intf<IServiceEssai> service;
  std::unique_ptr<TExecuteurServiceInvocable> executant;
  Intf<IInterface> ressource;  // the hub
  IInterface* cibleRessource = nullptr;  // its IServiceRessource, held by the hub
  std::unique_ptr<TExecuteurServiceInvocable> executantRessource;
  TEnvironnement() {
    InitialiserUnitesCore();
    TObjetSerialisable::GarantirMetaInfoClasse<essai::TEcouteurSerialisable>();
    TObjetSerialisable::GarantirMetaInfoClasse<TObjetParametreEssai>();
    service = Intf<IServiceEssai>(static_cast<IServiceEssai*>(Nouveau<essai::TServiceEssai>()));
    executant = std::make_unique<TExecuteurServiceInvocable>(InfoServiceDe<IServiceEssai>());
    auto* neutre = Nouveau<TServiceRessourceNeutre>();
    ressource = Intf<IInterface>(neutre->AsIInterface());
    neutre->Initialiser(InfoServiceDe<IServiceRessource>());
    cibleRessource = neutre->InterfaceGeneree();
    executantRessource = std::make_unique<TExecuteurServiceInvocable>(InfoServiceDe<IServiceRessource>());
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
    } else if ((data[0] / 2) % 2 == 0) {
      std::string reponse;
      env.executant->Executer(env.service.get(), 3 + (data[0] / 4) % 9, octets, nullptr, reponse);
    } else {
      std::string reponse;
      env.executantRessource->Executer(env.cibleRessource, 3 + (data[0] / 4) % 66, octets, nullptr, reponse);
    }
  } catch (const Exception&) {
  }
  return 0;
}
