#pragma once
// The program routine of ServiceWeb: reads the command line, builds the
// application information and the execution context, creates the one
// application object of the mode asked for and records it as the process's
// application instance.

#include <string>
#include <utility>
#include <vector>

#include "app/Application.h"
#include "core/base/Exception.h"

namespace kc {

// The end of the program decided by the program routine, before any
// application object exists: its messages, one a line, and the exit status.
class EFinProgramme : public Exception {
 public:
  EFinProgramme(std::vector<std::string> messages, int codeSortie)
      : Exception(messages.empty() ? std::string() : messages.front()),
        FMessages(std::move(messages)),
        FCodeSortie(codeSortie) {}
  const std::vector<std::string>& Messages() const { return FMessages; }
  int CodeSortie() const { return FCodeSortie; }

 private:
  std::vector<std::string> FMessages;
  int FCodeSortie;
};

// Raises "appel incorrect" for a hosted installation asked with an action but
// without a service configuration, "Paramètre incorrect" for badly formed
// installation parameters. Run by a user who may not use the hosted
// installation, any such refusal is an EFinProgramme with the mode's refusal
// status (TApplicationInstallationHebergee::kCodeSortieNonAdministrateur),
// whatever the text.
TApplicationNorvel& ProgrammeServiceWeb();

// The options read at the program's start, before the program routine: the
// frame's binding of the options files (the question, the command line),
// the library options from their file, then the debug options, whose initial
// values follow the library option "debug", from theirs.
void ChargerOptionsProgramme();

}  // namespace kc
