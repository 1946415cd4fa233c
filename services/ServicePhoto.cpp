/*
 * Attaches, replaces, removes and reads the photos of teachers and students. The path goes from
 * the individual's number to the photo number held in their record, then to the external file of
 * that number; 0 stands for no photo at each step. Changes run in a transaction, and the record is
 * written through the teacher or student service rather than directly. The operations on lists go
 * through the single ones, element by element, so a rule changed there also changes the list
 * forms.
 */
#include "services/ServicePhoto.h"

#include <cstring>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/FichiersExternes.h"
#include "model/Personnels.h"
#include "model/services/Eleve_idl.h"
#include "model/services/FichierExterne_idl.h"
#include "model/services/Ressource_idl.h"
#include "netbase/NetBase.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/DroitsPersonnes.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

constexpr uint32_t kGenreFichierPhoto = 10;
using GI = TypeGenreIndividu;

Intf<IServiceFichierExterne> Fichiers(TBaseXiKC* racine) {
  return ServiceDeBaseRequis<IServiceFichierExterne>(racine, "IServiceFichierExterne");
}

// Writes the low byte first whatever the machine's byte order, so 258 as an Int32 gives the bytes
// 2, 1, 0, 0. A negative value keeps its two's complement form, as widening to 64 bits extends the
// sign and only the low bytes are kept.
template <class T>
void EcrireEntier(TFluxSerialisable& flux, T valeur) {
  uint8_t octets[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) octets[i] = static_cast<uint8_t>(static_cast<uint64_t>(valeur) >> (8 * i));
  flux.WriteBuffer(octets, sizeof(T));
}

}  // namespace

void TServicePhoto::DeclarerService() {
  const std::vector<TXiClientServeur_*>& tables = TablesParGenre<TypeGenreIndividu>(*Base());
  // The strings repeat the operation and parameter names of the methods below: renaming one there
  // means renaming it here. The kind parameter goes with the number because a number alone does
  // not tell which table it belongs to.
  DeclarerServiceMetier<IServicePhoto>([&](IInfoServiceInvocable& info) {
    for (const char* operation : {"CreerEtAffecterPhotoIndividu", "MettreAJourPhotoIndividu", "SupprimerPhotoIndividu"})
      DefinirSerialisateurNumeroEtGenreArticle(info, operation, "ANumeroIndividu", tables, "AGenreIndividu");
    DefinirSerialisateurNumeroEtGenreArticle(info, "SupprimerPhotosTableauIndividus", "ATableauIndividus.Elements",
                                             tables, "AGenreIndividu");
  });
  DeclarerServiceMetier<IServicePhotoServeur>([&](IInfoServiceInvocable& info) {
    DefinirSerialisateurNumeroEtGenreArticle(info, "LirePhotoIndividu", "ANumeroIndividu", tables, "AGenreIndividu");
    DefinirSerialisateurNumeroEtGenreArticle(info, "LirePhotosIndividus", "AListeIndividus.Elements", tables,
                                             "AGenreIndividu");
  });
}

bool TServicePhoto::PeutModifierIndividus(TypeGenreIndividu AGenreIndividu) {
  if (AGenreIndividu == GI::GI_Enseignant) return PeutModifierProf();
  if (AGenreIndividu == GI::GI_Etudiant) return DroitPersonneCourant(TypeDroitPersonne::ModifierEleve);
  return false;
}

// An unknown number, a kind without photos and a record without a photo all give 0, so callers
// cannot tell them apart. Reading passes true for `professeurSeulement`; the changes pass false,
// so they also reach the photo of a resource of another genre.
uint32_t TServicePhoto::PhotoDe(uint32_t numero, TypeGenreIndividu genre, bool professeurSeulement) const {
  TBaseXiKC* b = BaseXiKC();
  if (genre == GI::GI_Enseignant) {
    const TypeRessource* r = b->XiRessource()->Donnees(numero);
    if (!r || (professeurSeulement && r->Genre != TypeGenreRessource::Professeur)) return 0;
    return r->NumeroPhoto;
  }
  if (genre == GI::GI_Etudiant) {
    const TypeEleve* e = b->XiEleve()->Donnees(numero);
    return e ? e->NumeroPhoto : 0;
  }
  return 0;
}

// A photo of 0 detaches the current one. Kinds other than teacher and student fall through without
// an error, so a caller that must refuse them does so itself.
void TServicePhoto::Affecter(uint32_t numero, TypeGenreIndividu genre, uint32_t photo) {
  if (genre == GI::GI_Enseignant)
    ServiceDeBaseRequis<IServiceProfesseur>(BaseXiKC(), "IServiceProfesseur")->AffecterPhoto(numero, photo);
  else if (genre == GI::GI_Etudiant)
    ServiceDeBaseRequis<IServiceEleve>(BaseXiKC(), "IServiceEleve")->AffecterPhoto(numero, photo);
}

void TServicePhoto::CreerEtAffecterPhotoIndividu(uint32_t ANumeroIndividu, TypeGenreIndividu AGenreIndividu,
                                                 TFluxSerialisable* AStream) {
  // No other kind has a photo: a file nobody would point to is not stored.
  if ((AGenreIndividu != GI::GI_Enseignant && AGenreIndividu != GI::GI_Etudiant) || !AStream)
    LeverResultat<TResultatBaseContexteIncorrect>();
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    std::string nom;
    b->RequetesPhoto()->GetCheminPhoto(ANumeroIndividu, static_cast<int32_t>(AGenreIndividu), nom);
    if (nom.empty()) {
      // No such teacher or student: the service that attaches says why.
      Affecter(ANumeroIndividu, AGenreIndividu, 0);
      // Reached only when Affecter raised nothing; it stops the creation before a file with an
      // empty name is stored.
      LeverResultat<TResultatBaseContexteIncorrect>();
    }
    // The file comes first because its number, filled in by CreerFichier, is what the individual's
    // record must hold. Both steps share the transaction, so a refused attachment does not keep
    // the new file.
    uint32_t photo = 0;
    Fichiers(b)->CreerFichier(nom, kGenreFichierPhoto, AStream, photo);
    Affecter(ANumeroIndividu, AGenreIndividu, photo);
  });
}

void TServicePhoto::MettreAJourPhotoIndividu(uint32_t ANumeroIndividu, TypeGenreIndividu AGenreIndividu,
                                             TFluxSerialisable* AStream) {
  // For a kind other than teacher or student PeutModifierIndividus is false, so an outside call is
  // refused here, while an inside call goes on and finds no photo to replace.
  if (AppelExterieur("MettreAJourPhotoIndividu") && !PeutModifierIndividus(AGenreIndividu))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
  ExecuterEnTransaction([&] {
    const uint32_t photo = PhotoDe(ANumeroIndividu, AGenreIndividu, false);
    // The content changes under the same file number, so the individual's record needs no update.
    // Without a photo nothing is created; that is the work of CreerEtAffecterPhotoIndividu.
    if (photo != 0) Fichiers(BaseXiKC())->ModifierFichier(photo, AStream, false);
  });
}

void TServicePhoto::SupprimerPhotoIndividu(uint32_t ANumeroIndividu, TypeGenreIndividu AGenreIndividu) {
  ExecuterEnTransaction([&] {
    const uint32_t photo = PhotoDe(ANumeroIndividu, AGenreIndividu, false);
    if (photo == 0) return;
    // The deletion check precedes any change. The record is then detached before the file goes, so
    // that it does not name a deleted file.
    VerifierSuppressionArticle(*BaseXiKC()->XiFichierExterne(), photo);
    Affecter(ANumeroIndividu, AGenreIndividu, 0);
    Fichiers(BaseXiKC())->SupprimerFichier(photo, true);
  });
}

Intf<IResultat> TServicePhoto::SupprimerPhotosTableauIndividus(std::span<const uint32_t> ATableauIndividus,
                                                               TypeGenreIndividu AGenreIndividu,
                                                               TypeOptionOperationTableau AOption) {
  // The result names individuals: it carries their table when the kind has one.
  const std::vector<TXiClientServeur_*>& tables = TablesParGenre<TypeGenreIndividu>(*Base());
  const size_t rang = static_cast<size_t>(AGenreIndividu);
  // The kind's numeric value is the index into the tables, hence the bounds and null tests. A kind
  // without a table falls back on the table of external files.
  TXiClientServeur_* table = rang < tables.size() && tables[rang] ? tables[rang] : BaseXiKC()->XiFichierExterne();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, table, ATableauIndividus, AOption,
                                  [&](uint32_t numero) { SupprimerPhotoIndividu(numero, AGenreIndividu); });
}

void TServicePhoto::LirePhotoIndividu(uint32_t ANumeroIndividu, TypeGenreIndividu AGenreIndividu,
                                      TFluxSerialisable*& AStream) {
  AStream = nullptr;
  const uint32_t photo = PhotoDe(ANumeroIndividu, AGenreIndividu, true);
  if (photo == 0) return;
  // Only the store's work is covered: an error raised while looking up the photo number still
  // reaches the caller.
  try {
    Fichiers(BaseXiKC())->GetStreamFichier(photo, AStream);
    // Filling a stream can leave its position at the end; the caller must read from the first
    // byte.
    if (AStream) AStream->SetPosition(0);
  } catch (const std::exception& e) {
    // The callers count on a stream: an empty one, and the reason kept.
    if (AStream) {
      // The store may have made the stream before failing: it is emptied and reused, so partial
      // bytes are not taken for a photo.
      AStream->SetSize(0);
    } else {
      AStream = Nouveau<TFluxSerialisable>(false);
    }
    const Exception* k = dynamic_cast<const Exception*>(&e);
    JournaliserAnomalieBase("Photo illisible", "photo " + std::to_string(photo) + " : " + (k ? k->Message() : e.what()));
  }
}

void TServicePhoto::LirePhotosIndividus(std::span<const uint32_t> AListeIndividus, TypeGenreIndividu AGenreIndividu,
                                        TFluxSerialisable*& AStream) {
  TPossede<TFluxSerialisable> flux(Nouveau<TFluxSerialisable>(false));
  TBaseXiKC* b = BaseXiKC();
  int32_t nombre = 0;
  // Holds the place of the count, known only after the loop. Two photos of 5 and 7 bytes give 4 +
  // (8 + 5) + (8 + 7) = 32 bytes.
  EcrireEntier<int32_t>(*flux, 0);
  for (uint32_t numero : AListeIndividus) {
    try {
      uint32_t ident = 0;
      if (AGenreIndividu == GI::GI_Enseignant) {
        const TypeRessource* r = b->XiRessource()->Donnees(numero);
        if (r && r->Genre == TypeGenreRessource::Professeur) ident = r->Ident;
      } else if (AGenreIndividu == GI::GI_Etudiant) {
        if (const TypeEleve* e = b->XiEleve()->Donnees(numero)) ident = e->Ident;
      }
      if (ident == 0) continue;
      TFluxSerialisable* lu = nullptr;
      LirePhotoIndividu(numero, AGenreIndividu, lu);
      TPossede<TFluxSerialisable> photo(lu);
      // LirePhotoIndividu answers an unreadable photo with an empty stream, so this test leaves
      // out failed reads as well as missing photos.
      if (!photo || photo->GetSize() <= 0) continue;
      const std::string_view octets = photo->Octets();
      EcrireEntier<uint32_t>(*flux, ident);
      EcrireEntier<int32_t>(*flux, static_cast<int32_t>(octets.size()));
      flux->WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
      ++nombre;
    } catch (const std::exception&) {
      // One individual's failure leaves him out.
    }
  }
  // With no photo the 0 written first is already right. Otherwise the count is written over it and
  // the position goes back to the end of the data.
  if (nombre > 0) {
    const int64_t fin = flux->GetPosition();
    flux->SetPosition(0);
    EcrireEntier<int32_t>(*flux, nombre);
    flux->SetPosition(fin);
  }
  AStream = flux.release();
}

TBooleanDynArray TServicePhoto::FiltrerIndividusAvecPhoto(std::span<const uint32_t> ANumerosIndividus,
                                                          TypeGenreIndividu AGenreIndividu) {
  TBooleanDynArray r(ANumerosIndividus.size(), 0);
  if (AGenreIndividu != GI::GI_Enseignant && AGenreIndividu != GI::GI_Etudiant) return r;
  TBaseXiKC* b = BaseXiKC();
  const int32_t genre = static_cast<int32_t>(AGenreIndividu);
  for (size_t i = 0; i < ANumerosIndividus.size(); ++i) {
    const uint32_t photo = PhotoDe(ANumerosIndividus[i], AGenreIndividu, true);
    // The answer keeps the order and size of the list. A photo number is not enough: its file
    // record must exist and the photo query must agree, and that query runs only when the first
    // two tests pass.
    r[i] = photo != 0 && b->XiFichierExterne()->ArticleExiste(photo) &&
           b->RequetesPhoto()->AUnePhoto(ANumerosIndividus[i], genre);
  }
  return r;
}

}  // namespace kc
