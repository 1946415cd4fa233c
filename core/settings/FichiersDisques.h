#pragma once
// Files, folders and disks: TDisqueInfos tells whether the disk of a path is
// ready and why not, TFile and TDirectory wrap file and folder operations,
// TListeFichiers is a list of named streams.
//
// Paths are stored forms ("\" or "/" between parts) and reach the file system
// through platform::CheminLinux. There are no drives: the "disk" of a path is
// the folder at the root of its mount. Walks never follow a symbolic link (a
// link is an entry of its own, deleted or copied as a link). Masks know "*"
// and "?", compare ASCII letters without case, and "*.*" matches every name.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/DateTime.h"
#include "core/stream/Stream.h"
#include "core/object/Progression.h"

namespace kc {

enum EDiskStatus : int32_t {
  DS_UnKnown = 0,
  DS_Success = 1,
  DS_FileNotFound = 2,
  DS_PathNotFound = 3,
  DS_DriveIsInvalid = 4,
  DS_DiskHasFiles = 5,
  DS_DiskIsEmpty = 6,
  DS_NoDiskInDrive = 7,
  DS_DiskIsUnAccessible = 8,
  DS_DiskIsFull = 9,
  DS_DiskIsCorrupted = 10,
  DS_DiskIsUnFormatted = 11,
  DS_DiskIsWriteProtected = 12,
  DS_NetworkUnReachable = 13,
};

class TDisqueInfos {
 public:
  TDisqueInfos() = delete;
  // Lists the disk's folder (`lecteur` itself when `estUnLecteur`, else the
  // mount point holding the path): an entry gives DS_DiskHasFiles, none
  // DS_DiskIsEmpty, a failure the status of its errno. `message`, when given,
  // receives the system's text followed by " (<folder>)" on failure only.
  static EDiskStatus GetStatutDisque(const std::string& lecteur, std::string* message, bool estUnLecteur);
  static bool LeDisqueEstPret(const std::string& lecteur, std::string* message, bool estUnLecteur);
  // True for DS_Success, DS_FileNotFound, DS_DiskHasFiles, DS_DiskIsEmpty,
  // DS_DiskIsFull and any value above 13.
  static bool StatutPret(int32_t statut);
  // The status of a system error (errno).
  static EDiskStatus StatutDeErreur(int erreur);
  // The mount point holding a Linux path (its nearest existing folder when
  // the path does not exist).
  static std::string PointDeMontage(const std::string& chemin);
};

class TFile {
 public:
  TFile() = delete;
  // Removes a file (not a folder); false when it cannot.
  static bool Delete(const std::string& chemin);
  // A file (not a folder) of that name exists; a link names itself.
  static bool Exists(const std::string& chemin);
  // The local creation time: the birth time when the file system keeps one,
  // else the modification time; 0 when the file is not found.
  static TDateTime CreationTime(const std::string& chemin);
  // The same instant as seconds and nanoseconds since 1970; none when the
  // file is not found.
  static std::optional<std::pair<int64_t, int64_t>> CreationTimeBrute(const std::string& chemin);
  // The size in bytes; 0 when not found.
  static int64_t GetSize(const std::string& chemin);
  // A bare file name becomes that name in the current folder (Linux form); a
  // path with a folder is returned unchanged.
  static std::string ExpandName(const std::string& chemin);
  // Creates, closes and deletes a file named by a new GUID in the folder.
  static bool DroitReelDEcrireDansRepertoire(const std::string& dossier);
};

class TDirectory {
 public:
  TDirectory() = delete;
  // The folder and its missing parents; false for an empty path or a failure.
  static bool CreateDirectory(const std::string& chemin);
  // Copies every file of the folder into the target (created with its parents
  // when a file goes into it), never overwriting a file there; sub-folders
  // not beginning with a dot are copied recursively into the target's
  // sub-folder of the same name. With `avecRecopieDesRepertoiresVides` the
  // target is also created when the source holds a sub-folder; a source
  // holding neither file nor sub-folder never gets a target. The progress
  // advances by one per file met, copied or not. Always 0.
  static int32_t CopyDirectory(const std::string& source, const std::string& destination,
                               bool avecRecopieDesRepertoiresVides, IProgression* progression);
  // Deletes every entry matching the filter (folders recursively); false at
  // the first failure.
  static bool DeleteContent(const std::string& chemin, const std::string& filtre);
  // The content first when recursive, then the folder; false when the folder
  // cannot be removed, else the content's result.
  static bool Delete(const std::string& chemin, bool recursif);
  static bool Exists(const std::string& chemin);
  // The names (no folder) matching the mask; folders too unless only files.
  static std::vector<std::string> GetFiles(const std::string& chemin, const std::string& masque,
                                           bool uniquementLesFichiers);
  // Depth first in listing order: the full path of the first file named
  // exactly `nom` (case-sensitive) in each folder.
  static std::vector<std::string> SearchFile(const std::string& chemin, const std::string& nom);
  // The files matching the filter, plus those of the matching sub-folders
  // not beginning with a dot when asked.
  static int32_t AllFilesCount(const std::string& chemin, const std::string& filtre, bool avecSousRepertoires);
};

// Whether a name matches a mask ("*", "?", ASCII case ignored; "*.*" matches
// every name).
bool NomCorrespondAuMasque(const std::string& nom, const std::string& masque);

struct TypeItemListeFichier {
  std::string NomFichierComplet;
  TStream* Stream = nullptr;
  bool Proprietaire = false;  // the list frees the stream
};

// A list of named streams; frees the streams it owns.
class TListeFichiers {
 public:
  TListeFichiers() = default;
  TListeFichiers(const TListeFichiers&) = delete;
  TListeFichiers& operator=(const TListeFichiers&) = delete;
  ~TListeFichiers();

  // A stream the list does not own; one it owns.
  void Ajouter(std::string nom, TStream* flux);
  void Ajouter(std::string nom, std::unique_ptr<TStream> flux);
  size_t Nombre() const { return FItems.size(); }
  const TypeItemListeFichier& operator[](size_t i) const { return FItems[i]; }

 private:
  std::vector<TypeItemListeFichier> FItems;
  std::vector<std::unique_ptr<TStream>> FPossedes;
};

}  // namespace kc
