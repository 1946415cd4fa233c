#pragma once
// TGestionUtilisateurConnecte: who is logged in through this process's
// connection (identifiers given by the server, status, kind, login), looked
// up in the users base for its article number, its rights and its login.
// Registered under IGestionUtilisateurConnecte by the application.

#include <cstdint>
#include <string>

#include "clientserver/transport/TypesReseau.h"
#include "core/xi/TablesUtilisateurs.h"
#include "netbase/GestionBaseUtilisateurs.h"

namespace kc {

class TGestionUtilisateurConnecte : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  // The users base is found through `base` at each call (it may be replaced).
  explicit TGestionUtilisateurConnecte(Intf<IGestionBaseUtilisateurs> base);

  uint32_t GetNumeroUtilisateur() override;
  int32_t GetIdentConnexionDirecte() override { return FIdentDirect; }
  int32_t GetIdentConnexionServeurDonnees() override { return FIdentServeurDonnees; }
  uint8_t GetGenreUtilisateur() override { return FGenreUtilisateur; }
  TypeLoginChiffre GetLogin() override { return FLogin; }
  uint32_t GetIdentUtilisateur() override { return FIdentUtilisateur; }
  uint32_t GetIdentEtendu() override { return FIdentEtendu; }
  uint8_t GetStatut() override { return FStatut; }
  std::string GetNom() override { return {}; }
  uint32_t GetIdentEffectif() override;
  // Stores the identity, clears the login, then takes the user's login from
  // the users base when the identifier is found there.
  void SetInfos(int32_t identDirect, int32_t identServeurDonnees, uint8_t statut, uint8_t genreUtilisateur,
                uint32_t identUtilisateur, uint32_t identEtendu) override;
  // Zero identifiers, kind and status, then the reserved administrator of
  // the users base (its identifier and login) when there is one.
  void InitialiserUtilisateurParDefaut() override;
  void Reinitialiser() override;
  bool EstSuperUtilisateur() override;
  bool EstAdministrateurServeur(uint32_t numeroServeur) override;
  bool VerifierLoginMotDePasse(const TypeLoginChiffre& login, const TypeMotDePasseChiffre& motDePasse,
                               uint8_t& code) override;

 private:
  TXiUtilisateur* Utilisateurs() const;

  Intf<IGestionBaseUtilisateurs> FBase;
  int32_t FIdentDirect = 0;
  int32_t FIdentServeurDonnees = 0;
  uint8_t FGenreUtilisateur = 0;
  uint32_t FIdentUtilisateur = 0;
  TypeLoginChiffre FLogin;
  uint32_t FIdentEtendu = 0;
  uint8_t FStatut = NonAutorise;
};

}  // namespace kc
