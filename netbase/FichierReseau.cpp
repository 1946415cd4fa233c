#include "netbase/FichierReseau.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "core/base/Guid.h"
#include "core/text/Format.h"

namespace kc {

namespace {

// A stream over the descriptor of a shared file (not owned).
class TFluxDescripteur : public TStream {
 public:
  explicit TFluxDescripteur(int fd) : FDescripteur(fd) {}
  int64_t Read(void* buffer, int64_t count) override {
    int64_t total = 0;
    while (total < count) {
      ssize_t n = ::read(FDescripteur, static_cast<char*>(buffer) + total, static_cast<size_t>(count - total));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      total += n;
    }
    return total;
  }
  int64_t Write(const void* buffer, int64_t count) override {
    int64_t total = 0;
    while (total < count) {
      ssize_t n = ::write(FDescripteur, static_cast<const char*>(buffer) + total, static_cast<size_t>(count - total));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      total += n;
    }
    return total;
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
    return ::lseek(FDescripteur, offset, whence);
  }
  void SetSize(int64_t size) override {
    if (::ftruncate(FDescripteur, size) != 0) throw EWriteError();
  }

 private:
  int FDescripteur;
};

// The system's error number of a failed opening or creation, carried beside
// the message (0: another opening held the file).
class TCodeErreurSysteme {
 public:
  explicit TCodeErreurSysteme(int code) : FCode(code) {}
  virtual ~TCodeErreurSysteme() = default;
  int Code() const { return FCode; }

 private:
  int FCode;
};

class EFOpenErrorSysteme : public EFOpenError, public TCodeErreurSysteme {
 public:
  EFOpenErrorSysteme(std::string message, int code) : EFOpenError(std::move(message)), TCodeErreurSysteme(code) {}
  [[noreturn]] void Lever() const override { throw *this; }
};

class EFCreateErrorSysteme : public EFCreateError, public TCodeErreurSysteme {
 public:
  EFCreateErrorSysteme(std::string message, int code) : EFCreateError(std::move(message)), TCodeErreurSysteme(code) {}
  [[noreturn]] void Lever() const override { throw *this; }
};

[[noreturn]] void ErreurCreation(const std::string& nom, int code) {
  throw EFCreateErrorSysteme(Format("Impossible de créer le fichier %s", {std::filesystem::absolute(nom).string()}), code);
}

}  // namespace

int CodeErreurSysteme(const std::exception& e) {
  const auto* c = dynamic_cast<const TCodeErreurSysteme*>(&e);
  return c ? c->Code() : 0;
}

platform::TypeAccesFichier AccesDuMode(TypeModeOuvertureFichier mode) {
  return mode == GOF_LectureEcriture || mode == GOF_LectureEcritureExclusive ? platform::TypeAccesFichier::LectureEcriture
                                                                             : platform::TypeAccesFichier::Lecture;
}

platform::TypePartageFichier PartageDuMode(TypeModeOuvertureFichier mode) {
  switch (mode) {
    case GOF_LectureSeule:
      return platform::TypePartageFichier::LectureEcriture;
    case GOF_LectureEcritureExclusive:
      return platform::TypePartageFichier::Aucun;
    default:
      return platform::TypePartageFichier::Lecture;
  }
}

TFichierReseau::TFichierReseau(TStream* flux, bool possedeFlux)
    : FFormateur(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), possedeFlux, flux)) {}

TFichierReseau::TFichierReseau(const std::string& nomFichier, TypeModeOuvertureFichier mode, bool creerSiManquant,
                               bool remplacer, bool reessayer, unsigned modeCreation)
    : FNomFichier(nomFichier) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string deplace;
  if (!fs::exists(nomFichier, ec)) {
    if (!creerSiManquant) ErreurCreation(nomFichier, ENOENT);
    std::error_code ecd;
    if (!platform::CreerDossiers(platform::DossierParent(nomFichier), ecd)) ErreurCreation(nomFichier, ecd ? ecd.value() : EIO);
    int fd = ::open(nomFichier.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modeCreation);
    if (fd < 0) ErreurCreation(nomFichier, errno);
    ::close(fd);
  } else if (remplacer) {
    // A file in use is neither moved nor replaced.
    if (platform::TFichierPartage::EstTenu(nomFichier)) ErreurCreation(nomFichier, 0);
    deplace = (fs::path(nomFichier).parent_path() / (NouveauGUID().ToString() + fs::path(nomFichier).extension().string())).string();
    if (std::rename(nomFichier.c_str(), deplace.c_str()) != 0) ErreurCreation(nomFichier, errno);
    int fd = ::open(nomFichier.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modeCreation);
    if (fd < 0) {
      const int code = errno;
      std::rename(deplace.c_str(), nomFichier.c_str());
      ErreurCreation(nomFichier, code);
    }
    ::close(fd);
  }
  for (int essai = 1;; ++essai) {
    try {
      FFichier = std::make_unique<platform::TFichierPartage>(nomFichier, AccesDuMode(mode), PartageDuMode(mode));
      break;
    } catch (const platform::EErreurFichier& e) {
      if (reessayer && essai < kEssais) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        continue;
      }
      if (!deplace.empty()) std::rename(deplace.c_str(), nomFichier.c_str());
      const auto* refus = dynamic_cast<const platform::EErreurOuvertureFichier*>(&e);
      throw EFOpenErrorSysteme(e.what(), refus ? refus->Code() : 0);
    }
  }
  if (!deplace.empty() && std::remove(deplace.c_str()) != 0) {
    const int code = errno;
    FFichier.reset();
    std::remove(nomFichier.c_str());
    ErreurCreation(nomFichier, code);
  }
  Lier();
}

TFichierReseau::TFichierReseau(TFichierReseau& source, const std::string& nomFichier, TypeModeOuvertureFichier mode,
                               bool creerSiManquant, bool remplacer, bool reessayer)
    : TFichierReseau(nomFichier, mode, creerSiManquant, remplacer, reessayer) {
  TStream& flux = *source.Flux();
  if (flux.GetSize() > 0) {
    const int64_t position = flux.GetPosition();
    Flux()->CopyFrom(flux, 0);
    flux.SetPosition(position);
  }
}

// The formatter goes first: it works on the file's stream.
TFichierReseau::~TFichierReseau() { FFormateur.reset(); }

void TFichierReseau::Lier() {
  FFluxFichier = std::make_unique<TFluxDescripteur>(FFichier->Descripteur());
  FFormateur.reset(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, FFluxFichier.get()));
}

bool TFichierReseau::Synchroniser() { return !FFichier || ::fsync(FFichier->Descripteur()) == 0; }

bool TFichierReseau::FichierValide() const { return FFichier && FFichier->Valide(); }

void TFichierReseau::RemplacerParImage(std::string_view image) {
  if (!FFichier) throw EWriteError();
  FFormateur.reset();
  try {
    FFichier->Remplacer(image);
  } catch (...) {
    Lier();
    throw;
  }
  Lier();
  FFluxFichier->Seek(0, TSeekOrigin::soEnd);
}

}  // namespace kc
