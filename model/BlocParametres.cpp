/*
 * Cuts a path at one computed position, so the folder part and the name joined together give back
 * the original text.
 */
#include "model/BlocParametres.h"

namespace kc {

namespace {

// The position just after the folder part of the path.
size_t FinDossier(std::string_view chemin) {
  size_t fin = 0;
  for (size_t i = 0; i < chemin.size(); ++i) {
    const char c = chemin[i];
    const bool lecteur = c == ':' && i == 1 &&
                         ((chemin[0] >= 'A' && chemin[0] <= 'Z') || (chemin[0] >= 'a' && chemin[0] <= 'z'));
    // Later matches overwrite earlier ones: "C:\a\b" ends at 5, "C:b" at 2, and "b" stays at 0, an
    // empty folder.
    if (c == '\\' || c == '/' || lecteur) fin = i + 1;
  }
  return fin;
}

}  // namespace

std::string DossierDuChemin(std::string_view chemin) { return std::string(chemin.substr(0, FinDossier(chemin))); }

std::string NomDuChemin(std::string_view chemin) { return std::string(chemin.substr(FinDossier(chemin))); }

}  // namespace kc
