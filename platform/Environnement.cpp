#include "platform/Environnement.h"

#include <grp.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/Chemins.h"
#include "platform/MagasinReglages.h"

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

bool EstAdministrateur() {
  if (geteuid() == 0) return true;
  TValeurReglage v;
  if (TMagasinReglages::LireValeur(TRacineReglages::Machine, "CanalLocal", "GroupeAdministration", v) != kReglageOk ||
      v.Genre != TValeurReglage::TGenre::Chaine || v.Chaine.empty())
    return false;
  struct group g {};
  struct group* trouve = nullptr;
  std::vector<char> tampon(16384);
  if (getgrnam_r(v.Chaine.c_str(), &g, tampon.data(), tampon.size(), &trouve) != 0 || !trouve) return false;
  const gid_t gid = trouve->gr_gid;
  if (getegid() == gid) return true;
  const int n = getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> groupes(static_cast<size_t>(n));
  const int lus = getgroups(n, groupes.data());
  for (int i = 0; i < lus; ++i)
    if (groupes[static_cast<size_t>(i)] == gid) return true;
  return false;
}

}  // namespace kc::platform
