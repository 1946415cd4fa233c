/*
 * Answers questions about the process's surroundings: environment variables, folders, graphical
 * session, administrator rights and usable processors. The folder and session answers rest on
 * environment variables, where an empty value counts as unset. The processor count starts from the
 * hardware, is replaced by the CPU affinity when that can be read, and is then lowered by the
 * control groups' quotas. What cannot be read there leaves the count unchanged.
 */
#include "platform/Environnement.h"

#include <grp.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/Chemins.h"
#include "platform/Fichiers.h"
#include "platform/MagasinReglages.h"

namespace kc::platform {

// Keeps an unset variable (nullopt) apart from an empty one; ValeurEnvironnement merges the two.
// The value is copied because getenv's pointer may not survive a later change of the environment.
std::optional<std::string> VariableEnvironnement(const char* nom) {
  const char* v = std::getenv(nom);
  if (!v) return std::nullopt;
  return std::string(v);
}

std::string ValeurEnvironnement(const char* nom) { return VariableEnvironnement(nom).value_or(std::string()); }

bool SessionGraphique() { return SessionGraphique(ValeurEnvironnement("DISPLAY"), ValeurEnvironnement("WAYLAND_DISPLAY")); }

bool SessionGraphique(std::string_view display, std::string_view waylandDisplay) {
  return !display.empty() || !waylandDisplay.empty();
}

// The result ends with '/', so callers can append a file name directly.
std::string DossierTemporaire() {
  std::string r = ValeurEnvironnement("TMPDIR");
  if (r.empty()) r = "/tmp";
  if (r.back() != '/') r += '/';
  return r;
}

// A relative value in the variable is ignored and HOME is used instead. With HOME "/h" and
// sousDossierHome ".config" the answer is "/h/.config"; a folder taken from the variable is
// returned as is, without sousDossierHome.
std::string DossierUtilisateur(const char* variable, std::string_view sousDossierHome) {
  std::string xdg = ValeurEnvironnement(variable);
  if (!xdg.empty() && xdg.front() == '/') return xdg;
  std::string home = ValeurEnvironnement("HOME");
  if (home.empty() || home.front() != '/')
    throw EErreurChemin(std::string("No per-user folder: neither ") + variable + " nor HOME holds an absolute path");
  if (home.back() != '/') home += '/';
  return home + std::string(sousDossierHome);
}

// Root passes at once. Anyone else must belong to the group named in the machine settings, and a
// missing, empty or non-text setting or an unknown group answers false.
bool EstAdministrateur() {
  if (geteuid() == 0) return true;
  TValeurReglage v;
  if (TMagasinReglages::LireValeur(TRacineReglages::Machine, "CanalLocal", "GroupeAdministration", v) != kReglageOk ||
      v.Genre != TValeurReglage::TGenre::Chaine || v.Chaine.empty())
    return false;
  struct group g {};
  struct group* trouve = nullptr;
  // The group entry's strings are stored in this buffer, so it has to outlive the use of trouve.
  std::vector<char> tampon(16384);
  if (getgrnam_r(v.Chaine.c_str(), &g, tampon.data(), tampon.size(), &trouve) != 0 || !trouve) return false;
  const gid_t gid = trouve->gr_gid;
  // Checked apart because POSIX does not promise that getgroups lists the effective group.
  if (getegid() == gid) return true;
  // A size of 0 only asks for the number of groups; the second call fills the list. If that one
  // fails, lus is -1 and the loop does not run.
  const int n = getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> groupes(static_cast<size_t>(n));
  const int lus = getgroups(n, groupes.data());
  for (int i = 0; i < lus; ++i)
    if (groupes[static_cast<size_t>(i)] == gid) return true;
  return false;
}

// Rounds up, then keeps the result between 1 and plafond: a quota of 150000 over a period of
// 100000 gives 2, and a quota of 0 still gives 1. A negative quota or a period of 0 or less means
// no limit.
unsigned ProcesseursSelonQuota(int64_t quota, int64_t periode, unsigned plafond) {
  if (quota < 0 || periode <= 0) return plafond;
  const int64_t n = quota / periode + (quota % periode != 0 ? 1 : 0);
  return static_cast<unsigned>(std::max<int64_t>(1, std::min<int64_t>(n, plafond)));
}

namespace {

bool LireEntier(std::string_view texte, int64_t& valeur) {
  while (!texte.empty() && (texte.back() == '\n' || texte.back() == ' ')) texte.remove_suffix(1);
  // The whole text must be a number: "12x" is refused even though valeur has already received 12,
  // so valeur counts only when the answer is true.
  const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  return erreur == std::errc() && fin == texte.data() + texte.size();
}

// A small file of /proc or of the control groups; nothing when it is
// missing or unreadable (the cap is then not known from it).
std::optional<std::string> LireFichierCourt(const std::string& chemin) {
  try {
    std::string octets;
    if (LireFichierSiExiste(chemin, octets, 64 * 1024)) return octets;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// The group's path and each of its parents' ("/a/b", "/a", "/").
std::vector<std::string> CheminEtParents(std::string chemin) {
  std::vector<std::string> r;
  if (chemin.empty() || chemin.front() != '/') return r;
  while (chemin.size() > 1 && chemin.back() == '/') chemin.pop_back();
  for (;;) {
    r.push_back(chemin);
    if (chemin == "/") break;
    const size_t p = chemin.rfind('/');
    // When the last '/' is the first character, the parent is the root itself; taking the empty
    // prefix would never reach the "/" that ends the loop.
    chemin = p == 0 ? "/" : chemin.substr(0, p);
  }
  return r;
}

// The cap of the control groups of this process (v2, else v1) on n processors.
unsigned PlafondGroupes(unsigned n) {
  // n is passed from one group to the next as the new ceiling, so the tightest limit among the
  // group and its parents wins.
  const std::optional<std::string> groupes = LireFichierCourt("/proc/self/cgroup");
  if (!groupes) return n;
  std::istringstream lignes(*groupes);
  for (std::string ligne; std::getline(lignes, ligne);) {
    // "hierarchy:controllers:path"
    const size_t a = ligne.find(':');
    const size_t b = a == std::string::npos ? a : ligne.find(':', a + 1);
    if (b == std::string::npos) continue;
    const std::string hierarchie = ligne.substr(0, a), controleurs = ligne.substr(a + 1, b - a - 1);
    const std::string chemin = ligne.substr(b + 1);
    // The v2 line has the form "0::/a/b". It leads to cpu.max under /a/b, then /a, then the root,
    // where "/" becomes an empty text to avoid a double slash.
    if (hierarchie == "0" && controleurs.empty()) {
      for (const std::string& g : CheminEtParents(chemin))
        if (auto c = LireFichierCourt("/sys/fs/cgroup" + (g == "/" ? std::string() : g) + "/cpu.max"))
          n = ProcesseursSelonCpuMax(*c, n);
      continue;
    }
    std::istringstream liste(controleurs);
    bool cpu = false;
    // Names are compared whole, so "cpuset" or "cpuacct" alone does not count as the cpu
    // controller.
    for (std::string c; std::getline(liste, c, ',');) cpu = cpu || c == "cpu";
    if (!cpu) continue;
    // The v1 controller may be mounted under either name. Files absent from one simply leave n as
    // it is.
    for (const char* racine : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"})
      for (const std::string& g : CheminEtParents(chemin)) {
        const std::string dossier = racine + (g == "/" ? std::string() : g);
        const auto q = LireFichierCourt(dossier + "/cpu.cfs_quota_us");
        const auto p = LireFichierCourt(dossier + "/cpu.cfs_period_us");
        int64_t quota = -1, periode = 0;
        if (q && p && LireEntier(*q, quota) && LireEntier(*p, periode)) n = ProcesseursSelonQuota(quota, periode, n);
      }
  }
  return n;
}

}  // namespace

// Expects "quota period". "max 100000" has no limit and returns plafond, as does text that cannot
// be parsed; "50000 100000" gives 1.
unsigned ProcesseursSelonCpuMax(std::string_view contenu, unsigned plafond) {
  const size_t espace = contenu.find(' ');
  if (espace == std::string_view::npos) return plafond;
  int64_t quota = -1, periode = 0;
  if (contenu.substr(0, espace) == "max" || !LireEntier(contenu.substr(0, espace), quota) ||
      !LireEntier(contenu.substr(espace + 1), periode))
    return plafond;
  return ProcesseursSelonQuota(quota, periode, plafond);
}

// Computed on the first call and kept, so later changes of affinity or quota are not seen.
unsigned ProcesseursUtilisables() {
  static const unsigned n = [] {
    unsigned r = std::thread::hardware_concurrency();
    cpu_set_t ensemble;
    CPU_ZERO(&ensemble);
    if (sched_getaffinity(0, sizeof ensemble, &ensemble) == 0 && CPU_COUNT(&ensemble) > 0)
      r = static_cast<unsigned>(CPU_COUNT(&ensemble));
    // hardware_concurrency may answer 0 when it does not know, so the count is raised to 1 before
    // it serves as a ceiling.
    return std::max(1u, PlafondGroupes(std::max(1u, r)));
  }();
  return n;
}

}  // namespace kc::platform
