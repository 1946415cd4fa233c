/*
 * Keeps the identity of the connected user in memory and answers questions about it from the users
 * base. SetInfos, InitialiserUtilisateurParDefaut and Reinitialiser write the fields; the lookups
 * go from the stored identifier to an article number, then to the record or the assignments, at
 * each call. Zero stands for no user or no article, and a missing base gives the same answers as a
 * user that is not found.
 */
#include "clientserver/session/UtilisateurConnecte.h"

namespace kc {

TGestionUtilisateurConnecte::TGestionUtilisateurConnecte(Intf<IGestionBaseUtilisateurs> base)
    : TImplemente(true), FBase(std::move(base)) {}

TXiUtilisateur* TGestionUtilisateurConnecte::Utilisateurs() const {
  TBaseXiUTI* base = FBase ? FBase->GetBaseXiUTI() : nullptr;
  return base ? base->XiUtilisateur() : nullptr;
}

uint32_t TGestionUtilisateurConnecte::GetNumeroUtilisateur() {
  TXiUtilisateur* xi = Utilisateurs();
  return xi && FIdentUtilisateur ? xi->NumeroDeIdent(FIdentUtilisateur) : 0;
}

// Decided by the stored kind alone, without the users base: GU_SuperUtilisateur gives
// FIdentUtilisateur, the other kinds give FIdentEtendu.
uint32_t TGestionUtilisateurConnecte::GetIdentEffectif() {
  return FGenreUtilisateur != static_cast<uint8_t>(TypeGenreUtilisateur::GU_SuperUtilisateur) ? FIdentEtendu
                                                                                               : FIdentUtilisateur;
}

void TGestionUtilisateurConnecte::SetInfos(int32_t identDirect, int32_t identServeurDonnees, uint8_t statut,
                                           uint8_t genreUtilisateur, uint32_t identUtilisateur,
                                           uint32_t identEtendu) {
  FIdentDirect = identDirect;
  FIdentServeurDonnees = identServeurDonnees;
  FStatut = statut;
  FGenreUtilisateur = genreUtilisateur;
  FIdentUtilisateur = identUtilisateur;
  FIdentEtendu = identEtendu;
  // Cleared before the lookup, so that the early return or a failed read does not leave the former
  // user's login beside the new identifier.
  FLogin = TypeLoginChiffre();
  TXiUtilisateur* xi = Utilisateurs();
  if (!xi) return;
  TypeUtilisateur record;
  if (const uint32_t numero = xi->NumeroDeIdent(identUtilisateur); numero && xi->LireArticle(numero, record))
    FLogin = record.LoginUtilisateur;
}

void TGestionUtilisateurConnecte::InitialiserUtilisateurParDefaut() {
  FIdentDirect = 0;
  FIdentServeurDonnees = 0;
  FGenreUtilisateur = 0;
  FStatut = 0;
  FIdentUtilisateur = 0;
  FIdentEtendu = 0;
  TXiUtilisateur* xi = Utilisateurs();
  TypeUtilisateur record;
  if (xi && xi->NumeroSuperviseur && xi->LireArticle(xi->NumeroSuperviseur, record)) {
    FIdentUtilisateur = record.Ident;
    FLogin = record.LoginUtilisateur;
  }
}

void TGestionUtilisateurConnecte::Reinitialiser() {
  FIdentDirect = 0;
  FIdentServeurDonnees = 0;
  FGenreUtilisateur = 0;
  FIdentUtilisateur = 0;
  FLogin = TypeLoginChiffre();
  FIdentEtendu = 0;
  FStatut = NonAutorise;
}

bool TGestionUtilisateurConnecte::EstSuperUtilisateur() {
  TXiUtilisateur* xi = Utilisateurs();
  TypeUtilisateur record;
  const uint32_t numero = GetNumeroUtilisateur();
  // The right comes from the record read now, not from FGenreUtilisateur, so a change in the base
  // shows at the next call.
  return xi && numero && xi->LireArticle(numero, record) && TXiUtilisateur::EstSuperUtilisateur(record);
}

bool TGestionUtilisateurConnecte::EstAdministrateurServeur(uint32_t numeroServeur) {
  const uint32_t numero = GetNumeroUtilisateur();
  if (!numero) return false;
  TBaseXiUTI* base = FBase ? FBase->GetBaseXiUTI() : nullptr;
  TXiAffectationUtilisateur* affectations = base ? base->XiAffectationUtilisateur() : nullptr;
  return affectations && affectations->EstAdministrateurServeur(numero, numeroServeur);
}

// Sets code to 0 for a match, 1 for a login not found or a record that cannot be read, 2 for a
// wrong password. The session fields are not touched, so a match does not change the connected
// user.
bool TGestionUtilisateurConnecte::VerifierLoginMotDePasse(const TypeLoginChiffre& login,
                                                          const TypeMotDePasseChiffre& motDePasse, uint8_t& code) {
  TXiUtilisateur* xi = Utilisateurs();
  const uint32_t numero = xi ? xi->ChercherNumeroParLogin(login) : 0;
  TypeUtilisateur record;
  // Without a users table numero is 0, so the test stops before xi is dereferenced.
  if (!numero || !xi->LireArticle(numero, record)) {
    code = 1;
    return false;
  }
  if (!TypeMotDePasseChiffre::Comparer(motDePasse, record.MotDePasse)) {
    code = 0;
    return true;
  }
  code = 2;
  return false;
}

}  // namespace kc
