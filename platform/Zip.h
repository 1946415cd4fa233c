#pragma once
// Writing zip archives over libzip.

#include <memory>
#include <stdexcept>
#include <string>

typedef struct zip zip_t;

namespace kc::platform {

// A zip archive that cannot be written; the message names the file and says why.
class EErreurZip : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A new archive (an existing file of that name is replaced when the archive
// is closed). Entries are deflated; their names use "/".
class TArchiveZip {
 public:
  // Raises EErreurZip when the file cannot be created.
  explicit TArchiveZip(const std::string& chemin);
  // Closes (writes) the archive when Fermer was not called; errors ignored.
  ~TArchiveZip();
  TArchiveZip(const TArchiveZip&) = delete;
  TArchiveZip& operator=(const TArchiveZip&) = delete;

  // Adds the regular file `cheminDisque` (a Linux path) under `nom`; false
  // when it is not a readable regular file or the name is taken.
  bool AjouterFichier(const std::string& nom, const std::string& cheminDisque);
  // Adds bytes under `nom`; false when the name is taken.
  bool AjouterOctets(const std::string& nom, std::string octets);
  // Writes the archive; raises EErreurZip when it cannot.
  void Fermer();
  int Nombre() const { return FNombre; }

 private:
  zip_t* FZip = nullptr;
  std::string FChemin;
  int FNombre = 0;
};

}  // namespace kc::platform
