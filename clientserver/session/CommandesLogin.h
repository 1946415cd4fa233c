#pragma once
// The commands of the login exchange (byte layouts:
// docs/formats/ordres-reseau.md, "Login").
//   - sent by this program to the server: TDemanderIdentification (the
//     enciphered challenge), TDemanderAuthentification (the enciphered
//     masked block), TSeLoguer, TSeDeloguer; they run on a server through
//     its login manager (IGestionnaireLoginServeur), which this program
//     never registers;
//   - the server's notices about its clients (TSignalerReponse...Client,
//     TSignalerClientDelogue), run in a server process only;
//   - TSignalerReconnexion, sent by the server to this program: relogin.
// Replies come from the network: byte blocks are bounded by the bytes left,
// a user kind above GU_Standard or a status above DemandeAutomatique is
// refused (EReadError). Challenges, blocks and key material never reach a
// trace: these commands write nothing in the trace format.

#include <cstdint>
#include <string>

#include "clientserver/orders/OrdresReseau.h"
#include "clientserver/transport/TypesReseau.h"

namespace kc {

// The answer of each step of the login.
enum TypeResultatReponseLogin : uint8_t {
  LoginOk = 0,
  LoginInconnu = 1,
  MotDePasseIncorrect = 2,
  DroitsInsuffisants = 3,
  GroupeInconnu = 4,
  DemandeIncompatibleAvecGroupe = 5,
  ConnexionRefusee = 7,
  GenreClientNonAutorise = 8,
};

inline constexpr const char* kMsgPasDeGestionnaireLoginServeur = "Impossible de trouver le gestionnaire de login";
inline constexpr const char* kMsgPasDeGestionnaireLoginClient = "Impossible de trouver le gestionnaire login client";
inline constexpr const char* kMsgPasDeServeur = "Impossible de trouver le Serveur";

class TDemanderIdentification;
class TDemanderAuthentification;
class TSeLoguer;
class TSeDeloguer;

// The login manager of a server process (none in this program: the login
// commands answer kMsgPasDeGestionnaireLoginServeur when they run here).
struct IGestionnaireLoginServeur : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{5B8A2F61-0C94-4E37-9D1B-6A3E7C52F018}");
  virtual void DemanderIdentification(TDemanderIdentification& commande) = 0;
  virtual void DemanderAuthentification(TDemanderAuthentification& commande) = 0;
  virtual void SeLoguer(TSeLoguer& commande) = 0;
  virtual void SeDeloguer(TSeDeloguer& commande) = 0;
};

// What the four client commands share: run through the server's login
// manager when one is registered, else an error result.
class TCommandeLogin : public TCommandeReseau {
  KC_CLASSE(TCommandeLogin, TCommandeReseau)

 public:
  using TCommandeReseau::TCommandeReseau;
  void Executer(Intf<IResultat>& resultat) override;

 protected:
  virtual void ExecuterSur(IGestionnaireLoginServeur& gestionnaire) = 0;
};

class TDemanderIdentification : public TCommandeLogin {
  KC_CLASSE(TDemanderIdentification, TCommandeLogin)

 public:
  using TCommandeLogin::TCommandeLogin;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;
  void EcrireReponse(IFormatter* formateur) override;
  void LireReponse(IFormatter* formateur) override;

  // Request.
  uint8_t GenreDemande = 0;
  std::string Challenge;  // enciphered
  // Reply.
  uint8_t GenreUtilisateur = 0;
  uint32_t IdentUtilisateur = 0;
  uint32_t IdentEtendu = 0;
  uint32_t ModeComparaisonMotDePasse = 0;
  uint32_t ModeComparaisonMotDePasseEtendu = 0;
  TypeResultatReponseLogin Resultat = LoginInconnu;
  std::string Reponse;  // enciphered

 protected:
  void ExecuterSur(IGestionnaireLoginServeur& g) override { g.DemanderIdentification(*this); }
};

class TDemanderAuthentification : public TCommandeLogin {
  KC_CLASSE(TDemanderAuthentification, TCommandeLogin)

 public:
  using TCommandeLogin::TCommandeLogin;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;
  void EcrireReponse(IFormatter* formateur) override;
  void LireReponse(IFormatter* formateur) override;

  std::string Bloc;  // enciphered
  TypeResultatReponseLogin Resultat = LoginInconnu;
  std::string Reponse;  // enciphered

 protected:
  void ExecuterSur(IGestionnaireLoginServeur& g) override { g.DemanderAuthentification(*this); }
};

class TSeLoguer : public TCommandeLogin {
  KC_CLASSE(TSeLoguer, TCommandeLogin)

 public:
  using TCommandeLogin::TCommandeLogin;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;
  void EcrireReponse(IFormatter* formateur) override;
  void LireReponse(IFormatter* formateur) override;

  TypeStatutConnexion StatutDemande = DemandeModif;
  bool Option = false;
  TypeStatutConnexion StatutObtenu = NonAutorise;
  TypeResultatReponseLogin Resultat = LoginInconnu;

 protected:
  void ExecuterSur(IGestionnaireLoginServeur& g) override { g.SeLoguer(*this); }
};

class TSeDeloguer : public TCommandeLogin {
  KC_CLASSE(TSeDeloguer, TCommandeLogin)

 public:
  using TCommandeLogin::TCommandeLogin;

 protected:
  void ExecuterSur(IGestionnaireLoginServeur& g) override { g.SeDeloguer(*this); }
};

// The server's notices about one of its clients; they run in a server
// process (this program is none: an error result).
class TSignalerClient : public TCommandeReseau {
  KC_CLASSE(TSignalerClient, TCommandeReseau)

 public:
  using TCommandeReseau::TCommandeReseau;
  void Executer(Intf<IResultat>& resultat) override;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;

  uint32_t IdentConnexionClient = 0;
};

class TSignalerReponseIdentificationClient : public TSignalerClient {
  KC_CLASSE(TSignalerReponseIdentificationClient, TSignalerClient)

 public:
  using TSignalerClient::TSignalerClient;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;

  TypeResultatReponseLogin Resultat = LoginInconnu;
  uint8_t GenreUtilisateur = 0;
  uint32_t IdentUtilisateur = 0;
  uint32_t IdentEtendu = 0;
  std::string Identite;
};

class TSignalerReponseAuthentificationClient : public TSignalerReponseIdentificationClient {
  KC_CLASSE(TSignalerReponseAuthentificationClient, TSignalerReponseIdentificationClient)

 public:
  using TSignalerReponseIdentificationClient::TSignalerReponseIdentificationClient;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;

  std::string CleChiffrement;
};

class TSignalerReponseLoginClient : public TSignalerClient {
  KC_CLASSE(TSignalerReponseLoginClient, TSignalerClient)

 public:
  using TSignalerClient::TSignalerClient;
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;

  TypeResultatReponseLogin Resultat = LoginInconnu;
  TypeStatutConnexion StatutObtenu = NonAutorise;
};

class TSignalerClientDelogue : public TSignalerClient {
  KC_CLASSE(TSignalerClientDelogue, TSignalerClient)

 public:
  using TSignalerClient::TSignalerClient;
};

// The server asks this program to log in again: Reloguer(true) of the
// registered client login manager.
class TSignalerReconnexion : public TCommandeReseau {
  KC_CLASSE(TSignalerReconnexion, TCommandeReseau)

 public:
  using TCommandeReseau::TCommandeReseau;
  void Executer(Intf<IResultat>& resultat) override;
};

// Registers the nine classes, TSignalerReconnexion as receivable (can run
// again).
void InitialiserUnitesCommandesLogin();

}  // namespace kc
