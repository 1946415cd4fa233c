#pragma once
// The print-format service: named layout files of the print engine, models
// (stored under genre 4 as "<name>.mimp") and personal formats (genre 5,
// "<name>"), kept through the base's external-file service
// (IServiceFichierExterne, in the base's list; "Service indisponible :
// IServiceFichierExterne" without it).
//
// A format's name becomes a stored file name: it must be one plain file
// name (no separator, not "." or ".."), else the call is refused before the
// store sees it and nothing is written. A personal format may also be named
// "UTILISATEURS\" followed by one plain file name (the per-user print
// format of the print definitions), kept in that folder of the store. A failure of the store rolls the
// transaction back. A format that does not exist raises
// EExceptionArticleInexistant, except in VerifierStreamFichier.

#include <cstdint>
#include <string>

#include "model/services/Documents_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceFormatImpression : public TImplemente<TServiceKC, IServiceFormatImpression> {
 public:
  using TImplemente::TImplemente;

  // The new number is not answered.
  void Creer(const std::string& ANomDuFormat, TypeGenreFormatImpression AGenreFormat,
             TFluxSerialisable* AStreamFichier) override;
  // The stored file renamed, on disk too; the date of change is now.
  void ModifierNom(uint32_t ANumeroFormatImpression, const std::string& ANomDuFormat) override;
  // The file's content, in a new stream the caller owns.
  void RecupererStreamFichier(uint32_t ANumeroFormatImpression, TFluxSerialisable*& AStreamFichier) override;
  // A model's date of change becomes now; a personal format keeps its date.
  void ModifierStreamFichier(uint32_t ANumeroFormatImpression, TFluxSerialisable* AStreamFichier) override;
  // The format and its file (a file already gone from the disk accepted).
  void Supprimer(uint32_t ANumeroFormatImpression) override;
  // The format and its file's record; the file stays on disk.
  void SupprimerArticle(uint32_t ANumeroFormatImpression) override;
  // False for a format that does not exist; else whether its file exists
  // on disk with the size and checksum of its record.
  void VerifierStreamFichier(uint32_t ANumeroFormatImpression, bool& AFichierSynchrone) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
