#pragma once
// Runs a shell command for a test and answers its standard output (and its
// standard error when asked); code is pclose's status (0 for success, -1
// when the command could not start). Tests that depend on a tool check code
// and fail when it is not 0.

#include <cstdio>
#include <string>

namespace kc::essais {

inline std::string ExecuterCommande(const std::string& commande, int& code, bool avecErreurs = true) {
  FILE* p = ::popen((avecErreurs ? commande + " 2>&1" : commande).c_str(), "r");
  if (!p) {
    code = -1;
    return {};
  }
  std::string sortie;
  char tampon[4096];
  size_t n;
  while ((n = std::fread(tampon, 1, sizeof tampon, p)) > 0) sortie.append(tampon, n);
  code = ::pclose(p);
  return sortie;
}

}  // namespace kc::essais
