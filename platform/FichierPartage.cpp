#include "platform/FichierPartage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kc::platform {

namespace {

// The four lock bytes: who reads, who writes, who denies reading, who
// denies writing. Far past any content (locks beyond the end are allowed).
constexpr off_t kBase = off_t{0x7FFFFFFF00000000};
enum Octet : off_t { kLit = 0, kEcrit = 1, kRefuseLecture = 2, kRefuseEcriture = 3 };

struct flock Verrou(short type, off_t octet) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = kBase + octet;
  l.l_len = 1;
  return l;
}

// Whether another open file description holds a lock on the byte.
bool Tenu(int fd, off_t octet) {
  struct flock l = Verrou(F_WRLCK, octet);
  if (fcntl(fd, F_OFD_GETLK, &l) != 0) return false;
  return l.l_type != F_UNLCK;
}

bool Prendre(int fd, off_t octet) {
  struct flock l = Verrou(F_RDLCK, octet);
  return fcntl(fd, F_OFD_SETLK, &l) == 0;
}

std::string Raison(const std::string& chemin) { return chemin + ": " + std::strerror(errno); }

// Whether another open file description holds any of the four bytes.
bool TenuParUnAutre(int fd) {
  bool tenu = false;
  for (off_t o : {kLit, kEcrit, kRefuseLecture, kRefuseEcriture}) tenu = tenu || Tenu(fd, o);
  return tenu;
}

}  // namespace

TFichierPartage::TFichierPartage(const std::string& chemin, TypeAccesFichier acces, TypePartageFichier partage)
    : FChemin(chemin), FAcces(acces), FPartage(partage) {
  FDescripteur = Ouvrir(FChemin);
}

TFichierPartage::~TFichierPartage() { Fermer(); }

void TFichierPartage::Fermer() {
  if (FDescripteur >= 0) ::close(FDescripteur);
  FDescripteur = -1;
}

int TFichierPartage::Ouvrir(const std::string& chemin) const {
  const bool ecrit = FAcces == TypeAccesFichier::LectureEcriture;
  int fd = ::open(chemin.c_str(), (ecrit ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    throw EErreurOuvertureFichier(Raison(chemin), code);
  }
  struct stat etat {};
  if (ecrit && (::fstat(fd, &etat) != 0 || (etat.st_mode & 0222) == 0)) {
    ::close(fd);
    throw EErreurOuvertureFichier(chemin + ": fichier en lecture seule", EACCES);
  }
  const bool refuseLecture = FPartage == TypePartageFichier::Aucun;
  const bool refuseEcriture = FPartage != TypePartageFichier::LectureEcriture;
  // This opening's locks are taken first, then the others' tested: of two
  // openings at the same instant, the later test sees the other's locks, so
  // two openings that exclude each other never both succeed (both may be
  // refused).
  const bool pris = Prendre(fd, kLit) && (!ecrit || Prendre(fd, kEcrit)) &&
                    (!refuseLecture || Prendre(fd, kRefuseLecture)) && (!refuseEcriture || Prendre(fd, kRefuseEcriture));
  // Refused when an earlier opening does not share this access, or has an
  // access this opening does not share.
  const bool refuse = !pris || Tenu(fd, kRefuseLecture) || (ecrit && Tenu(fd, kRefuseEcriture)) ||
                      (refuseLecture && Tenu(fd, kLit)) || (refuseEcriture && Tenu(fd, kEcrit));
  if (refuse) {
    ::close(fd);
    throw EErreurPartage(FChemin + ": le fichier est utilisé par une autre ouverture");
  }
  return fd;
}

bool TFichierPartage::Valide() const {
  struct stat ouvert {}, nomme {};
  if (FDescripteur < 0 || ::fstat(FDescripteur, &ouvert) != 0) return false;
  if (::stat(FChemin.c_str(), &nomme) != 0) return false;
  return ouvert.st_dev == nomme.st_dev && ouvert.st_ino == nomme.st_ino;
}

bool TFichierPartage::EstTenu(const std::string& chemin) {
  int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool tenu = TenuParUnAutre(fd);
  ::close(fd);
  return tenu;
}

bool TFichierPartage::EstEnLectureSeule(const std::string& chemin) {
  struct stat etat {};
  return ::stat(chemin.c_str(), &etat) == 0 && (etat.st_mode & 0222) == 0;
}

void TFichierPartage::Remplacer(std::string_view octets) {
  // Another opening: only one of ours may hold it. Our own locks are not
  // seen through our own description.
  if (TenuParUnAutre(FDescripteur)) throw EErreurPartage(FChemin + ": le fichier est utilisé par une autre ouverture");
  // The new file is opened, with this opening's locks, before it takes the
  // name: no other opening can slip in between.
  int nouveau = -1;
  try {
    EcrireFichierAtomique(FChemin, octets, 0644, [this, &nouveau](const std::string& temporaire) {
      nouveau = Ouvrir(temporaire);
    });
  } catch (...) {
    if (nouveau >= 0) ::close(nouveau);
    throw;
  }
  ::close(FDescripteur);
  FDescripteur = nouveau;
}

}  // namespace kc::platform
