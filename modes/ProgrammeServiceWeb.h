#pragma once
// The program routine of ServiceWeb: reads the command line, builds the
// application information and the execution context, creates the one
// application object of the mode asked for and records it as the process's
// application instance.

#include "app/Application.h"

namespace kc {

// Raises "appel incorrect" for a hosted installation asked with an action but
// without a service configuration, "Paramètre incorrect" for badly formed
// installation parameters.
TApplicationNorvel& ProgrammeServiceWeb();

// A mode whose application class this program does not have yet: it starts,
// says so on standard error and ends with exit code 2.
class TApplicationModeNonDisponible : public TApplicationNorvelVcl {
 public:
  static constexpr int kCodeSortie = 2;
  TApplicationModeNonDisponible(std::string mode, std::string classe, const Intf<IInformationApplication>& information,
                                const Intf<IContexteExecution>& contexte);
  void LancerApplication() override;
  const std::string& Mode() const { return FMode; }
  const std::string& Classe() const { return FClasse; }

 private:
  std::string FMode;
  std::string FClasse;
};

}  // namespace kc
