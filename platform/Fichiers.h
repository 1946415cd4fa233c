#pragma once
// Whole-file helpers at the file-system boundary (Linux paths).

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace kc::platform {

// A file-system operation that failed; the message names the path and the
// system's reason.
class EErreurFichier : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces the content of a file atomically: the bytes go to an unnamed
// temporary file in the same folder (a named one where the file system has
// none), which is synced, given a name and renamed over the old file (the
// folder is synced too). Readers see the old content or the new one, never a
// part; a crash leaves no temporary file behind, but in the instant between
// naming and renaming. The new file keeps the mode and owner of the file it
// replaces; `mode` is the permission of a new file. A file that this process
// may not write (a read-only file) is not replaced. Raises EErreurFichier.
void EcrireFichierAtomique(const std::string& chemin, std::string_view octets, unsigned mode = 0644);
// The same, calling `avantRenommage` with the temporary file's path once it
// is complete and named, just before the rename (an exception it raises
// cancels the replacement): a caller may open the new file before it takes
// the name.
void EcrireFichierAtomique(const std::string& chemin, std::string_view octets, unsigned mode,
                           const std::function<void(const std::string&)>& avantRenommage);

// The prefix of the temporary names EcrireFichierAtomique gives next to
// `chemin`; a writer that holds the file's lock may remove what bears it.
std::string PrefixeTemporaire(const std::string& chemin);

// Test hook: called after the temporary file is written, synced and named,
// and before the rename, with the temporary file's path. An exception thrown
// by it stands for a crash at that point: the rename does not happen.
void DefinirCrochetAvantRenommage(std::function<void(const std::string&)> crochet);

// The whole content of a regular file of at most tailleMax bytes; raises
// EErreurFichier when it cannot be read, is not a regular file (a FIFO, a
// device, a folder) or is larger. The bound holds on the bytes read, not only
// on the size the file announces.
inline constexpr size_t kTailleLectureMax = size_t{64} << 20;
std::string LireFichier(const std::string& chemin, size_t tailleMax = kTailleLectureMax);
// The same, answering false (and leaving `octets` empty) when the file does not exist.
bool LireFichierSiExiste(const std::string& chemin, std::string& octets, size_t tailleMax = kTailleLectureMax);
// Reads from an open descriptor of a regular file, at most tailleMax bytes;
// raises EErreurFichier (naming `chemin`) as LireFichier does.
std::string LireDescripteur(int fd, const std::string& chemin, size_t tailleMax);

// Creates a folder and its missing parents (each new one with `mode`, less
// the umask); true when the folder exists at the end, else false with the
// reason in `ec`.
bool CreerDossiers(const std::string& dossier, std::error_code& ec, unsigned mode = 0755);
// The folder that holds a path ("." for a bare name, "/" for a name at the root).
std::string DossierParent(const std::string& chemin);

}  // namespace kc::platform
