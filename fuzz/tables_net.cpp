// Table bodies and modification commands read from arbitrary bytes into a
// test table, as they come from base files and from the data server. The
// first byte chooses: 0 a table body, 1 an "MA" command, 2 an "SB", 3 a "NO";
// each command read is executed; 4 a body of journeys between sites, 5 a
// body of staff, into the model's tables (their unique and filtered indexes,
// their references to sites, civilities and user copies). Reading must end
// with a clear error or a result; a body read is written and read again into
// a new base, which must hold the same articles (but those whose conversion
// refuses them).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/netbase/BaseEntourageNetEssai.h"

using namespace kc;
using namespace essai_net;
using essai_entourage::TBaseEntourageNet;

namespace {

void LireCorps(TBaseNetEssai& b, const uint8_t* data, size_t size) {
  TMemoryStream flux(data, size);
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  try {
    b.Table->Deserialiser(f.get(), TFSTout::Classe());
  } catch (const Exception&) {
  }
}

void RelireCorps(TBaseNetEssai& b) {
  uint32_t refuses = 0;
  for (uint32_t n : b.Xi->FArticles->Numeros())
    if (b.Xi->FArticles->Donnees(n)->Nom == "refus") ++refuses;
  const uint32_t attendus = b.Xi->FArticles->GetNbArticles() - refuses;
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    try {
      b.Table->Serialiser(f.get(), TFSTout::Classe());
    } catch (const EExceptionSerializationNetDonnee&) {
    }
  }
  const std::vector<uint8_t> octets = Octets(flux);
  TBaseNetEssai relue;
  LireCorps(relue, octets.data(), octets.size());
  if (relue.Xi->FArticles->GetNbArticles() != attendus) std::abort();
}

template <class C>
void LireCommande(TBaseNetEssai& b, const uint8_t* data, size_t size) {
  TMemoryStream flux(data, size);
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  f->SetContexte(b.Contexte());
  Intf<IFSFichierCommandes> garde(static_cast<IFSFichierCommandes*>(Nouveau<C>()));
  auto* commande = static_cast<C*>(garde.get());
  try {
    commande->Deserialiser(f.get(), TFSFichierCommandes::Classe());
    Intf<IResultat> erreur;
    commande->ExecuterCommande(erreur);
  } catch (const Exception&) {
  }
}

// Reads the body into the chosen table, then checks that what was read
// reads again from what it writes.
void CorpsEntourage(bool personnels, const uint8_t* data, size_t size) {
  auto table = [personnels](TBaseEntourageNet& b) -> TNetXi* {
    return personnels ? static_cast<TNetXi*>(b.Personnels) : static_cast<TNetXi*>(b.Trajets);
  };
  auto xi = [personnels](TBaseEntourageNet& b) -> TXiClientServeur_* {
    return personnels ? static_cast<TXiClientServeur_*>(b.Xi->FPersonnels)
                      : static_cast<TXiClientServeur_*>(b.Xi->FTrajets);
  };
  TBaseEntourageNet lue;
  {
    TMemoryStream flux(data, size);
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    try {
      table(lue)->Deserialiser(f.get(), TFSTout::Classe());
    } catch (const Exception&) {
    }
  }
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    table(lue)->Serialiser(f.get(), TFSTout::Classe());
  }
  flux.SetPosition(0);
  TBaseEntourageNet relue;
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  table(relue)->Deserialiser(f.get(), TFSTout::Classe());
  if (xi(relue)->GetNbArticles() != xi(lue)->GetNbArticles()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TBaseNetEssai b;
  b.Creer("a", 1);
  b.Creer("b", 2);
  const uint8_t* reste = data + 1;
  const size_t n = size - 1;
  switch (data[0] % 6) {
    case 0: {
      TBaseNetEssai vide;
      LireCorps(vide, reste, n);
      RelireCorps(vide);
      break;
    }
    case 1:
      LireCommande<TCommandeModificationArticleElementaire>(b, reste, n);
      break;
    case 2:
      LireCommande<TCommandeSuppressionArticlesBatch>(b, reste, n);
      break;
    case 4:
      CorpsEntourage(false, reste, n);
      return 0;
    case 5:
      CorpsEntourage(true, reste, n);
      return 0;
    default:
      LireCommande<TCommandeNotification>(b, reste, n);
      break;
  }
  return 0;
}
