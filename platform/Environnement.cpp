#include "platform/Environnement.h"

#include <cstdlib>

#include "platform/Chemins.h"

namespace kc::platform {

std::optional<std::string> VariableEnvironnement(const char* nom) {
  const char* v = std::getenv(nom);
  if (!v) return std::nullopt;
  return std::string(v);
}

std::string ValeurEnvironnement(const char* nom) { return VariableEnvironnement(nom).value_or(std::string()); }

bool SessionGraphique() { return !ValeurEnvironnement("DISPLAY").empty() || !ValeurEnvironnement("WAYLAND_DISPLAY").empty(); }

std::string DossierTemporaire() {
  std::string r = ValeurEnvironnement("TMPDIR");
  if (r.empty()) r = "/tmp";
  if (r.back() != '/') r += '/';
  return r;
}

std::string DossierUtilisateur(const char* variable, std::string_view sousDossierHome) {
  std::string xdg = ValeurEnvironnement(variable);
  if (!xdg.empty() && xdg.front() == '/') return xdg;
  std::string home = ValeurEnvironnement("HOME");
  if (home.empty() || home.front() != '/')
    throw EErreurChemin(std::string("No per-user folder: neither ") + variable + " nor HOME holds an absolute path");
  if (home.back() != '/') home += '/';
  return home + std::string(sousDossierHome);
}

}  // namespace kc::platform
