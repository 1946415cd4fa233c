#pragma once
// TLigneDeCommande: switches and their values on the command line.
// Parameter 0 is the program path. Only the parameters before the first one
// that is exactly "--" count. A switch X is one parameter written "-X" or "/X"
// with exactly the letters of X (case-sensitive); its value is the parameter
// that follows it.

#include <string>
#include <string_view>
#include <vector>

namespace kc {

class TLigneDeCommande {
 public:
  TLigneDeCommande() = delete;

  // The process's parameters, program path first. main sets them from argv;
  // when never set they are read from /proc/self/cmdline.
  static void DefinirParametres(std::vector<std::string> parametres);
  // All the parameters, "--" and what follows included (the raw parameters).
  static const std::vector<std::string>& ParametresBruts();

  // Number of parameters after the program path and before the first "--".
  // Cached once it is above 0.
  static int ParamCount();
  // The parameter at that position; empty beyond ParamCount.
  static std::string ParamStr(int position);
  static bool IemeParametreEst(int position, std::string_view commutateur);
  static bool ParametrePresent(std::string_view commutateur);
  // The same, the letters of the switch (ASCII) compared in any case: "-SVC"
  // and "/Svc" are the switch "svc".
  static bool ParametrePresentSansCasse(std::string_view commutateur);
  // True and the parameter after the first match (empty when that is beyond
  // ParamCount) when the switch is present; false and valeur untouched otherwise.
  static bool ValeurParam(std::string_view commutateur, std::string& valeur);
};

}  // namespace kc
