// The HTTP client's view of outside bytes: a URL split by TrySetUrlComplete
// (a split URL composes again and splits again with the same scheme and port), and an
// answer's status line and header lines fed to the bounded header reader
// (within its bounds, the status a three-digit number, the raw text ending
// with CR LF).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ClientHttp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace kc::platform;
  const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);

  TypeUrlDecomposee u;
  if (u.TrySetUrlComplete(texte)) {
    if (u.NomServeur.empty()) std::abort();
    std::string url;
    if (u.TryGetUrlComplete(url)) {
      TypeUrlDecomposee v;
      if (!v.TrySetUrlComplete(url)) std::abort();
      if (v.PortTcp != u.PortTcp || v.Https != u.Https) std::abort();
    }
    (void)u.AutentificationBasique();
  }

  TEntetesReponseHttp entetes(20, 2048);
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = texte.find('\n', debut);
    fin = fin == std::string_view::npos ? texte.size() : fin + 1;
    entetes.AjouterLigne(texte.substr(debut, fin - debut));
    debut = fin;
  }
  if (entetes.Brutes().size() > 2048) std::abort();
  if (entetes.Statut() < 0 || entetes.Statut() > 999) std::abort();
  if (!entetes.Brutes().empty() && entetes.Brutes().substr(entetes.Brutes().size() - 2) != "\r\n") std::abort();
  (void)entetes.Valeur("Content-Type");
  std::string version, statutTexte;
  long statut = 0;
  if (AnalyserLigneStatut(texte, version, statut, statutTexte) && (statut < 0 || statut > 999)) std::abort();
  return 0;
}
