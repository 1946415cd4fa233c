// Table bodies and modification commands read from arbitrary bytes into a
// test table, as they come from base files and from the data server. The
// first byte chooses: 0 a table body, 1 an "MA" command, 2 an "SB", 3 a "NO";
// each command read is executed; 4 a body of report-card templates (option
// sets), 5 a body of history links of students (references by genre).
// Reading must end with a clear error or a result; a body read is written and
// read again into a new base, which must hold the same articles (but those
// whose conversion refuses them).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/netbase/BaseNetEssai.h"
#include "tests/netbase/BaseNetNotationEssai.h"

using namespace kc;
using namespace essai_net;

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

// A body read into one of the tables of the notation base, written and read
// again: the same number of articles.
template <class Table>
void CorpsNotation(const uint8_t* data, size_t size, Table* TBaseNetNotationEssai::*table) {
  TBaseNetNotationEssai lue;
  auto lire = [](TBaseNetNotationEssai& b, Table* TBaseNetNotationEssai::*t, const uint8_t* d, size_t n) {
    TMemoryStream flux(d, n);
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    try {
      (b.*t)->Deserialiser(f.get(), TFSTout::Classe());
    } catch (const Exception&) {
    }
  };
  lire(lue, table, data, size);
  const uint32_t lus = (lue.*table)->Xi()->GetNbArticles();
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    try {
      (lue.*table)->Serialiser(f.get(), TFSTout::Classe());
    } catch (const EExceptionSerializationNetDonnee&) {
    }
  }
  const std::vector<uint8_t> octets = Octets(flux);
  TBaseNetNotationEssai relue;
  lire(relue, table, octets.data(), octets.size());
  if ((relue.*table)->Xi()->GetNbArticles() != lus) std::abort();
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
      CorpsNotation(reste, n, &TBaseNetNotationEssai::Maquettes);
      return 0;
    case 5:
      CorpsNotation(reste, n, &TBaseNetNotationEssai::Membres);
      return 0;
    default:
      LireCommande<TCommandeNotification>(b, reste, n);
      break;
  }
  return 0;
}
