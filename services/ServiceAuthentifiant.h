#pragma once
// The authentication records service: the login and password that give a
// person of the base (student, staff member, teacher, room, display panel,
// parent) one kind of connection. Logins and passwords arrive scrambled and
// are stored as they come; no digest of a password is ever computed or
// stored (every password change zeroes the stored one). No operation opens a
// transaction: each writes through the table, within whatever transaction
// the caller holds.
//
// A login another record of the same kinds (connection and authentication)
// holds is refused with TResultatBaseLoginDejaUtilise. Called from outside
// (AppelExterieur), each change needs the right of the record's kind of
// connection (for Modifier, of the stored kind and of the new one), else
// "Droits insuffisants" and nothing changes; inside callers (the resource
// layer, students, staff, panels) are not checked.

#include <cstdint>
#include <span>

#include "model/Authentifiants.h"
#include "model/services/Utilisateurs_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceAuthentifiant : public TImplemente<TServiceKC, IServiceAuthentifiant> {
 public:
  using TImplemente::TImplemente;

  // A record from the table's defaults with a zero password digest.
  void Creer(uint32_t ANumeroIndividu, TypeGenreConnexion AGenreConnexion,
             TypeGenreAuthentifiant AGenreAuthentifiant, const TypeLoginChiffre& ALogin,
             const TypeMotDePasseChiffre& AMotDePasse, uint32_t& ANumeroCree) override;
  // The five fields, the digest zeroed; the date of the last password change
  // stays as it is whatever AActualiserDate says.
  void Modifier(uint32_t ANumeroAuthentifiant, uint32_t ANumeroIndividu, TypeGenreConnexion AGenreConnexion,
                TypeGenreAuthentifiant AGenreAuthentifiant, const TypeLoginChiffre& ALogin,
                const TypeMotDePasseChiffre& AMotDePasse, bool AActualiserDate) override;
  void ModifierLogin(uint32_t ANumeroAuthentifiant, const TypeLoginChiffre& ALogin) override;
  // The digest zeroed, the dates kept.
  void ModifierMotDePasse(uint32_t ANumeroAuthentifiant, const TypeMotDePasseChiffre& AMotDePasse,
                          bool AMasquerMDP) override;
  void ModifierMasquerMotDePasse(uint32_t ANumeroAuthentifiant, bool AMasquerMotDePasse) override;
  void ModifierDateModifMDP(uint32_t ANumeroAuthentifiant, TDateTime ADate) override;
  // Nothing to do.
  void FaireSurChangement(uint32_t ANumeroOldAuthentifiant, uint32_t ANumeroNewAuthentifiant) override;
  void Supprimer(uint32_t ANumeroAuthentifiant) override;
  // Each record in turn; OOT_AnnulerSiErreur stops at the first failure, the
  // deletions already made staying made.
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauAuthentifiant,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  // The current user may change the records of that kind of connection:
  // students, teachers, rooms, guardians by their modification rights,
  // display panels by their management right, staff when he administers the
  // current data server.
  virtual bool PossedeDroitConnexion(TypeGenreConnexion AGenreConnexion);

 private:
  // Raises TResultatBaseDroitsInsuffisants without the right, when asked.
  void ExigerDroitConnexion(bool AExterieur, TypeGenreConnexion AGenreConnexion);
  // The kind of connection of a stored record (EExceptionArticleInexistant
  // for none).
  TypeGenreConnexion GenreConnexionDe(uint32_t ANumeroAuthentifiant);
  // Raises TResultatBaseLoginDejaUtilise when another record than `ANumero`
  // holds the login for those kinds; an empty login is left to the table.
  void VerifierLoginLibre(const TypeLoginChiffre& ALogin, TypeGenreAuthentifiant AGenreAuthentifiant,
                          TypeGenreConnexion AGenreConnexion, uint32_t ANumero);
};

}  // namespace kc
