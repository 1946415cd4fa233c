#pragma once
// Whole-file helpers at the file-system boundary (Linux paths).

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kc::platform {

// A file-system operation that failed; the message names the path and the
// system's reason.
class EErreurFichier : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces the content of a file atomically: the bytes go to a temporary file
// in the same folder, which is synced and then renamed over the old file (the
// folder is synced too). Readers see the old content or the new one, never a
// part. `mode` is the permission of a new file. Raises EErreurFichier.
void EcrireFichierAtomique(const std::string& chemin, std::string_view octets, unsigned mode = 0644);

// Test hook: called after the temporary file is written and synced and before
// the rename, with the temporary file's path. An exception thrown by it stands
// for a crash at that point: the rename does not happen.
void DefinirCrochetAvantRenommage(std::function<void(const std::string&)> crochet);

// The whole content of a file; raises EErreurFichier when it cannot be read.
std::string LireFichier(const std::string& chemin);
// The same, answering false (and leaving `octets` empty) when the file does not exist.
bool LireFichierSiExiste(const std::string& chemin, std::string& octets);

}  // namespace kc::platform
