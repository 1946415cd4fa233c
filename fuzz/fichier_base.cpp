// Base files and command blocks read from arbitrary bytes into the test base,
// as they come from disk and from the data server. The first byte chooses:
// even, a whole base file (header, PARAM, DATA and CMD sections); odd, a
// command block applied by the data server's command reader. Reading must
// end with a storage error or a result: anything else aborts.
// The test base is made once and made again only after an input that may
// have changed it: a file whose header was read, or commands that changed
// its articles.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "netbase/LectureCommandes.h"
#include "tests/netbase/FichierNetEssai.h"

using namespace kc;
using namespace essai_net;

namespace {

bool gBaseModifiee = false;

std::unique_ptr<TBaseNetEssai>& Base() {
  static std::unique_ptr<TBaseNetEssai>* base = new std::unique_ptr<TBaseNetEssai>();
  if (!*base) *base = std::make_unique<TBaseNetEssai>();
  return *base;
}

// The articles of the base and its ident counter, as text.
std::string Etat(TBaseNetEssai& b) {
  std::string t = std::to_string(b.Xi->FArticles->CompteurIdent()) + ";";
  for (uint32_t n : b.Xi->FArticles->Numeros()) {
    const TypeArticleEssai* a = b.Xi->FArticles->Donnees(n);
    t += std::to_string(n) + ":" + std::to_string(a->Ident) + ":" + a->Nom + ":" + std::to_string(a->Valeur) + ";";
  }
  return t;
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
  if (data[0] % 2 == 1) {
    // Every failure is answered, none raised.
    TJournauxInstalles journaux;
    const std::string avant = Etat(b);
    TLectureEcritureCommandesModifications lecture(ListeNetFormatterClassKC(), Intf<IInterface>(b.Contexte()));
    try {
      lecture.LireCommandes(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    } catch (...) {
      std::abort();
    }
    gBaseModifiee = Etat(b) != avant;
    return 0;
  }
  TFichierNetEssai fichier(b);
  TMemoryStream flux(data + 1, size - 1);
  TPossede<TNetFormatter> f = ClasseSupFormatterKalMonoFichier()->Creer(&flux, &fichier);
  f->SetContexte(b.Contexte());
  try {
    Intf<IResultat> e;
    f->LireEntete(e);
    gBaseModifiee = true;
    while (f->DonneeSuivante()) f->LireDonnee(e);
    for (int i = 0; i < 100000 && f->CommandeSuivante(); ++i) {
      TPossede<TCommandeModification> c = f->LireCommande(e);
      c->ExecuterCommande(e);
    }
  } catch (const EExceptionNet&) {
  } catch (...) {
    std::abort();
  }
  return 0;
}
