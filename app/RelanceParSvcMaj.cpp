/*
 * Decides whether a restart mark found in the environment may be acted on, by comparing the
 * effective user with root and the services' account.
 */
#include "app/RelanceParSvcMaj.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "app/JournalEvenements.h"
#include "app/langue/ChainesRessources.h"
#include "app/ServiceControlManager.h"
#include "core/text/Format.h"

namespace kc {

bool EstRelanceParSvcMaj() {
  const char* valeur = std::getenv(kVariableRelanceParSvcMaj);
  return valeur && *valeur;
}

void OublierRelanceParSvcMaj() { ::unsetenv(kVariableRelanceParSvcMaj); }

bool TourneSousCompteDeService() {
  const uid_t uid = ::geteuid();
  if (uid == 0) return true;
  long taille = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the system sets no limit, hence the fixed size.
  std::vector<char> tampon(taille > 0 ? static_cast<size_t>(taille) : 16384);
  passwd entree{};
  passwd* resultat = nullptr;
  // A failed lookup or a user without an entry counts as not being the service account.
  if (::getpwuid_r(uid, &entree, tampon.data(), tampon.size(), &resultat) != 0 || !resultat) return false;
  return TServiceControlManager::CompteService() == resultat->pw_name;
}

bool PrendreRelanceParSvcMaj(std::string_view source) {
  if (!EstRelanceParSvcMaj()) return false;
  // Removed before the account is checked, so a second call returns false whatever the first one
  // answered.
  OublierRelanceParSvcMaj();
  if (TourneSousCompteDeService()) return true;
  TEventLogger(std::string(source))
      .EcrireMessageAvertissement(Format(rs::RelanceParSvcMaj_RS_MarqueIgnoree(), {TServiceControlManager::CompteService()}), 0, 0);
  return false;
}

}  // namespace kc
