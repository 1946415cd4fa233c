// Reads a service description, or the request of a call executed on an
// object, from arbitrary bytes.
// The first byte B chooses: even, a description; odd with (B / 2) even, a
// request of method 3 + (B / 4) % 9 of the test interface on a real object;
// otherwise, with K = B / 4, a request of a business-service interface on an
// object that takes every call and answers default values: below 48, method
// 3 + K of IServiceRessource (records, open and dynamic arrays, sets,
// scrambled values); from 48 the second byte C chooses: even, method 3 + K of
// IServiceRessource; else method 3 + (C / 4) % 8 of IServiceGroupeUtilisateurs
// (byte arrays) when (C / 2) is even, of IServiceBasePubliee (GUIDs out)
// otherwise; the request follows C.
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
#include "model/services/ServeurDonnees_idl.h"
#include "tests/core/rpc/ServicesEssai.h"

using namespace kc;

namespace {

// Implements a business-service interface: every call is taken and leaves
// the out values and the result as they are.
class TServiceNeutre : public TConcentrateurDInterface {
 public:
  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override {
    if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
    return 0;
  }
};

struct TEnvironnement {
  Intf<IServiceEssai> service;
  std::unique_ptr<TExecuteurServiceInvocable> executant;
  struct TCible {
    Intf<IInterface> hub;
    IInterface* generee = nullptr;  // its generated interface, held by the hub
    std::unique_ptr<TExecuteurServiceInvocable> executant;
    int32_t methodes = 0;
  };
  TCible cibles[3];  // IServiceRessource, IServiceGroupeUtilisateurs, IServiceBasePubliee

  template <class I>
  static void Preparer(TCible& c) {
    Intf<IInfoServiceInvocable> info = InfoServiceDe<I>();
    auto* neutre = Nouveau<TServiceNeutre>();
    c.hub = Intf<IInterface>(neutre->AsIInterface());
    neutre->Initialiser(info);
    c.generee = neutre->InterfaceGeneree();
    c.executant = std::make_unique<TExecuteurServiceInvocable>(info);
    c.methodes = static_cast<int32_t>(I::InfoType().Interface->Methodes.size());
  }

  TEnvironnement() {
    InitialiserUnitesCore();
    TObjetSerialisable::GarantirMetaInfoClasse<essai::TEcouteurSerialisable>();
    TObjetSerialisable::GarantirMetaInfoClasse<TObjetParametreEssai>();
    service = Intf<IServiceEssai>(static_cast<IServiceEssai*>(Nouveau<essai::TServiceEssai>()));
    executant = std::make_unique<TExecuteurServiceInvocable>(InfoServiceDe<IServiceEssai>());
    Preparer<IServiceRessource>(cibles[0]);
    Preparer<IServiceGroupeUtilisateurs>(cibles[1]);
    Preparer<IServiceBasePubliee>(cibles[2]);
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
      int32_t k = data[0] / 4;
      TEnvironnement::TCible* c = &env.cibles[0];
      int32_t methode = 3 + k % c->methodes;
      if (k >= 48 && !octets.empty() && octets[0] % 2 != 0) {
        uint8_t choix = static_cast<uint8_t>(octets[0]);
        octets.erase(0, 1);
        c = &env.cibles[(choix / 2) % 2 == 0 ? 1 : 2];
        methode = 3 + (choix / 4) % c->methodes;
      }
      c->executant->Executer(c->generee, methode, octets, nullptr, reponse);
    }
  } catch (const Exception&) {
  }
  return 0;
}
