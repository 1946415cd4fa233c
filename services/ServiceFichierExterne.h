#pragma once
// The store of the external files of a base (IServiceFichierExterne): the
// files themselves on disk, under the root folder of their genre, and their
// records in the external-file table.
//
// - A stored path is "\"-separated; each part must be a plain name
//   (platform::EstNomSimple). Anything else, or a genre the configuration
//   does not declare, is refused before a byte is written.
// - Contents are written to a temporary file in the same folder, synced and
//   renamed over the file. Taille is the byte count, Checksum the MD5 in 32
//   upper-case hexadecimal digits.
// - A (genre, path) another record holds is taken: creating or renaming onto
//   it is refused and nothing changes. A file on disk that no record names is
//   replaced (its content kept for the undo).
// - Undo: each file step is attached to the current transaction and to its
//   parents, so a nested commit leaves it to the outer transaction and any
//   rollback undoes it. Replaced and deleted contents wait in the
//   transactions folder of the configuration, with a journal of the steps
//   not final yet (docs/formats/journal-fichiers-externes.md); the outermost
//   commit makes them final. RollBack undoes what a journal left behind lists
//   (a process stopped inside a transaction); SupprimerRollBackInformations
//   empties the folder but for the steps of open transactions.
// - Every operation runs in a transaction of its own (nested in the
//   caller's). CreerEnregistrement, CreerEnregistrementFichier,
//   RenommerFichierPhysique, GestionFichierPhysiqueAbsent and
//   SupprimerFichierPhysique are not offered: "Opération non disponible : X".
//
// The program's own list of local services holds no store: the loopback
// data server adds one to its published base's list, tests to their root's.

#include <memory>
#include <string>
#include <string_view>

#include "model/services/FichierExterne_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TJournalFichiersExternes;

// The Linux path of a stored path under a genre's root folder; false (and
// `chemin` empty) when the root is empty or a part of the stored path is not
// a plain name. Never a path outside the root.
bool CheminFichierExterneSousRacine(std::string_view racine, std::string_view cheminRelatif, std::string& chemin);

class TServiceFichierExterne : public TImplemente<TServiceKC, IServiceFichierExterne> {
 public:
  TServiceFichierExterne(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine);
  ~TServiceFichierExterne() override;

  // A null stream, a refused path or genre: "Contexte d'appel incorrect"
  // or a TResultatFichierExterne naming the path.
  void CreerFichier(const std::string& ANomFichierRelatif, uint32_t AGenre, TFluxSerialisable* AStream,
                    uint32_t& ANumeroCree) override;
  // The record's path (and the file, when asked: a missing file is then
  // refused with code 2).
  void ModifierNomFichier(uint32_t ANumeroFichierExterne, const std::string& ANomFichierRelatif,
                          bool ARenommageFichierPhysique) override;
  // The content replaced; the record's size and digest follow unless only
  // the physical file is asked for.
  void ModifierFichier(uint32_t ANumeroFichierExterne, TFluxSerialisable* AStream,
                       bool AFichierPhysiqueSeulement) override;
  // The record's size and digest from the stream, no file written; true
  // when they changed.
  bool ModifierEnregistrement(uint32_t ANumeroFichierExterne, TFluxSerialisable* AStream) override;
  // The file and the record; a file already missing is refused with code 2
  // unless it is accepted.
  void SupprimerFichier(uint32_t ANumeroFichierExterne, bool AAccepteFichierPhysiqueAbsent) override;
  // The record only.
  void SupprimerArticle(uint32_t ANumeroFichierExterne) override;
  // The content checked against its record (TXiFichierExterne::ChargerFichier);
  // the caller owns the stream.
  void GetStreamFichier(uint32_t ANumeroFichierExterne, TFluxSerialisable*& AStream) override;
  void RollBack() override;
  void SupprimerRollBackInformations() override;

  void CreerEnregistrement(const std::string& ANomFichierRelatif, uint32_t AGenre, uint32_t& ANumeroCree) override;
  void CreerEnregistrementFichier(uint32_t ANumeroFichierExterne, TFluxSerialisable* AStream) override;
  void RenommerFichierPhysique(uint32_t ANumeroFichierExterne, const std::string& ANomFichierRelatif) override;
  void GestionFichierPhysiqueAbsent(uint32_t ANumeroFichierExterne) override;
  void SupprimerFichierPhysique(uint32_t ANumeroFichierExterne) override;

 protected:
  void DeclarerService() override;

 private:
  // "Droits insuffisants" for a change asked from another process by a user
  // who does not administer the current data server.
  void ExigerAdministrationSiExterieur(std::string_view operation);
  // The Linux path of (genre, stored path); refused with code 1 and the path.
  std::string CheminVerifie(uint32_t genre, const std::string& cheminRelatif);
  // Refused (code 1, "déjà utilisé") when another record holds (genre, path).
  void VerifierCheminLibre(uint32_t genre, const std::string& cheminRelatif, uint32_t sauf);
  // Writes the content under its path, the undo attached to the transaction.
  void EcrireContenu(const std::string& chemin, TFluxSerialisable& flux);

  std::shared_ptr<TJournalFichiersExternes> FJournal;
};

}  // namespace kc
