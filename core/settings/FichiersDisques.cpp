/*
 * Lists, searches, counts, copies and deletes files and folders, and tells the state of the disk a
 * path lies on. Public methods such as DeleteContent and CopyDirectory convert their path with
 * platform::CheminLinux, then hand it to the recursive helpers of the unnamed namespace. These
 * helpers share Lister, which reads a whole folder into memory before anything is done to its
 * entries, so deleting or creating files does not disturb a listing under way. Lister marks links
 * as non-folders, which keeps the recursion from descending into linked folders and from looping.
 * Failures come back as false, 0, an empty result or a status.
 */
#include "core/settings/FichiersDisques.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "core/base/Guid.h"
#include "core/object/Progression.h"
#include "core/stream/Stream.h"
#include "core/text/Format.h"
#include "platform/Casse.h"
#include "platform/Chemins.h"
#include "platform/Fichiers.h"

namespace kc {

namespace fs = std::filesystem;

namespace {

// The entries of a folder (without "." and ".."), in listing order, each
// with whether it is a real folder (a link never is); false with errno when
// the folder cannot be listed.
struct TEntree {
  std::string Nom;
  bool Dossier = false;
};

// On a read failure the entries already found stay in `entrees`; GetStatutDisque relies on this.
bool Lister(const std::string& dossier, std::vector<TEntree>& entrees, int& erreur) {
  entrees.clear();
  DIR* d = ::opendir(dossier.c_str());
  if (!d) {
    erreur = errno;
    return false;
  }
  // readdir returns null both at the end and on an error, and errno alone tells them apart, so it
  // has to be 0 before each call.
  errno = 0;
  while (dirent* e = ::readdir(d)) {
    std::string nom = e->d_name;
    if (nom == "." || nom == "..") continue;
    TEntree entree{nom, false};
    struct stat st {};
    // Looks the name up relative to the open folder, without following links. When this fails, for
    // instance because the entry has just gone, the entry is kept as a non-folder.
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) entree.Dossier = S_ISDIR(st.st_mode);
    entrees.push_back(std::move(entree));
    // A failed fstatat leaves its error in errno; without this reset the normal end of the listing
    // would be taken for a read failure.
    errno = 0;
  }
  // Saved before closedir, which may change errno.
  erreur = errno;
  ::closedir(d);
  return erreur == 0;
}

// Adds a slash where one is needed: "/tmp" and "a" give "/tmp/a", "/" and "a" give "/a", and an
// empty folder gives "a", a relative path.
std::string Joindre(const std::string& dossier, const std::string& nom) {
  if (dossier.empty() || dossier.back() == '/') return dossier + nom;
  return dossier + "/" + nom;
}

// Matches name `n` against mask `m`, ignoring ASCII case. It works byte by byte, so "?" stands for
// one byte and an accented letter in UTF-8 takes two of them.
bool Correspond(const char* n, const char* m) {
  // Iterative matching with one backtrack point for the last "*".
  const char* etoile = nullptr;
  const char* reprise = nullptr;
  while (*n) {
    if (*m == '*') {
      etoile = m++;
      reprise = n;
    } else if (*m == '?' || (*m && platform::MinusculeAscii(*m) == platform::MinusculeAscii(*n))) {
      ++m;
      ++n;
    } else if (etoile) {
      // Mismatch after a "*": the star takes one more byte and the rest of the mask starts again.
      // With "aab" and "*ab", the star first takes nothing, "a" matches, then "a" differs from
      // "b"; the star takes the first "a" and "ab" matches.
      m = etoile + 1;
      n = ++reprise;
    } else {
      return false;
    }
  }
  while (*m == '*') ++m;
  // The name is used up; what is left of the mask may be stars, which match nothing, but no other
  // character.
  return *m == 0;
}

// Copies one file without overwriting (the target is created exclusively);
// a link is copied as a link. A FIFO, a socket or a device is not copied:
// reading it could wait for a writer or never end (O_NONBLOCK and the check
// of what was opened keep it so when the entry changes meanwhile).
bool CopierFichier(const std::string& source, const std::string& cible) {
  struct stat st {};
  if (::lstat(source.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    fs::copy_symlink(source, cible, ec);
    return !ec;
  }
  if (!S_ISREG(st.st_mode)) return false;
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (in < 0) return false;
  // Reads `st` again from the open file, so the mode given to the target belongs to the file whose
  // bytes are copied.
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  int out = ::open(cible.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char tampon[65536];
  for (;;) {
    ssize_t n = ::read(in, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    // write may take fewer bytes than asked: if 40000 of 65536 are taken, the next turn writes the
    // remaining 25536 from offset 40000.
    for (ssize_t ecrits = 0; ecrits < n;) {
      ssize_t w = ::write(out, tampon + ecrits, static_cast<size_t>(n - ecrits));
      if (w < 0 && errno == EINTR) continue;
      // 0 counts as a failure too, since the loop would otherwise make no progress.
      if (w <= 0) {
        ok = false;
        break;
      }
      ecrits += w;
    }
    if (!ok) break;
  }
  ::close(in);
  // Some file systems report a failed write no earlier than at close, so the copy counts as good
  // once this succeeds.
  if (::close(out) != 0) ok = false;
  // Removes a partial copy. O_EXCL guarantees that this call created the target, so no earlier
  // file is lost.
  if (!ok) ::unlink(cible.c_str());
  return ok;
}

// Declared ahead because it and SupprimerContenu call each other.
bool SupprimerArbre(const std::string& chemin);

// The filter applies at this level alone. With "*.tmp", a folder "old.tmp" goes with its whole
// content, while "sub/b.tmp" stays because "sub" does not match. The first failure stops the work,
// and what was deleted before it stays deleted.
bool SupprimerContenu(const std::string& dossier, const std::string& filtre) {
  std::vector<TEntree> entrees;
  int erreur = 0;
  if (!Lister(dossier, entrees, erreur)) return false;
  for (const TEntree& e : entrees) {
    if (!NomCorrespondAuMasque(e.Nom, filtre)) continue;
    const std::string chemin = Joindre(dossier, e.Nom);
    if (e.Dossier) {
      if (!SupprimerArbre(chemin)) return false;
    } else if (::unlink(chemin.c_str()) != 0) {
      return false;
    }
  }
  return true;
}

// rmdir refuses a folder that is not empty, so the content goes first.
bool SupprimerArbre(const std::string& chemin) {
  if (!SupprimerContenu(chemin, "*")) return false;
  return ::rmdir(chemin.c_str()) == 0;
}

void Rechercher(const std::string& dossier, const std::string& nom, std::vector<std::string>& trouves) {
  std::vector<TEntree> entrees;
  int erreur = 0;
  if (!Lister(dossier, entrees, erreur)) return;
  for (const TEntree& e : entrees) {
    if (e.Dossier) {
      Rechercher(Joindre(dossier, e.Nom), nom, trouves);
    } else if (e.Nom == nom) {
      trouves.push_back(Joindre(dossier, e.Nom));
      // Ends the search of this folder, which cannot hold the name twice; the calling levels go on
      // with their own entries, so several paths may be found. The comparison is exact, case
      // included.
      return;
    }
  }
}

// The filter also applies to folder names: with "*.txt", files in "docs" are not counted. Folders
// whose name starts with a dot are not entered, though files named so are counted. A folder that
// cannot be listed counts as 0.
int32_t Compter(const std::string& dossier, const std::string& filtre, bool sousDossiers) {
  std::vector<TEntree> entrees;
  int erreur = 0;
  if (!Lister(dossier, entrees, erreur)) return 0;
  int32_t n = 0;
  for (const TEntree& e : entrees) {
    if (!NomCorrespondAuMasque(e.Nom, filtre)) continue;
    if (!e.Dossier)
      ++n;
    else if (sousDossiers && e.Nom[0] != '.')
      n += Compter(Joindre(dossier, e.Nom), filtre, true);
  }
  return n;
}

// Skips folders whose name starts with a dot, as Compter does, but copies files named so. A folder
// that cannot be listed is passed over without a report.
void Copier(const std::string& source, const std::string& cible, bool avecVides, IProgression* progression) {
  std::vector<TEntree> entrees;
  int erreur = 0;
  if (!Lister(source, entrees, erreur)) return;
  for (const TEntree& e : entrees) {
    const std::string de = Joindre(source, e.Nom);
    const std::string vers = Joindre(cible, e.Nom);
    if (!e.Dossier) {
      std::error_code ec;
      // Created exclusively: a file already there is never overwritten. The
      // progress counts every file met, copied or not, as AllFilesCount does.
      if (platform::CreerDossiers(cible, ec)) CopierFichier(de, vers);
      if (progression) progression->Avancer(1);
    } else if (e.Nom[0] != '.') {
      // With empty folders copied, a target is created when its source holds
      // a sub-folder; the sub-folder's own target only when it holds
      // something in turn, so an empty source folder never gets one.
      if (avecVides) {
        // Copying A, which holds just an empty folder B, to X creates X here; the call for B then
        // finds no entry and creates no X/B.
        std::error_code ec;
        platform::CreerDossiers(cible, ec);
      }
      Copier(de, vers, avecVides, progression);
    }
  }
}

}  // namespace

bool NomCorrespondAuMasque(const std::string& nom, const std::string& masque) {
  // "*.*" is taken as "everything": matched literally it would ask for a dot and miss a name such
  // as "README".
  if (masque == "*.*" || masque == "*") return true;
  return Correspond(nom.c_str(), masque.c_str());
}

// --- TDisqueInfos

EDiskStatus TDisqueInfos::StatutDeErreur(int erreur) {
  // Takes an errno value, such as the one Lister gives; errors without a case of their own become
  // DS_UnKnown.
  switch (erreur) {
    case 0:
      return DS_Success;
    case ENOENT:
    case ENOTDIR:
      return DS_PathNotFound;
    case EACCES:
    case EPERM:
      return DS_DiskIsUnAccessible;
    case ENOSPC:
    case EDQUOT:
      return DS_DiskIsFull;
    case EIO:
      return DS_DiskIsCorrupted;
    case ENOMEDIUM:
      return DS_NoDiskInDrive;
    case EMEDIUMTYPE:
      return DS_DiskIsUnFormatted;
    case EROFS:
      return DS_DiskIsWriteProtected;
    case ENETUNREACH:
    case ENETDOWN:
    case EHOSTUNREACH:
    case EHOSTDOWN:
    case ECONNABORTED:
    case ECONNRESET:
    case ECONNREFUSED:
    case ETIMEDOUT:
    case ENOLINK:
    case ESTALE:
      return DS_NetworkUnReachable;
    default:
      return DS_UnKnown;
  }
}

// A full disk counts as ready, since it can still be read. Values above DS_NetworkUnReachable
// count as ready as well, so the order of the enumeration matters here.
bool TDisqueInfos::StatutPret(int32_t statut) {
  switch (statut) {
    case DS_Success:
    case DS_FileNotFound:
    case DS_DiskHasFiles:
    case DS_DiskIsEmpty:
    case DS_DiskIsFull:
      return true;
    default:
      return statut > DS_NetworkUnReachable;
  }
}

// Climbs from the path to the last folder on the same device. If /mnt/usb is a mount and
// /mnt/usb/a/b does not exist, it starts from /mnt/usb/a, goes up to /mnt/usb, sees another device
// at /mnt and answers /mnt/usb. An empty path means the current folder.
std::string TDisqueInfos::PointDeMontage(const std::string& chemin) {
  std::error_code ec;
  fs::path p = fs::absolute(chemin.empty() ? fs::path(".") : fs::path(chemin), ec).lexically_normal();
  // The nearest existing folder.
  struct stat st {};
  while (::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (p == p.root_path() || p.parent_path() == p) return p.string();
    p = p.parent_path();
  }
  for (;;) {
    fs::path parent = p.parent_path();
    if (parent == p) return p.string();
    struct stat sp {};
    // Comparing with the first `st` is enough, as each parent accepted so far has the same st_dev.
    if (::stat(parent.c_str(), &sp) != 0 || sp.st_dev != st.st_dev) return p.string();
    p = parent;
  }
}

EDiskStatus TDisqueInfos::GetStatutDisque(const std::string& lecteur, std::string* message, bool estUnLecteur) {
  const std::string linux = platform::CheminLinux(lecteur);
  // Unless the caller says the path is a drive, its mount point is listed instead, so a missing
  // sub-folder does not make the disk look absent.
  const std::string dossier = estUnLecteur ? linux : PointDeMontage(linux);
  std::vector<TEntree> entrees;
  int erreur = 0;
  const bool liste = Lister(dossier, entrees, erreur);
  if (liste) return entrees.empty() ? DS_DiskIsEmpty : DS_DiskHasFiles;
  // Entries read before a failure still tell that the disk holds files.
  if (!entrees.empty()) return DS_DiskHasFiles;
  // `message` is written on this path alone; in the other cases the caller's string keeps its
  // content.
  if (message) *message = std::string(std::strerror(erreur)) + Format(" (%s)", {dossier});
  return StatutDeErreur(erreur);
}

bool TDisqueInfos::LeDisqueEstPret(const std::string& lecteur, std::string* message, bool estUnLecteur) {
  return StatutPret(GetStatutDisque(lecteur, message, estUnLecteur));
}

// --- TFile

bool TFile::Delete(const std::string& chemin) {
  const std::string p = platform::CheminLinux(chemin);
  struct stat st {};
  // lstat looks at the link itself, so a link to a folder passes this test and is removed without
  // touching the folder.
  if (::lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(p.c_str()) == 0;
}

bool TFile::Exists(const std::string& chemin) {
  struct stat st {};
  // A link counts as a file here even when its target is missing. A link to a folder therefore
  // exists both for this method and for TDirectory::Exists, which follows links.
  return ::lstat(platform::CheminLinux(chemin).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Seconds and nanoseconds since the Unix epoch, taken from a link itself rather than from its
// target.
std::optional<std::pair<int64_t, int64_t>> TFile::CreationTimeBrute(const std::string& chemin) {
  struct statx stx {};
  if (::statx(AT_FDCWD, platform::CheminLinux(chemin).c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME,
              &stx) != 0)
    return std::nullopt;
  // Not every file system records a creation time; stx_mask tells whether it was filled in, and
  // the modification time stands in otherwise.
  if (stx.stx_mask & STATX_BTIME) return std::pair<int64_t, int64_t>{stx.stx_btime.tv_sec, stx.stx_btime.tv_nsec};
  return std::pair<int64_t, int64_t>{stx.stx_mtime.tv_sec, stx.stx_mtime.tv_nsec};
}

TDateTime TFile::CreationTime(const std::string& chemin) {
  auto brute = CreationTimeBrute(chemin);
  if (!brute) return TDateTime(0);
  std::time_t t = static_cast<std::time_t>(brute->first);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024. Nanoseconds are cut
  // to milliseconds: 345678901 gives 345.
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec, static_cast<int>(brute->second / 1000000));
}

int64_t TFile::GetSize(const std::string& chemin) {
  struct stat st {};
  // Follows links. A missing file, a folder and an empty file all give 0.
  if (::stat(platform::CheminLinux(chemin).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 0;
  return static_cast<int64_t>(st.st_size);
}

// Completes bare names: in /home, "a.txt" becomes "/home/a.txt", while "./a.txt" holds a separator
// and comes back unchanged.
std::string TFile::ExpandName(const std::string& chemin) {
  for (char c : chemin)
    if (platform::EstSeparateur(c)) return chemin;
  if (chemin.empty()) return chemin;
  std::error_code ec;
  fs::path courant = fs::current_path(ec);
  if (ec) return chemin;
  return (courant / chemin).string();
}

// Tries a real write, because permission bits do not show a read-only mount, for example. The new
// GUID as a name and O_EXCL keep the test off existing files.
bool TFile::DroitReelDEcrireDansRepertoire(const std::string& dossier) {
  try {
    const std::string nom = Joindre(platform::CheminLinux(dossier), NouveauGUID().ToString());
    int fd = ::open(nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    const bool ferme = ::close(fd) == 0;
    const bool supprime = ::unlink(nom.c_str()) == 0;
    return ferme && supprime;
  } catch (...) {
    return false;
  }
}

// --- TDirectory

bool TDirectory::CreateDirectory(const std::string& chemin) {
  if (chemin.empty()) return false;
  try {
    std::error_code ec;
    if (!platform::CreerDossiers(platform::CheminLinux(chemin), ec)) return false;
    return Exists(chemin);
  } catch (...) {
    return false;
  }
}

int32_t TDirectory::CopyDirectory(const std::string& source, const std::string& destination,
                                  bool avecRecopieDesRepertoiresVides, IProgression* progression) {
  Copier(platform::CheminLinux(source), platform::CheminLinux(destination), avecRecopieDesRepertoiresVides,
         progression);
  // Answers 0 whatever became of the single files, since Copier reports no failure.
  return 0;
}

bool TDirectory::DeleteContent(const std::string& chemin, const std::string& filtre) {
  return SupprimerContenu(platform::CheminLinux(chemin), filtre);
}

bool TDirectory::Delete(const std::string& chemin, bool recursif) {
  const std::string p = platform::CheminLinux(chemin);
  bool contenu = true;
  if (recursif) contenu = SupprimerContenu(p, "*.*");
  // Tried even when part of the content could not be deleted; the result is true when both steps
  // succeeded. Without `recursif`, a folder that still holds entries is refused by rmdir.
  if (::rmdir(p.c_str()) != 0) return false;
  return contenu;
}

bool TDirectory::Exists(const std::string& chemin) {
  struct stat st {};
  return ::stat(platform::CheminLinux(chemin).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> TDirectory::GetFiles(const std::string& chemin, const std::string& masque,
                                              bool uniquementLesFichiers) {
  std::vector<std::string> noms;
  std::vector<TEntree> entrees;
  int erreur = 0;
  // The result is not used: a folder that cannot be opened gives an empty list, and a listing cut
  // short gives the names read so far.
  Lister(platform::CheminLinux(chemin), entrees, erreur);
  for (const TEntree& e : entrees)
    if (NomCorrespondAuMasque(e.Nom, masque) && (!e.Dossier || !uniquementLesFichiers)) noms.push_back(e.Nom);
  return noms;
}

std::vector<std::string> TDirectory::SearchFile(const std::string& chemin, const std::string& nom) {
  std::vector<std::string> trouves;
  Rechercher(platform::CheminLinux(chemin), nom, trouves);
  return trouves;
}

// With a filter matching everything and sub-folders included, this equals the number of steps
// CopyDirectory reports on an unchanged tree, so it can serve as the progress total.
int32_t TDirectory::AllFilesCount(const std::string& chemin, const std::string& filtre, bool avecSousRepertoires) {
  return Compter(platform::CheminLinux(chemin), filtre, avecSousRepertoires);
}

// --- TListeFichiers

TListeFichiers::~TListeFichiers() = default;

// The stream stays the caller's and has to outlive its use through this list.
void TListeFichiers::Ajouter(std::string nom, TStream* flux) { FItems.push_back({std::move(nom), flux, false}); }

void TListeFichiers::Ajouter(std::string nom, std::unique_ptr<TStream> flux) {
  // The raw pointer is taken before the move below, which empties `flux`. It stays valid as long
  // as FPossedes holds the stream, since moving a unique_ptr does not move its object.
  FItems.push_back({std::move(nom), flux.get(), true});
  FPossedes.push_back(std::move(flux));
}

}  // namespace kc
