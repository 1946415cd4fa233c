// Base files and command blocks read from arbitrary bytes into the test base,
// as they come from disk and from the data server. The first byte chooses:
// even, a whole base file (header, PARAM, DATA and CMD sections); odd, a
// command block applied by the data server's command reader. Reading must
// end with a storage error or a result: anything else aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "netbase/LectureCommandes.h"
#include "tests/netbase/FichierNetEssai.h"

using namespace kc;
using namespace essai_net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  TBaseNetEssai b;
  if (data[0] % 2 == 1) {
    // Every failure is answered, none raised.
    TJournauxInstalles journaux;
    TLectureEcritureCommandesModifications lecture(ListeNetFormatterClassKC(), Intf<IInterface>(b.Contexte()));
    try {
      lecture.LireCommandes(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    } catch (...) {
      std::abort();
    }
    return 0;
  }
  TFichierNetEssai fichier(b);
  TMemoryStream flux(data + 1, size - 1);
  TPossede<TNetFormatter> f = ClasseSupFormatterKalMonoFichier()->Creer(&flux, &fichier);
  f->SetContexte(b.Contexte());
  try {
    Intf<IResultat> e;
    f->LireEntete(e);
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
