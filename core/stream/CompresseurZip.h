#pragma once
// The base of the zip writers: a writer opens its archive (optionally forcing
// the ".zip" extension) and adds files from disk or from streams. Concrete
// writers implement Ouvrir and AjouterFichier.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/stream/Stream.h"

namespace kc {

class TCompresseurZip {
 public:
  TCompresseurZip() = default;
  TCompresseurZip(const TCompresseurZip&) = delete;
  TCompresseurZip& operator=(const TCompresseurZip&) = delete;
  virtual ~TCompresseurZip() = default;

  // A writer of class T, its archive opened when a name is given.
  template <class T, class... A>
  static std::unique_ptr<T> Creer(std::string_view nomFichierZip, bool forcerExtensionZip, A&&... args) {
    auto z = std::make_unique<T>(std::forward<A>(args)...);
    if (!nomFichierZip.empty()) z->Ouvrir(nomFichierZip, forcerExtensionZip);
    return z;
  }

  virtual void Ouvrir(std::string_view nomFichierZip, bool forcerExtensionZip) = 0;
  virtual bool AjouterFichier(std::string_view nomFichier, bool avecBaseDirectory, std::string_view nomFichierDisque) = 0;
  // Not supported by this base: false.
  virtual bool AjouterFichierDepuisStream(std::string_view, TStream&, bool) { return false; }
};

// The zip writer of the program, over libzip. The archive is written when the
// writer is closed (Fermer, or its destruction, which ignores errors).
class TCompresseurZipFichier : public TCompresseurZip {
 public:
  TCompresseurZipFichier();
  ~TCompresseurZipFichier() override;

  // With `forcerExtensionZip`, ".zip" is appended unless the name ends with it
  // (any case); without it, only when the name has no extension. Raises
  // platform::EErreurZip when the archive cannot be created.
  void Ouvrir(std::string_view nomFichierZip, bool forcerExtensionZip) override;
  // The disk file is `nomFichierDisque` when given, else `nomFichier`; false
  // when it is not a readable regular file. Stored under `nomFichier`, made
  // relative to the base directory when `avecBaseDirectory`, with "/".
  bool AjouterFichier(std::string_view nomFichier, bool avecBaseDirectory, std::string_view nomFichierDisque) override;
  bool AjouterFichierDepuisStream(std::string_view nomFichier, TStream& flux, bool avecBaseDirectory) override;
  // Writes the archive; raises platform::EErreurZip when it cannot.
  void Fermer();

  void SetRepertoireBase(std::string repertoire) { FRepertoireBase = std::move(repertoire); }
  const std::string& NomFichierZip() const { return FNomFichierZip; }
  int32_t NombreFichiers() const { return FNombre; }

 private:
  std::string NomStocke(std::string_view nomFichier, bool avecBaseDirectory) const;

  struct TArchive;
  std::unique_ptr<TArchive> FArchive;
  std::string FNomFichierZip;
  std::string FRepertoireBase;
  int32_t FNombre = 0;
};

}  // namespace kc
