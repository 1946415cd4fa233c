#pragma once
// TLoginBouclage: the server side of the login exchange for the loopback
// data server, played by hooks of its login commands:
//   - TDemanderIdentification: the challenge is deciphered with the key of
//     an account's logins; the reply carries the account's identity, the
//     comparison modes of its passwords and 16 fresh bytes enciphered with
//     the key of its logins and passwords (LoginInconnu when no account's key
//     deciphers the challenge);
//   - TDemanderAuthentification: the block deciphered with that second key
//     must carry the 16 bytes at the places the challenge names; then the
//     122-byte key record of the connection's stream key (a text drawn from
//     the cryptographic generator for each login unless one is set),
//     enciphered with the same key, and the connection switches to format 2
//     once the reply has left (MotDePasseIncorrect otherwise);
//   - TSeLoguer: the account's status; the connection is then marked logged
//     (the kinds of sending for logged clients reach it); TSeDeloguer: the
//     connection goes back to format 1 once the reply has left, and is no
//     longer logged.
// The accounts are the ones added, then those a source gives at each
// identification (the peer's users base). Tests may change what each step
// answers.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/session/CommandesLogin.h"
#include "core/crypto/LoginChiffre.h"
#include "peer/ServeurDonneesBouclage.h"

namespace kc {

struct TCompteBouclage {
  std::string Login, MotDePasse, LoginEtendu, MotDePasseEtendu;
  uint32_t ModeMotDePasse = 0;
  uint32_t ModeMotDePasseEtendu = 0;
  uint8_t GenreUtilisateur = 4;
  uint32_t IdentUtilisateur = 0;
  uint32_t IdentEtendu = 0;
  TypeStatutConnexion StatutObtenu = AutoriseModif;
  TypeResultatReponseLogin ResultatLogin = LoginOk;
};

class TLoginBouclage {
 public:
  // Installs the four hooks on the server (removed by the destructor).
  explicit TLoginBouclage(TServeurDonneesBouclage& serveur);
  ~TLoginBouclage();
  TLoginBouclage(const TLoginBouclage&) = delete;
  TLoginBouclage& operator=(const TLoginBouclage&) = delete;

  void AjouterCompte(TCompteBouclage compte) { FComptes.push_back(std::move(compte)); }
  // Further accounts, asked at each identification.
  std::function<std::vector<TCompteBouclage>()> SourceComptes;
  // The stream key of a connection: the one set, else the one drawn at its
  // last authentication (empty before).
  std::string CleFlux(int32_t ident) const;
  void SetCleFlux(std::string cle) { FCle = std::move(cle); }
  // The account logged on a connection; null when none.
  const TCompteBouclage* CompteLogue(int32_t ident) const;
  // Each step, as a line ("#C identification de <login> : <result>"...).
  std::function<void(const std::string& ligne)> Journal;

  // Changes to the steps, for the tests of refusals: the identification's
  // result (when not LoginOk nothing else is answered), its response made
  // empty, the key record replaced by these bytes (enciphered as they are).
  TypeResultatReponseLogin ResultatIdentificationForce = LoginOk;
  bool ReponseIdentificationVide = false;
  std::vector<uint8_t> EnregistrementCleForce;

  // Steps played, per connection, in order ("identification",
  // "authentification", "login", "delogin").
  std::vector<std::string> Etapes(int32_t ident) const;
  // The sizes of the blocks received: the enciphered challenge and the
  // enciphered authentication block (0 before they came).
  size_t TailleChallenge(int32_t ident) const;
  size_t TailleBlocAuthentification(int32_t ident) const;

 private:
  struct TEtat {
    std::optional<TCompteBouclage> Compte;
    bool Authentifie = false;
    bool Logue = false;
    std::string Cle;
    uint8_t Challenge[16] = {};
    uint8_t OctetsServeur[16] = {};
    size_t TailleChallenge = 0;
    size_t TailleBloc = 0;
    std::vector<std::string> Etapes;
  };

  TSuiteOrdre Identification(TOrdreReseau& ordre, int32_t ident);
  TSuiteOrdre Authentification(TOrdreReseau& ordre, int32_t ident);
  TSuiteOrdre Login(TOrdreReseau& ordre, int32_t ident);
  TSuiteOrdre Delogin(TOrdreReseau& ordre, int32_t ident);
  void Noter(const std::string& ligne) const;

  TServeurDonneesBouclage& FServeur;
  std::vector<TCompteBouclage> FComptes;
  std::map<int32_t, TEtat> FEtats;
  std::string FCle;
};

// Logins and passwords as the client scrambles them: mode 1 for a login, the
// given mode for a password.
TypeLoginChiffre LoginBouclage(const std::string& enClair);
TypeMotDePasseChiffre MotDePasseBouclage(const std::string& enClair, uint32_t mode = 0);
// A text of n letters and digits drawn from the cryptographic generator
// (stream keys, the fixtures' passwords).
std::string TexteAleatoire(size_t n);

}  // namespace kc
