// A base image read from arbitrary bytes into the test base of two tables,
// as the data server sends one (LireBaseDepuisStream): header, PARAM, DATA
// sections of the file's version (the items declared for it), then the CMD
// sections replayed. The reading must end with a storage error or a loaded
// base; a loaded base written again must read back. Anything else aborts.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TJournauxInstalles journaux;
  TBaseFichierEssai b;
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
    TBaseFichierEssai r;
    Lire(r, reecrit.Octets());
    if (r.Noms().size() > b.Noms().size()) std::abort();
  } catch (...) {
    std::abort();
  }
  return 0;
}
