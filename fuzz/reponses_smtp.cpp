// The SMTP reply reader on a server's bytes cut at arbitrary places: the
// same bytes read whole or in pieces give the same replies or the same
// refusal; every reply taken ends with a last line "ddd" and stays within
// the bounds. The same bytes as a SOAP answer: the fault test never raises,
// and an answer the envelope's reader raises as a fault passes the test.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "fuzz/LecteurOctets.h"
#include "output/ClientSmtp.h"
#include "output/ClientSoap.h"

namespace {

// The replies read from the pieces, then "!" when the reader refused.
std::vector<std::string> Lire(const std::vector<std::string>& morceaux) {
  std::vector<std::string> r;
  kc::TLecteurReponseSmtp l;
  try {
    for (const std::string& m : morceaux) {
      l.Ajouter(m);
      while (l.Complete()) r.push_back(l.Prendre());
    }
  } catch (const kc::Exception&) {
    r.push_back("!");
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TLecteur f{data, size};
  const uint8_t coupe = f.Octet();
  const std::string texte = f.Octets(size);
  std::vector<std::string> morceaux;
  const size_t pas = coupe == 0 ? 1 : coupe;
  for (size_t i = 0; i < texte.size(); i += pas) morceaux.push_back(texte.substr(i, pas));
  const std::vector<std::string> entier = Lire({texte});
  if (Lire(morceaux) != entier) std::abort();
  for (const std::string& r : entier) {
    if (r == "!") continue;
    if (r.size() < 5 || r.compare(r.size() - 2, 2, "\r\n") != 0) std::abort();
    const size_t debut = r.rfind("\r\n", r.size() - 3);
    const std::string derniere = r.substr(debut == std::string::npos ? 0 : debut + 2);
    if (derniere[3] != ' ' && derniere[3] != '\r') std::abort();
    if (r.size() > kc::TLecteurReponseSmtp::kLongueurLigneMax * kc::TLecteurReponseSmtp::kNombreLignesMax) std::abort();
  }
  for (bool soap12 : {false, true}) {
    const bool faute = kc::EstFauteSoap("text/xml", texte, soap12);
    if (kc::EstFauteSoap("text/plain", texte, soap12)) std::abort();
    try {
      kc::LireEnveloppeSoap(texte, soap12);
    } catch (const kc::EFauteSoap&) {
      if (!faute) std::abort();
    } catch (const kc::Exception&) {
    }
  }
  return 0;
}
