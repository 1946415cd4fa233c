// The command line from arbitrary bytes (parameters separated by NUL): the
// switches the program routine asks for, and the hosted-installation
// parameters decoded from raw parameter 2. A decoded text must encode to a
// text that decodes to the same parameters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/InformationApplication.h"
#include "app/LigneDeCommande.h"
#include "modes/ParamInstallationHebergee.h"
#include "core/base/Exception.h"

namespace {

// Compares field by field the four values the round trip below must keep; a difference in any
// other field would pass unnoticed.
bool Egaux(const kc::TypeParamInstallationHebergee& a, const kc::TypeParamInstallationHebergee& b) {
  return a.ConfigInstallationServiceNT.Action == b.ConfigInstallationServiceNT.Action &&
         a.ConfigInstallationServiceNT.GUID == b.ConfigInstallationServiceNT.GUID &&
         a.ConfigAdministrationDistance.AdresseEcoute == b.ConfigAdministrationDistance.AdresseEcoute &&
         a.ConfigAdministrationDistance.PortEcoute == b.ConfigAdministrationDistance.PortEcoute;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string tout(reinterpret_cast<const char*>(data), size);
  // Index 0 holds a fixed program path, so the first piece of the input becomes parameter 1.
  std::vector<std::string> parametres{"/opt/kc/ServiceWeb"};
  // The bound is <= so that an empty input still gives one empty parameter, and "a" followed by
  // NUL gives "a" and "". The cap of 64 counts the program path; whatever follows is dropped.
  for (size_t debut = 0; debut <= tout.size() && parametres.size() < 64;) {
    size_t fin = tout.find('\0', debut);
    if (fin == std::string::npos) fin = tout.size();
    parametres.push_back(tout.substr(debut, fin - debut));
    // After the last piece fin equals the size, so debut passes it and the loop ends.
    debut = fin + 1;
  }
  kc::TLigneDeCommande::DefinirParametres(parametres);
  const int n = kc::TLigneDeCommande::ParamCount();
  // The count must leave out the program path, hence strictly below the size.
  if (n < 0 || static_cast<size_t>(n) >= parametres.size()) std::abort();
  // Goes one index past each end, -1 and n + 1, since those must be survived too.
  for (int i = -1; i <= n + 1; ++i) kc::TLigneDeCommande::ParamStr(i);
  std::string valeur;
  for (const char* c : {"maj", "testmaj", "Serveur", "Plannings", ""}) {
    kc::TLigneDeCommande::ParametrePresent(c);
    kc::TLigneDeCommande::ValeurParam(c, valeur);
  }
  std::string serveur;
  kc::TLigneDeCommande::ValeurParam("Serveur", serveur);
  kc::CreerContexteExecution(serveur);

  const auto& bruts = kc::TLigneDeCommande::ParametresBruts();
  // Tries raw parameters 1 to 3, whichever exist; a refused one does not stop the next.
  for (size_t i = 1; i < bruts.size() && i < 4; ++i) {
    try {
      const kc::TypeParamInstallationHebergee p = kc::DecoderParamInstallationHebergee(bruts[i]);
      const std::string encode = kc::EncoderParamInstallationHebergee(p);
      if (!Egaux(kc::DecoderParamInstallationHebergee(encode), p)) std::abort();
    } catch (const kc::Exception&) {
    }
  }
  return 0;
}
