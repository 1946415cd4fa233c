#pragma once
// The login-reply handlers: subscribed to TEvenementReponseLogin of the login
// manager, they tell the user why a login failed (messages with a 10000 ms
// countdown, shown only when a message handler is registered), give the
// connected user to the application lock and request the next client state.
// The connection that carried the login is the data connection when the data
// client's TCP link is active, else the controller's. Main thread only.

#include <cstdint>
#include <string>

#include "clientserver/session/LoginClient.h"
#include "clientserver/session/MachineEtatClients.h"
#include "clientserver/session/ModulesClients.h"
#include "clientserver/session/VerrouillageAdmin.h"

namespace kc {

inline constexpr uint32_t kDelaiMessagesSession = 10000;
inline constexpr const char* kTitreAccesBaseImpossible = "Accès à la base impossible !";
inline constexpr const char* kMsgCausesPossibles =
    "Causes possibles : \r\n- identifiant invalide\r\n- mot de passe incorrect\r\n- autorisations insuffisantes";
inline constexpr const char* kMsgIdentifiantIncorrect = "Identifiant ou mot de passe incorrect.\r\nVeuillez recommencer.";
inline constexpr const char* kTitreConnexionImpossible = "Connexion impossible";
inline constexpr const char* kMsgSansProfil =
    "L'utilisateur %s n'a été affecté a aucun profil d'utilisation pour le planning %s.\r\n"
    "Effectuez cette opération dans Serveur KALEIDOCHRONE (Utilisateurs > Affectation des utilisateurs).";
inline constexpr const char* kMsgModeConnexionInterdit = "Vous n'êtes pas autorisé à utiliser ce mode de connexion.";
inline constexpr const char* kMsgConnexionRefuseeServiceWeb = "Vous n'êtes pas autorisé à vous connecter !";

struct IGestionReponseLogin : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{2522D93A-E12C-46FE-935D-43C748058A82}");
  virtual void TraiterReponseLogin(bool client, int32_t identConnexion, uint8_t genreUtilisateur,
                                   uint32_t identUtilisateur, uint32_t identEtendu, bool relogin,
                                   TypeStatutConnexion statutDemande, TypeStatutConnexion statutObtenu,
                                   TypeResultatReponseLogin resultat) = 0;
};

class TGestionReponseLogin : public TImplemente<TObjetInterfacable, IGestionReponseLogin> {
 public:
  // Subscribes to the login manager's TEvenementReponseLogin (none when null).
  explicit TGestionReponseLogin(Intf<IGestionnaireLoginClient> login);
  ~TGestionReponseLogin() override;
  void TraiterReponseLogin(bool, int32_t, uint8_t, uint32_t, uint32_t, bool, TypeStatutConnexion,
                           TypeStatutConnexion, TypeResultatReponseLogin) override {}

 protected:
  Intf<IGestionnaireLoginClient> FLogin;
};

// What the product's handler works with; any may be null.
struct TContexteReponseLogin {
  Intf<IGestionClientLicences> ClientLicences;
  Intf<IGestionClientDonnees> ClientDonnees;
  Intf<IUtilisateurConnecte> UtilisateurConnecte;
  Intf<IGestionUtilisateurConnecte> GestionUtilisateurConnecte;
  Intf<IMachineEtatClients> Machine;
  Intf<IInformationsMachineAEtats> Informations;
};

class TGestionReponseLoginClientsKC : public TGestionReponseLogin {
 public:
  TGestionReponseLoginClientsKC(Intf<IGestionnaireLoginClient> login, TContexteReponseLogin contexte);
  void TraiterReponseLogin(bool client, int32_t identConnexion, uint8_t genreUtilisateur, uint32_t identUtilisateur,
                           uint32_t identEtendu, bool relogin, TypeStatutConnexion statutDemande,
                           TypeStatutConnexion statutObtenu, TypeResultatReponseLogin resultat) override;

 protected:
  // The login whose user becomes the connected user.
  virtual TypeLoginChiffre GetLoginConnexion();
  // The text shown when the server refuses the connection.
  virtual std::string GetMessageConnexionRefusee() { return {}; }

  TContexteReponseLogin F;

 private:
  void Afficher(const std::string& message, const std::string& titre);
};

class TGestionReponseLoginServiceWebKC : public TGestionReponseLoginClientsKC {
 public:
  using TGestionReponseLoginClientsKC::TGestionReponseLoginClientsKC;

 protected:
  // The login held by the state-machine information holder.
  TypeLoginChiffre GetLoginConnexion() override;
  std::string GetMessageConnexionRefusee() override { return kMsgConnexionRefuseeServiceWeb; }
};

}  // namespace kc
