#pragma once
// An exclusive advisory lock (flock) on a lock file, shared by every process
// of the machine that names the same file. It is released when its holder
// ends, however it ends, so waiting for it without a time limit is safe.

#include <string>

namespace kc::platform {

class TVerrouFichier {
 public:
  // Opens (creating it when missing) the lock file and waits for the lock.
  // A file that cannot be written is opened for reading (flock needs no
  // write right); when it cannot be opened at all the lock is not taken
  // (Tenu() false) and the caller goes on without it.
  explicit TVerrouFichier(const std::string& cheminLinux);
  ~TVerrouFichier();
  TVerrouFichier(const TVerrouFichier&) = delete;
  TVerrouFichier& operator=(const TVerrouFichier&) = delete;

  bool Tenu() const { return FDescripteur >= 0; }

 private:
  int FDescripteur = -1;
};

// A lock taken without waiting and kept until the process ends (the
// descriptor is never closed): the mark of a single instance.
enum class TResultatVerrouPermanent { Acquis, TenuAilleurs, Erreur };
// Acquis: this process now holds the lock. TenuAilleurs: another open file
// holds it, or the file exists and this account may not open it (another
// account's instance). Erreur: the file could not be created (`erreur` says
// why). The file is created 0644: other accounts open it read-only.
TResultatVerrouPermanent PrendreVerrouPermanent(const std::string& cheminLinux, std::string& erreur);

}  // namespace kc::platform
