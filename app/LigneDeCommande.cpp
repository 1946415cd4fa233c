/*
 * Keeps the process's parameters in one static state, filled under a mutex, and answers switch
 * queries from it. The list comes from DefinirParametres or, on first use without it, from
 * /proc/self/cmdline. ParamCount then bounds the searches, which read through ParamStr and stop at
 * the first match.
 */
#include "app/LigneDeCommande.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/Casse.h"

namespace kc {

namespace {

struct Etat {
  std::mutex verrou;
  bool definis = false;
  std::vector<std::string> parametres;
  std::atomic<int> compte{0};  // cached ParamCount, 0 while not counted
};

Etat& LEtat() {
  static Etat e;
  return e;
}

// Each parameter ends with a NUL, so the bytes a NUL NUL b NUL yield "a", "", "b": empty
// parameters keep their place. An unreadable file yields an empty list.
std::vector<std::string> LireCmdline() {
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  std::string tout((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<std::string> r;
  size_t debut = 0;
  while (debut < tout.size()) {
    size_t fin = tout.find('\0', debut);
    if (fin == std::string::npos) fin = tout.size();
    r.push_back(tout.substr(debut, fin - debut));
    debut = fin + 1;
  }
  return r;
}

}  // namespace

void TLigneDeCommande::DefinirParametres(std::vector<std::string> parametres) {
  Etat& e = LEtat();
  std::lock_guard l(e.verrou);
  e.parametres = std::move(parametres);
  e.definis = true;
  // Forces a recount, since the cached number belongs to the previous list.
  e.compte = 0;
}

const std::vector<std::string>& TLigneDeCommande::ParametresBruts() {
  Etat& e = LEtat();
  std::lock_guard l(e.verrou);
  if (!e.definis) {
    e.parametres = LireCmdline();
    e.definis = true;
  }
  return e.parametres;
}

int TLigneDeCommande::ParamCount() {
  const auto& p = ParametresBruts();
  Etat& e = LEtat();
  if (int c = e.compte.load(); c > 0) return c;
  int n = 0;
  // For prog -a x -- y this stops at index 3 with n = 2; an empty list gives 0.
  for (size_t i = 1; i < p.size() && p[i] != "--"; ++i) ++n;
  e.compte = n;
  return n;
}

std::string TLigneDeCommande::ParamStr(int position) {
  if (position < 0 || position > ParamCount()) return {};
  const auto& p = ParametresBruts();
  // With an empty list ParamCount is 0, so position 0 passes the first test and needs this one.
  return static_cast<size_t>(position) < p.size() ? p[position] : std::string();
}

bool TLigneDeCommande::IemeParametreEst(int position, std::string_view commutateur) {
  if (position < 0 || position > ParamCount()) return false;
  std::string p = ParamStr(position);
  // The length test comes first and guarantees at least one character before p[0] is read.
  return p.size() == commutateur.size() + 1 && (p[0] == '-' || p[0] == '/') &&
         std::string_view(p).substr(1) == commutateur;
}

bool TLigneDeCommande::ParametrePresent(std::string_view commutateur) {
  for (int i = 0, n = ParamCount(); i <= n; ++i)
    if (IemeParametreEst(i, commutateur)) return true;
  return false;
}

bool TLigneDeCommande::ParametrePresentSansCasse(std::string_view commutateur) {
  const std::string attendu = platform::MinusculesAscii(commutateur);
  for (int i = 0, n = ParamCount(); i <= n; ++i) {
    const std::string p = ParamStr(i);
    if (p.size() == attendu.size() + 1 && (p[0] == '-' || p[0] == '/') &&
        platform::MinusculesAscii(std::string_view(p).substr(1)) == attendu)
      return true;
  }
  return false;
}

bool TLigneDeCommande::ValeurParam(std::string_view commutateur, std::string& valeur) {
  for (int i = 0, n = ParamCount(); i <= n; ++i)
    if (IemeParametreEst(i, commutateur)) {
      // In prog -o out, i = 1 gives "out"; in prog -o -- y, n is 1, so position 2 lies beyond it
      // and valeur becomes empty.
      valeur = ParamStr(i + 1);
      return true;
    }
  return false;
}

}  // namespace kc
