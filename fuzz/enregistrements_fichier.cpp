// File records and "MP" commands read from arbitrary bytes, as they come
// from base files and the data server. The first byte chooses: even, a file
// record through the codec; odd, an "MP" command read against a base that
// has the "PARAMBASE" datum (a block "TPS" with its parameter object, a
// block "VIDE" without), then executed. Reading must end with a clear
// error or a value; a record read is written, and its bytes read again must
// give the same bytes; a command read is written and read again.
// The base of the commands is made once, and again after a command was read
// and executed against it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/stream/BinaryFormatter.h"
#include "netbase/ParametresBaseNet.h"
#include "tests/netbase/BaseNetEssai.h"
#include "tests/netbase/ParametresBaseEssai.h"
#include "tests/netbase/EnregistrementFichierEssai.h"

using namespace kc;
using namespace essai_codec;

namespace {

std::string Ecrire(const TypeNetEssai& r) {
  TMemoryStream flux;
  {
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    TCodecEnregistrement<TypeNetEssai>::Instance().Ecrire(&f, r);
  }
  return std::string(flux.Octets());
}

void Enregistrement(const uint8_t* data, size_t size) {
  const auto& codec = TCodecEnregistrement<TypeNetEssai>::Instance();
  TypeNetEssai r;
  try {
    TMemoryStream flux(data, size);
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    codec.Lire(&f, r);
  } catch (const Exception&) {
    return;
  }
  const std::string premier = Ecrire(r);
  TypeNetEssai relu;
  TMemoryStream flux(premier.data(), premier.size());
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  codec.Lire(&f, relu);
  if (Ecrire(relu) != premier) std::abort();
}

// Reads an "MP" from the bytes against the base; null on a clear error.
Intf<IFSFichierCommandes> LireMP(essai_net::TBaseNetEssai& b, const void* data, size_t size,
                                 TCommandeModificationParametreBase*& lu) {
  TMemoryStream flux(data, size);
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  f->SetContexte(b.Contexte());
  lu = Nouveau<TCommandeModificationParametreBase>();
  Intf<IFSFichierCommandes> garde(static_cast<IFSFichierCommandes*>(lu));
  try {
    lu->Deserialiser(f.get(), TFSFichierCommandes::Classe());
  } catch (const Exception&) {
    return nullptr;
  }
  return garde;
}

bool gBaseModifiee = false;

std::unique_ptr<essai_net::TBaseParametres>& Base() {
  static std::unique_ptr<essai_net::TBaseParametres>* base = new std::unique_ptr<essai_net::TBaseParametres>();
  if (!*base) *base = std::make_unique<essai_net::TBaseParametres>();
  return *base;
}

void CommandeMP(const uint8_t* data, size_t size) {
  essai_net::TBaseNetEssai& b = Base()->b;
  TCommandeModificationParametreBase* lu = nullptr;
  Intf<IFSFichierCommandes> garde = LireMP(b, data, size, lu);
  if (!garde) return;
  gBaseModifiee = true;
  Intf<IResultat> erreur;
  try {
    lu->ExecuterCommande(erreur);
  } catch (const Exception&) {
  }
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    lu->Serialiser(f.get(), TFSFichierCommandes::Classe());
  }
  const std::string octets(flux.Octets());
  TCommandeModificationParametreBase* relu = nullptr;
  Intf<IFSFichierCommandes> garde2 = LireMP(b, octets.data(), octets.size(), relu);
  if (!garde2 || relu->Tag() != lu->Tag() || relu->Operation() != lu->Operation() ||
      relu->Arguments().Nombre() != lu->Arguments().Nombre())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Base();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (gBaseModifiee) {
    Base().reset();
    gBaseModifiee = false;
  }
  if (data[0] % 2 == 0)
    Enregistrement(data + 1, size - 1);
  else
    CommandeMP(data + 1, size - 1);
  return 0;
}
