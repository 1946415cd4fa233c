#pragma once
// The login of this process at the data server or at the controller:
//   - TServiceLoginNorvel turns each step into a login command sent
//     synchronously through the interlocutor of kind 8;
//   - TGestionnaireLoginClient runs the exchange: a challenge enciphered
//     with a key built from the logins, the server's answer deciphered with a
//     key built from logins and passwords, the masked block that proves it,
//     the 122-byte key record that switches both directions of the link to
//     format 2, then the login command; each step's answer is announced as an
//     event. Every step uses the connection the interlocutor of kind 8 sends
//     on. The exchange stops after the identification when it was refused or
//     its answer does not decipher: the masked block goes only to a server
//     that has shown it knows the password.
// Keys and key texts live only inside the cipher objects of one exchange;
// nothing secret is traced or journalled. Main thread only.

#include <cstdint>
#include <memory>

#include "clientserver/orders/ConnexionClientServeur.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/session/CommandesLogin.h"
#include "core/crypto/LoginChiffre.h"
#include "core/xi/TablesUtilisateurs.h"

namespace kc {

// The events of the login manager; AClient true for this process's own
// login.
struct TEvenementReponseIdentification
    : TTypeEvenement<void(bool client, int32_t identConnexion, uint8_t genreUtilisateur, uint32_t identUtilisateur,
                          uint32_t identEtendu, TypeStatutConnexion statut, TypeResultatReponseLogin resultat)> {};
struct TEvenementReponseAuthentification
    : TTypeEvenement<void(bool client, int32_t identConnexion, uint8_t genreUtilisateur, uint32_t identUtilisateur,
                          uint32_t identEtendu, TypeStatutConnexion statut, TypeResultatReponseLogin resultat)> {};
struct TEvenementReponseLogin
    : TTypeEvenement<void(bool client, int32_t identConnexion, uint8_t genreUtilisateur, uint32_t identUtilisateur,
                          uint32_t identEtendu, bool relogin, TypeStatutConnexion statutDemande,
                          TypeStatutConnexion statutObtenu, TypeResultatReponseLogin resultat)> {};
struct TEvenementAnnulationLogin : TTypeEvenement<void(bool client, int32_t identConnexion)> {};

// The size of the key record the authentication's answer carries: the
// image of a TypeChaineCourte60 (16-bit length, 60 UTF-16 characters).
inline constexpr int32_t kTailleCleFlux = 122;

struct IServiceLoginNorvel : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{9E1C4B7A-62D3-4F85-A0E9-3B5D8C71F246}");
  virtual TypeResultatReponseLogin SeLoguer(TypeStatutConnexion statutDemande, bool option,
                                            TypeStatutConnexion& statutObtenu) = 0;
  virtual void SeDeloguer() = 0;
  virtual TypeResultatReponseLogin DemanderIdentification(uint8_t genreDemande, const std::string& challenge,
                                                          uint8_t& genreUtilisateur, uint32_t& identUtilisateur,
                                                          uint32_t& identEtendu, uint32_t& modeMotDePasse,
                                                          uint32_t& modeMotDePasseEtendu, std::string& reponse) = 0;
  virtual TypeResultatReponseLogin DemanderAuthentification(const std::string& bloc, std::string& reponse) = 0;
};

// Each operation creates its command on the interlocutor of kind 8 of the
// manager, sends it synchronously and copies the reply; a failed send (no
// interlocutor, a result, a lost link) raises.
class TServiceLoginNorvel : public TImplemente<TObjetInterfacable, IServiceLoginNorvel> {
 public:
  explicit TServiceLoginNorvel(Intf<IGestionnaireInterlocuteurs> interlocuteurs);
  TypeResultatReponseLogin SeLoguer(TypeStatutConnexion statutDemande, bool option,
                                    TypeStatutConnexion& statutObtenu) override;
  void SeDeloguer() override;
  TypeResultatReponseLogin DemanderIdentification(uint8_t genreDemande, const std::string& challenge,
                                                  uint8_t& genreUtilisateur, uint32_t& identUtilisateur,
                                                  uint32_t& identEtendu, uint32_t& modeMotDePasse,
                                                  uint32_t& modeMotDePasseEtendu, std::string& reponse) override;
  TypeResultatReponseLogin DemanderAuthentification(const std::string& bloc, std::string& reponse) override;

  // The interlocutor the commands go through (raises when there is none).
  Intf<IInterlocuteur> Interlocuteur();

 private:
  void Envoyer(TOrdreReseau& commande);
  Intf<IGestionnaireInterlocuteurs> FInterlocuteurs;
};

struct IGestionnaireLoginClient : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{7A80BA53-1CEB-45BE-B8DB-EB199D9126A9}");
  virtual TGestionnaireInvocateursMultiples* GetGestionnaireEvenements() = 0;
  virtual TypeResultatReponseLogin SeLoguer(const TypeLoginChiffre& login, const TypeMotDePasseChiffre& motDePasse,
                                            const TypeLoginChiffre& loginEtendu,
                                            const TypeMotDePasseChiffre& motDePasseEtendu, uint8_t genreDemande,
                                            TypeStatutConnexion statutDemande, bool option) = 0;
  virtual TypeResultatReponseLogin Reloguer(bool reconnecter) = 0;
  virtual void SeDeloguer() = 0;
};

class TGestionnaireLoginClient : public TImplemente<TObjetInterfacable, IGestionnaireLoginClient> {
 public:
  // The controller's client and the data client may be null; `utilisateur`
  // (may be null) receives the identity of a successful login.
  TGestionnaireLoginClient(Intf<IServiceLoginNorvel> service, TNvClient* clientControleur, TNvClient* clientDonnees,
                           Intf<IGestionUtilisateurConnecte> utilisateur);
  ~TGestionnaireLoginClient() override;

  TGestionnaireInvocateursMultiples* GetGestionnaireEvenements() override { return FEvenements.get(); }
  // Any exception of the exchange (a lost link, an unreadable reply) answers
  // LoginInconnu; the events of the steps not reached are not fired.
  TypeResultatReponseLogin SeLoguer(const TypeLoginChiffre& login, const TypeMotDePasseChiffre& motDePasse,
                                    const TypeLoginChiffre& loginEtendu, const TypeMotDePasseChiffre& motDePasseEtendu,
                                    uint8_t genreDemande, TypeStatutConnexion statutDemande, bool option) override;
  // The exchange again with the credentials of the last SeLoguer.
  TypeResultatReponseLogin Reloguer(bool reconnecter) override;
  // The logout command, then the link back to format 1 both ways, the
  // connected user reset, TEvenementAnnulationLogin (an exception of a
  // listener is swallowed). The link and the user are reset even when the
  // command fails (its exception then goes on).
  void SeDeloguer() override;

  // The connection the exchange runs on: the one the interlocutor of kind 8
  // sends on; without it, the controller's client when its TCP is active,
  // else the data client. Null when none.
  TNvClient* ClientEchange();

 protected:
  TypeResultatReponseLogin Echanger(bool relogin);

  Intf<IServiceLoginNorvel> FService;
  TNvClient* FClientControleur;
  TNvClient* FClientDonnees;
  std::unique_ptr<TGestionnaireInvocateursMultiples> FEvenements;
  TypeLoginChiffre FLogin;
  TypeMotDePasseChiffre FMotDePasse;
  TypeLoginChiffre FLoginEtendu;
  TypeMotDePasseChiffre FMotDePasseEtendu;
  uint8_t FGenreDemande = 0;
  TypeStatutConnexion FStatutDemande = DemandeModif;
  bool FOption = false;
  Intf<IGestionUtilisateurConnecte> FUtilisateur;
};

// The challenge of the exchange: the low five bits of the 16 bytes are 16
// distinct values of 0..31 in random order, the high three bits random;
// every draw from the cryptographic generator.
void GenererChallengeLogin(uint8_t (&challenge)[16]);

// The key text of a 122-byte key record (a TypeChaineCourte60 image); false
// when the size is not 122 or the length word exceeds 60.
bool LireCleFlux(const uint8_t* octets, size_t taille, TypeChaineCourte60& cle);
// The record of a key text (cut to 60 characters).
std::vector<uint8_t> EcrireCleFlux(const TypeChaineCourte60& cle);

}  // namespace kc
