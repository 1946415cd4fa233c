#include "tests/commun/Essais.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace kc::essai {

TGardeEnv::TGardeEnv(std::string nom, std::optional<std::string> valeur) : FNom(std::move(nom)) {
  if (const char* v = std::getenv(FNom.c_str())) FAvant = v;
  if (valeur)
    ::setenv(FNom.c_str(), valeur->c_str(), 1);
  else
    ::unsetenv(FNom.c_str());
}

TGardeEnv::~TGardeEnv() {
  if (FAvant)
    ::setenv(FNom.c_str(), FAvant->c_str(), 1);
  else
    ::unsetenv(FNom.c_str());
}

namespace {

// Created at static initialisation, before any test runs; removed by the
// process that created it only (a forked child that exits must not take it
// away from its parent).
class TDossierProcessus {
 public:
  TDossierProcessus() : FCreateur(::getpid()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    if (base.back() != '/') base += '/';
    std::string modele = base + "kc-essais-XXXXXX";
    std::vector<char> nom(modele.begin(), modele.end());
    nom.push_back('\0');
    if (!::mkdtemp(nom.data())) {
      std::perror(("kc tests: cannot create a temporary folder in " + base).c_str());
      std::abort();
    }
    FChemin = std::string(nom.data()) + "/";
    ::setenv("TMPDIR", nom.data(), 1);
    ::setenv("TEST_TMPDIR", nom.data(), 1);
  }
  ~TDossierProcessus() {
    if (::getpid() != FCreateur) return;
    std::error_code ec;
    std::filesystem::remove_all(FChemin, ec);
  }
  const std::string& Chemin() const { return FChemin; }

 private:
  pid_t FCreateur;
  std::string FChemin;
};

TDossierProcessus& Dossier() {
  static TDossierProcessus dossier;
  return dossier;
}

// Made before main, so that every test and every program it starts sees it.
[[maybe_unused]] const bool gDossierCree = (Dossier(), true);

}  // namespace

const std::string& DossierEssais() { return Dossier().Chemin(); }

}  // namespace kc::essai
