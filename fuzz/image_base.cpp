// A base image read from arbitrary bytes into the test base of two tables,
// as the data server sends one (LireBaseDepuisStream): header, PARAM, DATA
// sections of the file's version (the items of that version), then the CMD
// sections replayed. The reading must end with a storage error or a loaded
// base; a loaded base is written again and that image must read back, loaded,
// with the same version and no more articles. Anything else aborts.
// The two bases are made once: a base reading an image starts from empty
// tables and takes the image's version, as a client's base does with each
// image the data server sends; only the journal and the events recorded are
// emptied between inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/netbase/BaseFichierEssai.h"

using namespace kc;
using namespace essai_net;

namespace {

void Lire(TBaseFichierEssai& b, std::string_view image) {
  TMemoryStream recu;
  TBinaryFormatter envoi(TEncodage::UTF8(), false, &recu);
  TMemoryStream source(TMemoryStream::Vue, image);
  envoi.EcrireFlux(source);
  recu.SetPosition(0);
  TBinaryFormatter lecture(TEncodage::UTF8(), false, &recu);
  Intf<IResultat> e;
  b.Net->LireBaseDepuisStream(&lecture, nullptr, nullptr, e);
}

struct TEnvironnement {
  TJournauxInstalles Journaux;
  TBaseFichierEssai Lue;
  TBaseFichierEssai Relue;
};

TEnvironnement* Environnement() {
  static TEnvironnement* env = new TEnvironnement();
  return env;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Environnement();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TEnvironnement& env = *Environnement();
  env.Journaux.Entrees().clear();
  env.Lue.Evenements.Vus.clear();
  env.Relue.Evenements.Vus.clear();
  TBaseFichierEssai& b = env.Lue;
  const std::string_view image(reinterpret_cast<const char*>(data), size);
  try {
    Lire(b, image);
  } catch (const EExceptionNet&) {
    if (b.Net->EstChargee() || b.Net->EstLectureFlux()) std::abort();
    return 0;
  } catch (...) {
    std::abort();
  }
  // What was read is written and read again.
  try {
    TMemoryStream reecrit;
    Intf<IResultat> e;
    b.Net->EcrireDansStream(reecrit, nullptr, e);
    TBaseFichierEssai& r = env.Relue;
    Lire(r, reecrit.Octets());
    if (!r.Net->EstChargee()) std::abort();
    if (r.Net->VersionFichier() != TypeVersion(b.Net->VersionFichier(), 4)) std::abort();
    if (r.Noms().size() > b.Noms().size()) std::abort();
  } catch (...) {
    std::abort();
  }
  return 0;
}
