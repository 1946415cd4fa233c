#pragma once
// TFichierReseau: a binary formatter bound to a base file opened in one of
// the base's open modes, or to a stream it is given. The file's image is
// replaced atomically (RemplacerParImage), never emptied and refilled.

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "core/stream/BinaryFormatter.h"
#include "platform/FichierPartage.h"

namespace kc {

// Open modes of base files and the access and sharing each gives.
enum TypeModeOuvertureFichier : int32_t {
  GOF_Aucun = 0,                     // not open (opens as any other value)
  GOF_LectureSeule = 1,              // read; others may read and write
  GOF_LectureEcriture = 2,           // read and write; others may read
  GOF_LectureEcritureExclusive = 3,  // read and write; exclusive
  GOF_LectureSeuleExclusive = 4,     // read; others may read (so any other value)
};
platform::TypeAccesFichier AccesDuMode(TypeModeOuvertureFichier mode);
// The system's error number (errno) of a failed opening or creation that
// TFichierReseau raised; 0 when another opening held the file, or for any
// other exception.
int CodeErreurSysteme(const std::exception& e);
platform::TypePartageFichier PartageDuMode(TypeModeOuvertureFichier mode);

class TFichierReseau {
 public:
  // Over a stream (owned or not).
  TFichierReseau(TStream* flux, bool possedeFlux);
  // Over a file (a Linux path):
  // - missing: without `creerSiManquant` EFCreateError, else its folders and
  //   the file are created;
  // - present and `remplacer`: refused while any opening holds it; else moved
  //   aside under "{GUID}" + its extension in the same folder and a new
  //   empty file created; the moved file is deleted once the new one is
  //   open (a failed deletion: the new file removed, EFCreateError);
  // - an opening refused: tried again up to kEssais times 100 ms apart with
  //   `reessayer`; the last failure puts the moved file back and raises
  //   (EFOpenError; EFCreateError for a failed creation or move).
  // Every EFCreateError reads "Impossible de créer le fichier <full path>".
  // A file created gets the permission bits `modeCreation`.
  TFichierReseau(const std::string& nomFichier, TypeModeOuvertureFichier mode, bool creerSiManquant, bool remplacer,
                 bool reessayer, unsigned modeCreation = 0644);
  // Opens or creates the file as above, then copies the source's whole
  // stream into it when that stream is not empty.
  TFichierReseau(TFichierReseau& source, const std::string& nomFichier, TypeModeOuvertureFichier mode,
                 bool creerSiManquant, bool remplacer, bool reessayer);
  ~TFichierReseau();
  TFichierReseau(const TFichierReseau&) = delete;
  TFichierReseau& operator=(const TFichierReseau&) = delete;

  static constexpr int kEssais = 5;

  // The formatter (UTF-8) over the stream or the file.
  TBinaryFormatter* GetFormatterBinaire() const { return FFormateur.get(); }
  TStream* Flux() const { return FFormateur->GetFlux(); }
  // True for a file whose descriptor still answers and whose path still
  // names it; false over a given stream.
  bool FichierValide() const;
  // Replaces the file's whole content by `image` atomically (the old file's
  // permission bits kept), then stays open in its mode on the new file with
  // the position at the end. Raises (nothing changed) when another opening
  // holds the file or the write fails. Not for a given stream.
  void RemplacerParImage(std::string_view image);
  const std::string& NomFichier() const { return FNomFichier; }
  // Whether it works on a file (not on a given stream).
  bool SurFichier() const { return FFichier != nullptr; }
  // Syncs the file to its device; false when that fails (true over a given
  // stream).
  bool Synchroniser();

 private:
  void Lier();

  std::string FNomFichier;
  std::unique_ptr<platform::TFichierPartage> FFichier;
  std::unique_ptr<TStream> FFluxFichier;
  TPossede<TBinaryFormatter> FFormateur;
};

}  // namespace kc
