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

// The options read at the program's start, before the program routine: the
// frame's binding of the options files (the question, the command line),
// the library options from their file, then the debug options, whose initial
// values follow the library option "debug", from theirs.
void ChargerOptionsProgramme();

}  // namespace kc
