#pragma once
// Ties the option binding of the core to the frame: the question asked before
// reading an options file goes through the simple-message handlers (nobody to
// see it: No), and "started without parameters" comes from the command line.

namespace kc {

void InstallerLiaisonOptions();

}  // namespace kc
