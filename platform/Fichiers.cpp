/*
 * Writes and reads whole files and creates folders, turning failed system calls into
 * EErreurFichier, except in folder creation, which reports through an error code. A write builds
 * the complete new file beside the target and renames it over the target last, so a failure before
 * the rename leaves the old content in place. The temporary file's name is held by a guard that
 * unlinks it on an early exit. Reads go through one bounded loop on a descriptor. The only state
 * shared between calls is the rename hook, under its mutex, and the counter used in temporary
 * names.
 */
#include "platform/Fichiers.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

#include "platform/Descripteur.h"

namespace kc::platform {
namespace {

std::mutex gCrochetMutex;
std::function<void(const std::string&)> gCrochet;

// A file that would grow past the process's file-size limit (ulimit -f,
// LimitFSIZE) or the file system's largest file: the limit is named, so that
// whoever reads the journal knows what to raise.
std::string MessageTropGrand(const std::string& chemin) {
  rlimit limite{};
  const std::string debut = "Le fichier '" + chemin + "' ne peut pas être écrit : ";
  if (::getrlimit(RLIMIT_FSIZE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY)
    return debut + "sa taille dépasserait la limite de " + std::to_string(limite.rlim_cur) +
           " octets par fichier fixée au processus.";
  return debut + "sa taille dépasserait la taille maximale d'un fichier sur son disque.";
}

[[noreturn]] void Echec(const std::string& quoi, const std::string& chemin, int err) {
  // A write past the process limit returns EFBIG only if SIGXFSZ is ignored, blocked or caught;
  // its default action ends the process.
  if (err == EFBIG) throw EErreurFichier(MessageTropGrand(chemin));
  throw EErreurFichier(quoi + " '" + chemin + "': " + std::strerror(err));
}

// The process id separates processes and the counter separates calls within one, so "a.txt" may
// give "a.txt.tmp812_0_53817". A name that already exists is refused by O_EXCL or linkat, never
// overwritten.
std::string NomTemporaire(const std::string& chemin) {
  static std::atomic<unsigned> compteur{0};
  std::random_device rd;
  return PrefixeTemporaire(chemin) + std::to_string(getpid()) + "_" + std::to_string(compteur++) + "_" +
         std::to_string(rd() % 1000000);
}

// The process's umask, read without changing it (umask() would, for a moment,
// for every thread).
mode_t Umask() {
  std::ifstream status("/proc/self/status");
  std::string ligne;
  // For "Umask:" followed by a tab and "0027", stoul skips the tab and reads the digits in base 8.
  // Without such a line, 022 is assumed.
  while (std::getline(status, ligne))
    if (ligne.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(ligne.substr(6), nullptr, 8));
  return 022;
}

// Removes a named temporary file unless the rename took it.
struct TGardeTemporaire {
  // Empty while there is no name to remove.
  std::string Chemin;
  ~TGardeTemporaire() {
    if (!Chemin.empty()) ::unlink(Chemin.c_str());
  }
};

void EcrireTout(int fd, std::string_view octets, const std::string& chemin) {
  size_t fait = 0;
  while (fait < octets.size()) {
    // A write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at
    // offset 4 with 6 left.
    ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
    if (n < 0) {
      if (errno == EINTR) continue;
      Echec("Cannot write", chemin, errno);
    }
    fait += static_cast<size_t>(n);
  }
}

}  // namespace

std::string PrefixeTemporaire(const std::string& chemin) { return chemin + ".tmp"; }

// An empty function removes the hook.
void DefinirCrochetAvantRenommage(std::function<void(const std::string&)> crochet) {
  std::lock_guard lock(gCrochetMutex);
  gCrochet = std::move(crochet);
}

void EcrireFichierAtomique(const std::string& chemin, std::string_view octets, unsigned mode) {
  EcrireFichierAtomique(chemin, octets, mode, {});
}

void EcrireFichierAtomique(const std::string& chemin, std::string_view octets, unsigned mode,
                           const std::function<void(const std::string&)>& avantRenommage) {
  const std::string dossier = DossierParent(chemin);
  // The file replaced, when there is one, gives its mode and owner.
  struct stat ancien {};
  const bool remplace = ::stat(chemin.c_str(), &ancien) == 0;
  if (!remplace && errno != ENOENT) Echec("Cannot examine", chemin, errno);
  if (remplace) {
    if (!S_ISREG(ancien.st_mode)) throw EErreurFichier("Cannot replace '" + chemin + "': not a regular file");
    // A file nobody may write was made read-only on purpose, even for root.
    if ((ancien.st_mode & 0222) == 0) throw EErreurFichier("Cannot replace '" + chemin + "': the file is read-only");
    // Renaming needs write permission on the folder, not on the old file, so the file's own
    // permission is tested here, with the effective ids.
    if (::faccessat(AT_FDCWD, chemin.c_str(), W_OK, AT_EACCESS) != 0) Echec("Cannot write", chemin, errno);
  }
  // fchmod ignores the umask, so it is applied here for a new file: 0644 under umask 027 gives
  // 0640.
  const mode_t droits = remplace ? (ancien.st_mode & 07777) : (static_cast<mode_t>(mode) & ~Umask() & 07777);

  TGardeTemporaire garde;
  // Mode 0600 keeps other users from opening the file until its owner and final mode are set.
  TDescripteur fd(::open(dossier.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  const bool anonyme = static_cast<bool>(fd);
  if (!anonyme) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Echec("Cannot create a temporary file in", dossier, errno);
    // No unnamed files on this file system: a named one, removed on failure.
    garde.Chemin = NomTemporaire(chemin);
    fd = TDescripteur(::open(garde.Chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd) {
      int err = errno;
      // The open failed, so the guard must not unlink a file that may belong to someone else.
      garde.Chemin.clear();
      Echec("Cannot create a temporary file for", chemin, err);
    }
  }
  EcrireTout(fd.Get(), octets, chemin);
  if (remplace && (ancien.st_uid != ::geteuid() || ancien.st_gid != ::getegid()) &&
      ::fchown(fd.Get(), ancien.st_uid, ancien.st_gid) != 0)
    Echec("Cannot keep the owner of", chemin, errno);
  // Set after the owner, because fchown can clear the setuid and setgid bits.
  if (::fchmod(fd.Get(), droits) != 0) Echec("Cannot set the mode of", chemin, errno);
  if (::fsync(fd.Get()) != 0) Echec("Cannot sync", chemin, errno);
  if (anonyme) {
    const std::string nom = NomTemporaire(chemin);
    // An unnamed file has no path to rename; linking through its /proc entry gives it one.
    const std::string lien = "/proc/self/fd/" + std::to_string(fd.Get());
    if (::linkat(AT_FDCWD, lien.c_str(), AT_FDCWD, nom.c_str(), AT_SYMLINK_FOLLOW) != 0)
      Echec("Cannot name the temporary file of", chemin, errno);
    // Set only once the link exists, so that the guard removes only a name made here.
    garde.Chemin = nom;
  }
  if (fd.Fermer() != 0) Echec("Cannot close", chemin, errno);
  std::function<void(const std::string&)> crochet;
  {
    // The hook is copied under the lock and called outside it, so it may itself call
    // DefinirCrochetAvantRenommage without deadlock.
    std::lock_guard lock(gCrochetMutex);
    crochet = gCrochet;
  }
  if (avantRenommage) avantRenommage(garde.Chemin);
  if (crochet) crochet(garde.Chemin);
  if (::rename(garde.Chemin.c_str(), chemin.c_str()) != 0) Echec("Cannot replace", chemin, errno);
  // The temporary name is gone after the rename; the guard is disarmed.
  garde.Chemin.clear();
  TDescripteur dfd(::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dfd) ::fsync(dfd.Get());
}

// Reads from the descriptor's current position and leaves it open for the caller. Content of
// exactly tailleMax bytes is accepted: with 100000, reads of 65536 and 34464 pass, and one more
// byte raises.
std::string LireDescripteur(int fd, const std::string& chemin, size_t tailleMax) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) Echec("Cannot examine", chemin, errno);
  if (!S_ISREG(st.st_mode)) throw EErreurFichier("Cannot read '" + chemin + "': not a regular file");
  const std::string tropGrand = "Cannot read '" + chemin + "': larger than " + std::to_string(tailleMax) + " bytes";
  if (static_cast<unsigned long long>(st.st_size) > tailleMax) throw EErreurFichier(tropGrand);
  std::string octets;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      Echec("Cannot read", chemin, errno);
    }
    if (n == 0) break;
    // The file may grow while it is read: the bound holds on what is read.
    if (octets.size() + static_cast<size_t>(n) > tailleMax) throw EErreurFichier(tropGrand);
    octets.append(buf, static_cast<size_t>(n));
  }
  return octets;
}

bool LireFichierSiExiste(const std::string& chemin, std::string& octets, size_t tailleMax) {
  octets.clear();
  // O_NONBLOCK: a FIFO opens at once (and is then refused) instead of
  // waiting for a writer; it changes nothing for a regular file.
  TDescripteur fd(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) {
    // ENOTDIR, where a parent in the path is not a folder, also counts as a missing file.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    Echec("Cannot open", chemin, errno);
  }
  octets = LireDescripteur(fd.Get(), chemin, tailleMax);
  return true;
}

std::string LireFichier(const std::string& chemin, size_t tailleMax) {
  std::string octets;
  if (!LireFichierSiExiste(chemin, octets, tailleMax)) Echec("Cannot open", chemin, ENOENT);
  return octets;
}

bool CreerDossiers(const std::string& dossier, std::error_code& ec, unsigned mode) {
  namespace fs = std::filesystem;
  ec.clear();
  if (dossier.empty()) {
    ec = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  const fs::path cible(dossier);
  fs::path partiel;
  for (const fs::path& part : cible) {
    partiel /= part;
    // A trailing "/" yields an empty last part, which names nothing to create.
    if (part.empty() || fs::is_directory(partiel, ec)) continue;
    // EEXIST is tolerated because another process may create the folder between the test and
    // mkdir; the final test decides whether it really is a folder.
    if (::mkdir(partiel.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
      ec.assign(errno, std::system_category());
      return false;
    }
  }
  if (fs::is_directory(cible, ec)) return true;
  // A path that exists but is not a folder leaves ec clear, so the reason is supplied here.
  if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
  return false;
}

std::string DossierParent(const std::string& chemin) {
  std::string r = std::filesystem::path(chemin).parent_path().string();
  // An empty path could not be opened as a folder, hence "." for a bare name.
  return r.empty() ? std::string(".") : r;
}

}  // namespace kc::platform
