// The print-format service.
#include "services/ServiceFormatImpression.h"

#include <string_view>

#include "core/base/DateTime.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Etablissements.h"
#include "model/FichiersExternes.h"
#include "model/services/FichierExterne_idl.h"
#include "netbase/SerialisateursArticles.h"

namespace kc {

namespace {

// The genres of the formats' files.
constexpr uint32_t kGenreModele = 4;
constexpr uint32_t kGenreFormatPerso = 5;

// Two cases only: whatever is not GFI_Modele is handled as a personal format, so an unexpected
// genre value gets the personal rules for its file genre and its name.
bool EstModele(TypeGenreFormatImpression genre) { return genre == TypeGenreFormatImpression::GFI_Modele; }

uint32_t GenreFichier(TypeGenreFormatImpression genre) { return EstModele(genre) ? kGenreModele : kGenreFormatPerso; }

// The folder of the users' own formats: a personal format's name may be
// this folder followed by one plain name, and nothing else with a separator.
constexpr std::string_view kDossierFormatsUtilisateurs = "UTILISATEURS\\";

// The stored name: refused unless the name is one plain file name (or, for a
// personal format, the users' folder and one plain file name).
std::string NomFichier(const std::string& nom, TypeGenreFormatImpression genre) {
  // The folder is cut off before the check and put back after it, because the check refuses
  // separators. "UTILISATEURS\Bulletin" has "Bulletin" checked and comes out whole, while
  // "UTILISATEURS\A\B" has "A\B" checked and is refused. A model never takes this branch, so the
  // same prefix makes its name fail below.
  if (!EstModele(genre) && nom.starts_with(kDossierFormatsUtilisateurs))
    return std::string(kDossierFormatsUtilisateurs) +
           TXiFormatImpression::GetNomFichier(nom.substr(kDossierFormatsUtilisateurs.size()), true);
  // The flag is true for a personal format, stored under its bare name, and false for a model,
  // whose stored name ends in ".mimp".
  return TXiFormatImpression::GetNomFichier(nom, !EstModele(genre));
}

Intf<IServiceFichierExterne> ServiceFichiers(TBaseXiKC* racine) {
  return ServiceDeBaseRequis<IServiceFichierExterne>(racine, "IServiceFichierExterne");
}

}  // namespace

// Ties the number parameter of these operations to the print-format table. They share one
// parameter name, so a loop is enough; Creer is absent because it takes no format number.
void TServiceFormatImpression::DeclarerService() {
  DeclarerServiceMetier<IServiceFormatImpression>([this](IInfoServiceInvocable& info) {
    TXiFormatImpression* formats = BaseXiKC()->XiFormatImpression();
    for (const char* operation : {"ModifierNom", "RecupererStreamFichier", "ModifierStreamFichier", "Supprimer",
                                  "SupprimerArticle", "VerifierStreamFichier"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroFormatImpression", formats);
  });
}

void TServiceFormatImpression::Creer(const std::string& ANomDuFormat, TypeGenreFormatImpression AGenreFormat,
                                     TFluxSerialisable* AStreamFichier) {
  TBaseXiKC* b = BaseXiKC();
  TXiFormatImpression* formats = b->XiFormatImpression();
  ExecuterEnTransaction([&] {
    // Computed before anything is written: a refused name raises here, with no file and no record
    // made.
    const std::string nom = NomFichier(ANomDuFormat, AGenreFormat);
    uint32_t fichier = 0;
    // The file comes first because the record needs the number it is given. Both are in one
    // transaction, so a failure on the record also undoes the file's creation.
    ServiceFichiers(b)->CreerFichier(nom, GenreFichier(AGenreFormat), AStreamFichier, fichier);
    TypeFormatImpression f;
    formats->InitialiserArticle(f);
    // The record keeps the name as the caller gave it; the checked name, with its ending, belongs
    // to the external file alone.
    f.NomDuFormat = ANomDuFormat;
    f.GenreFormat = AGenreFormat;
    f.NumeroFichierExterne = fichier;
    f.DateModification = Now();
    formats->Creer(f);
  });
}

void TServiceFormatImpression::ModifierNom(uint32_t ANumeroFormatImpression, const std::string& ANomDuFormat) {
  TBaseXiKC* b = BaseXiKC();
  TXiFormatImpression* formats = b->XiFormatImpression();
  ExecuterEnTransaction([&] {
    TypeFormatImpression f;
    // The record is read first because the genre is not a parameter here, and the rules for the
    // new name depend on it. A missing format raises before the store is called.
    formats->LireArticleExistant(ANumeroFormatImpression, f);
    const std::string nom = NomFichier(ANomDuFormat, f.GenreFormat);
    ServiceFichiers(b)->ModifierNomFichier(f.NumeroFichierExterne, nom, true);
    f.NomDuFormat = ANomDuFormat;
    f.DateModification = Now();
    formats->Modifier(ANumeroFormatImpression, f);
  });
}

void TServiceFormatImpression::RecupererStreamFichier(uint32_t ANumeroFormatImpression,
                                                      TFluxSerialisable*& AStreamFichier) {
  // Cleared before the read, so the caller holds null and not a stale pointer if the format is
  // missing or the load raises.
  AStreamFichier = nullptr;
  TBaseXiKC* b = BaseXiKC();
  TypeFormatImpression f;
  b->XiFormatImpression()->LireArticleExistant(ANumeroFormatImpression, f);
  // release() hands the stream over to the caller, who must free it; nothing here keeps a pointer
  // to it.
  AStreamFichier = b->XiFichierExterne()->ChargerFichier(f.NumeroFichierExterne).release();
}

void TServiceFormatImpression::ModifierStreamFichier(uint32_t ANumeroFormatImpression,
                                                     TFluxSerialisable* AStreamFichier) {
  TBaseXiKC* b = BaseXiKC();
  TXiFormatImpression* formats = b->XiFormatImpression();
  TypeFormatImpression f;
  // Read outside the transaction: a missing format raises before one is opened. The record serves
  // twice below, for its file number and for its genre.
  formats->LireArticleExistant(ANumeroFormatImpression, f);
  ExecuterEnTransaction([&] {
    ServiceFichiers(b)->ModifierFichier(f.NumeroFichierExterne, AStreamFichier, false);
    // For a personal format only the external file is touched; its record is not written at all.
    if (EstModele(f.GenreFormat)) {
      f.DateModification = Now();
      formats->Modifier(ANumeroFormatImpression, f);
    }
  });
}

void TServiceFormatImpression::Supprimer(uint32_t ANumeroFormatImpression) {
  TBaseXiKC* b = BaseXiKC();
  TXiFormatImpression* formats = b->XiFormatImpression();
  ExecuterEnTransaction([&] {
    TypeFormatImpression f;
    // The record must be read before it is deleted: the copy in f is then the only source of the
    // file number used two lines below.
    formats->LireArticleExistant(ANumeroFormatImpression, f);
    formats->SupprimerArticle(ANumeroFormatImpression);
    ServiceFichiers(b)->SupprimerFichier(f.NumeroFichierExterne, true);
  });
}

void TServiceFormatImpression::SupprimerArticle(uint32_t ANumeroFormatImpression) {
  TBaseXiKC* b = BaseXiKC();
  TXiFormatImpression* formats = b->XiFormatImpression();
  ExecuterEnTransaction([&] {
    TypeFormatImpression f;
    formats->LireArticleExistant(ANumeroFormatImpression, f);
    formats->SupprimerArticle(ANumeroFormatImpression);
    // Differs from Supprimer by this one call, which drops the file's record instead of the file
    // itself.
    ServiceFichiers(b)->SupprimerArticle(f.NumeroFichierExterne);
  });
}

void TServiceFormatImpression::VerifierStreamFichier(uint32_t ANumeroFormatImpression, bool& AFichierSynchrone) {
  AFichierSynchrone = false;
  TBaseXiKC* b = BaseXiKC();
  TypeFormatImpression f;
  // LireArticle answers false where LireArticleExistant would raise, which is how a missing format
  // becomes a plain "false" for the caller.
  if (!b->XiFormatImpression()->LireArticle(ANumeroFormatImpression, f)) return;
  bool valide = false;
  // Both answers must be true. The && also fixes the order: valide is read after VerifierFichier
  // has filled it, and stays false if the call leaves it alone.
  AFichierSynchrone = b->XiFichierExterne()->VerifierFichier(f.NumeroFichierExterne, valide) && valide;
}

}  // namespace kc
