#pragma once
// What an unattended server keeps across restarts to log in by itself: the
// login and password (and, when managed, the server's address and port), in
// the application's XML settings file, block "PARAMETRESSERVICENT":
//   "ADRESSEIPSERVEUR", "PORTTCPSERVEUR"  address managed only
//   "LOGIN"                               login not fixed only
//   "MOTDEPASSE"                          always
// Login and password are kept in their scrambled text form (reversible: the
// service logs in with them, in the launcher's fixed-login mode with the
// reserved administrator's password); the settings file gives no access to
// other users (0640), and nothing of them is traced or journalled.
// The values follow the process's own successful login and the changes of
// the logged-in user's record (or, login fixed, of the reserved
// administrator's password). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/Dossiers.h"
#include "clientserver/orders/EvenementsConnexion.h"
#include "clientserver/session/LoginClient.h"
#include "core/crypto/LoginChiffre.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

inline constexpr const char* kSectionParametresServiceNT = "PARAMETRESSERVICENT";
inline constexpr const char* kMsgAdresseNonGeree = "On gère l'adresse du serveur ou pas !!";
inline constexpr const char* kMsgLoginFixe = "Il est fixe ou pas fixe ?";

// Options (bits).
inline constexpr uint8_t kOptionLoginFixe = 1;      // the login is neither stored nor changed
inline constexpr uint8_t kOptionAdresseGeree = 2;   // the server's address and port are kept

struct IParametresConnexionServiceNTClient : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{64F55B2A-88BB-4672-A5B4-29E7EBE6E107}");
  // Raise kMsgAdresseNonGeree when the address is not managed; the setters
  // then do nothing, else store and save.
  virtual std::string GetAdresseIPServeur() = 0;
  virtual void SetAdresseIPServeur(const std::string& adresse) = 0;
  virtual std::string GetPortTCPServeur() = 0;
  virtual void SetPortTCPServeur(const std::string& port) = 0;
  // Raise kMsgLoginFixe when the login is fixed; the setter saves only a change.
  virtual TypeLoginChiffre GetLogin() = 0;
  virtual void SetLogin(const TypeLoginChiffre& login) = 0;
  virtual TypeMotDePasseChiffre GetMotDePasse() = 0;
  virtual void SetMotDePasse(const TypeMotDePasseChiffre& motDePasse) = 0;
  // The user of that identifier (users table): unless the login is fixed,
  // remembered with its login; its password taken; saved.
  virtual void SetUtilisateur(uint32_t ident) = 0;
};

class TParametresConnexionServiceNTClient
    : public TImplemente<TObjetInterfacable, IParametresConnexionServiceNTClient> {
 public:
  // Subscribes to TEvenementChangementBaseUtilisateurs of each manager given
  // and, with a login manager, to its TEvenementReponseLogin; loads the
  // block. `service`: the program is installed as a service (the users-base
  // changes count then, or when a login manager is given).
  TParametresConnexionServiceNTClient(Intf<IPersistanceParametresApplicatif> parametres, uint8_t options,
                                      std::vector<TGestionnaireInvocateursMultiples*> evenements,
                                      Intf<IGestionnaireLoginClient> login, bool service = false);
  ~TParametresConnexionServiceNTClient() override;

  std::string GetAdresseIPServeur() override;
  void SetAdresseIPServeur(const std::string& adresse) override;
  std::string GetPortTCPServeur() override;
  void SetPortTCPServeur(const std::string& port) override;
  TypeLoginChiffre GetLogin() override;
  void SetLogin(const TypeLoginChiffre& login) override;
  TypeMotDePasseChiffre GetMotDePasse() override { return FMotDePasse; }
  void SetMotDePasse(const TypeMotDePasseChiffre& motDePasse) override;
  void SetUtilisateur(uint32_t ident) override;

  // Reads the block: a missing or unreadable element keeps the value.
  void Charger();
  // Replaces the block and saves the settings file.
  void Sauvegarder();
  uint32_t IdentUtilisateur() const { return FIdentUtilisateur; }

 private:
  bool LoginFixe() const { return (FOptions & kOptionLoginFixe) != 0; }
  bool AdresseGeree() const { return (FOptions & kOptionAdresseGeree) != 0; }
  // The user's login (unless fixed) and password, each saved when changed.
  void PrendreUtilisateur(const TypeUtilisateur& record);
  void SurReponseLogin(bool client, int32_t identConnexion, uint8_t genreUtilisateur, uint32_t identUtilisateur,
                       uint32_t identEtendu, bool relogin, TypeStatutConnexion statutDemande,
                       TypeStatutConnexion statutObtenu, TypeResultatReponseLogin resultat);
  void SurChangementBaseUtilisateurs(TypeGenreTableBU table, TypeGenreModifBU genre, uint32_t ident);

  uint8_t FOptions;
  Intf<IPersistanceParametresApplicatif> FParametres;
  std::string FAdresseIPServeur;
  std::string FPortTCPServeur;
  uint32_t FIdentUtilisateur = 0;
  TypeLoginChiffre FLogin;
  TypeMotDePasseChiffre FMotDePasse;
  std::vector<TGestionnaireInvocateursMultiples*> FEvenements;
  Intf<IGestionnaireLoginClient> FGestionnaireLogin;
  bool FService;
};

}  // namespace kc
