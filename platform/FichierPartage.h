#pragma once
// Files opened with an access and a sharing, as the original platform opens
// them: a second opening is refused when its access is one that an earlier
// opening does not share, or when it would not share an access an earlier
// opening has. Kept with advisory open-file-description locks (F_OFD_SETLK)
// on four bytes far beyond any content, so that two openings in one process
// conflict as two processes would; only programs using this class see them.
// An opening takes its locks before it tests the others', so that two
// openings that exclude each other never both succeed, even at the same
// instant (both may then be refused).

#include <string>
#include <string_view>

#include "platform/Fichiers.h"

namespace kc::platform {

enum class TypeAccesFichier { Lecture, LectureEcriture };
// What others may do while the file is open.
enum class TypePartageFichier { LectureEcriture, Lecture, Aucun };

// Sharing refused the opening (the file is in use).
class EErreurPartage : public EErreurFichier {
 public:
  using EErreurFichier::EErreurFichier;
};

// The system refused the opening: `Code` is its error number (errno), EACCES
// for a read-only file opened to write.
class EErreurOuvertureFichier : public EErreurFichier {
 public:
  EErreurOuvertureFichier(const std::string& message, int code) : EErreurFichier(message), FCode(code) {}
  int Code() const { return FCode; }

 private:
  int FCode;
};

class TFichierPartage {
 public:
  // Opens an existing file (raises EErreurOuvertureFichier, or EErreurPartage
  // when an opening of the file refuses this one). A read-only file (its
  // permission bits grant writing to nobody) is refused to a writing access,
  // whoever the process runs as.
  TFichierPartage(const std::string& chemin, TypeAccesFichier acces, TypePartageFichier partage);
  ~TFichierPartage();
  TFichierPartage(const TFichierPartage&) = delete;
  TFichierPartage& operator=(const TFichierPartage&) = delete;

  int Descripteur() const { return FDescripteur; }
  const std::string& Chemin() const { return FChemin; }
  TypeAccesFichier Acces() const { return FAcces; }
  TypePartageFichier Partage() const { return FPartage; }
  // The descriptor answers fstat and the path still names the file opened.
  bool Valide() const;
  // Replaces the file by `octets` atomically (EcrireFichierAtomique: the old
  // file's permission bits kept, the temporary file removed on failure); the
  // new file is opened in the same access and sharing before it takes the
  // name, so that it is never left unheld. Refused (EErreurPartage, nothing
  // changed) while another opening holds the file; on any failure the old
  // file stays, still open.
  void Remplacer(std::string_view octets);

  // Whether an opening holds the file; false for
  // a file that cannot be opened.
  static bool EstTenu(const std::string& chemin);
  // Whether the file exists and its permission bits grant writing to nobody.
  static bool EstEnLectureSeule(const std::string& chemin);

 private:
  // A descriptor of `chemin` with this object's access, sharing and locks.
  int Ouvrir(const std::string& chemin) const;
  void Fermer();

  std::string FChemin;
  TypeAccesFichier FAcces;
  TypePartageFichier FPartage;
  int FDescripteur = -1;
};

}  // namespace kc::platform
