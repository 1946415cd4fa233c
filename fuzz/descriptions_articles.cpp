// Article serialisers and annex-data managers read from arbitrary bytes
// through the context of a test base, as a peer's service descriptions and
// call values arrive: objects of the serialiser classes, each followed by one
// value read with it. The first byte chooses: even, serialisers and values;
// odd, an annex-data manager and the annex data it is asked to apply. Every
// failure must be one of the program's exceptions; anything else aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "netbase/SerialisateursArticles.h"
#include "tests/netbase/BaseNetEssai.h"

using namespace kc;
using namespace essai_net;

namespace {

// The test base with its three articles, made once: reading serialisers and
// values only looks articles up; a base that an annex-data manager was given
// data to apply is made again for the next input.
bool gBaseModifiee = false;

std::unique_ptr<TBaseNetEssai>& Base() {
  static std::unique_ptr<TBaseNetEssai>* base = new std::unique_ptr<TBaseNetEssai>();
  if (!*base) {
    *base = std::make_unique<TBaseNetEssai>();
    for (uint32_t i = 1; i <= 3; ++i) (*base)->Creer("article" + std::to_string(i), i);
  }
  return *base;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Base();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (gBaseModifiee) {
    Base().reset();
    gBaseModifiee = false;
  }
  TBaseNetEssai& b = *Base();
  TMemoryStream flux(data + 1, size - 1);
  TBinaryFormatter formateur(TEncodage::UTF8(), false, &flux);
  formateur.SetContexte(b.Contexte());
  try {
    if (data[0] % 2 == 1) {
      Intf<IInterface> lu;
      formateur.LireObjet(TFSTout::Classe(), lu, &TGestionDonneesAnnexesBaseXi::ClasseInfo());
      Intf<netbase::IGestionDonneesAnnexes> g = lu ? lu.Query<netbase::IGestionDonneesAnnexes>() : nullptr;
      if (!g) return 0;
      gBaseModifiee = true;
      std::vector<uint8_t> annexes(static_cast<size_t>(flux.Restant()));
      if (!annexes.empty()) flux.ReadBuffer(annexes.data(), static_cast<int64_t>(annexes.size()));
      Intf<IInterface> jeton;
      g->AppliquerDonneesAnnexes(annexes, jeton);
      g->TerminerTransaction(jeton.get(), true);
      return 0;
    }
    for (int i = 0; i < 64 && flux.Restant() > 0; ++i) {
      Intf<IInterface> lu;
      formateur.LireObjet(TFSTout::Classe(), lu, &TSerialisateurParametre::ClasseInfo());
      Intf<ISerialisateurParametre> s = lu ? lu.Query<ISerialisateurParametre>() : nullptr;
      if (!s) continue;
      TConteneurParametre* c = s->CreerConteneur("Valeur");
      struct TGarde {
        ISerialisateurParametre* s;
        TConteneurParametre* c;
        ~TGarde() { s->DetruireConteneur(c, true); }
      } garde{s.get(), c};
      s->FormateurVersConteneur(c, &formateur, false);
    }
  } catch (const Exception&) {
  } catch (...) {
    std::abort();
  }
  return 0;
}
