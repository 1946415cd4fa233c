// Service proxies and results (array-operation results among them) read from
// arbitrary bytes, as they come from the data server, through a small base's
// serialisation context. The first byte chooses: even, a proxy; odd, a
// result. Reading must end with a clear error or an object; an object read is
// written, read again and written again, and both writings must match.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatsBase.h"
#include "tests/clientserver/orders/InterfacesProxiesEssai_idl.h"
#include "tests/netbase/BaseNetEssai.h"

using namespace kc;

namespace {

struct TEnvironnement {
  essai_net::TBaseNetEssai base;
  TEnvironnement() {
    InitialiserUnitesClientServeur();
    InitialiserUnitesPlacement();
    DeclarerInterfaceService<IServiceCalculEssai>();
    for (const char* nom : {"a", "b", "c"}) base.Creer(nom, 1);
  }
};

Intf<IInterface> Lire(const std::string& octets, TClasse attendue, IInterface* contexte) {
  TMemoryStream flux(TMemoryStream::Vue, octets);
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  f.SetContexte(contexte);
  Intf<IInterface> objet;
  f.LireObjet(TFSTout::Classe(), objet, attendue);
  return objet;
}

std::string Ecrire(IInterface* objet) {
  TMemoryStream flux;
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  f.EcrireObjet(objet, TFSTout::Classe());
  return std::string(flux.Octets());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TEnvironnement env;
  if (size < 1) return 0;
  const std::string octets(reinterpret_cast<const char*>(data + 1), size - 1);
  const TClasse attendue =
      data[0] % 2 == 0 ? &TProxyServiceInvocable::ClasseInfo() : &TResultat::ClasseInfo();
  IInterface* contexte = env.base.Contexte();
  Intf<IInterface> objet;
  try {
    objet = Lire(octets, attendue, contexte);
  } catch (const Exception&) {
    return 0;
  }
  if (!objet) return 0;
  if (Intf<IProxyServiceInvocable> p = objet.Query<IProxyServiceInvocable>()) {
    // A known interface answers its hub's interface, an unknown one nothing.
    Intf<IInterface> service;
    p->QueryInterface(p->GetGuidService(), service.put());
  }
  // What was read is written again, and reads back to the same bytes.
  const std::string premier = Ecrire(objet.get());
  const std::string second = Ecrire(Lire(premier, attendue, contexte).get());
  if (premier != second) std::abort();
  return 0;
}
