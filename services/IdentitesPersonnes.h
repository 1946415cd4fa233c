#pragma once
// The connection identities of students, guardians and staff, shared by
// their services: each person may hold a connection identity (login and password,
// GAut_Net) and a CAS identity (GAut_CAS), changed through the
// authentication service, which brackets its own changes (nothing here
// opens a transaction).
//
// - The first login is the surname without blanks, followed by 2, 3... while
//   another person of the kind holds it; a surname with nothing left once
//   blanks are removed proposes "Eleve" (students), "Responsable"
//   (guardians) or "Personnel" (staff) instead, so that no empty login is ever made.
// - A login or CAS identifier loses every blank; a login another person of
//   the kind holds is refused ("Cet identifiant est déjà utilisé !"), and so
//   is a CAS identifier another person holds; the person's own value given
//   again changes nothing.
// - A typed password has at least the length setting's characters (8 when
//   unset); a generated one has the count asked, 1 to 54 (the characters
//   drawn without repetition), another count failing before any draw.
// - A CAS identifier is never replaced: cleared, then set again.
// The rights are asked through the service (the kind's modification right;
// for staff, the administration of the data server).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/xi/ChampsChiffres.h"
#include "model/Authentifiants.h"
#include "services/DroitsPersonnes.h"

namespace kc {

class TBaseXiKC;

class TIdentitesPersonnes {
 public:
  // `droit` answers the current user's rights (the service's question);
  // `connexion` is GConnex_Eleve, GConnex_Responsable or GConnex_Personnel.
  TIdentitesPersonnes(TBaseXiKC* base, TypeGenreConnexion connexion, std::function<bool(TypeDroitPersonne)> droit);

  // The identity made for a new person (inside the creation's transaction).
  void CreerIdentiteInitiale(uint32_t AIndividu, std::string_view ANom);
  void ModifierIdentifiantConnexion(uint32_t AIndividu, const TypeLoginChiffre& AIdentifiant);
  void ModifierMotDePasse(uint32_t AIndividu, const TypeMotDePasseChiffre& AMotDePasse, bool AMasquerMDP);
  void GenererMotDePasse(uint32_t AIndividu, int32_t ANbCaracteres);
  void ModifierIdentifiantCAS(uint32_t AIndividu, const TypeLoginChiffre& AIdentifiantCAS);

  // The kind's modification right, else "Droits insuffisants".
  void ExigerDroitModification();

  // The login proposed from a surname, before the numbering.
  static std::string PropositionLogin(std::string_view ANom, TypeGenreConnexion AConnexion);
  // The clear value without any blank.
  static std::string SansBlancs(std::string_view AClair);

 private:
  TXiClientServeur_& TablePersonnes() const;
  uint32_t Authentifiant(uint32_t AIndividu, bool ACAS) const;
  uint32_t Detenteur(std::string_view ALogin, bool ACAS) const;

  TBaseXiKC* FBase;
  TypeGenreConnexion FConnexion;
  std::function<bool(TypeDroitPersonne)> FDroit;
};

}  // namespace kc
