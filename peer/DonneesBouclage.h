#pragma once
// TDonneesBouclage: what the loopback data server serves, kept in a folder of
// its own, and the handlers that serve it on a TServeurDonneesBouclage:
//   - the users base: the profiles file kNomProfils of the folder, through
//     the project's users-base manager (a peer instantiator that publishes
//     nothing and registers nothing in the process's extension registry);
//     TCommandeRecupererBaseUtilisateurs answers the part asked through the
//     manager's write operation;
//   - the login (TLoginBouclage), whose accounts are the users of that base;
//   - the product base: the file kNomBase of the folder, read by TNetBaseKC;
//   - the stream transfers (TGestionnaireTransfertFluxBouclage): a base
//     request, whatever its fingerprints, gets the full stream (the base
//     file's name, then the image EcrireDansStream writes as one stream
//     block), compressed, described by a TInfosFluxNetBaseProduit; the user
//     parameters of a user are what that user last uploaded (0 bytes at
//     first);
//   - the services of the connections (TServicesBouclage);
//   - the journal: uploads, logouts and TCommandeSignalerDechargementBase.
// Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "model/BaseXiKC.h"
#include "netbase/GestionBaseUtilisateurs.h"
#include "netbase/NetBaseKC.h"
#include "peer/LoginBouclage.h"
#include "peer/ServeurDonneesBouclage.h"
#include "peer/ServicesBouclage.h"
#include "peer/TransfertFluxBouclage.h"

namespace kc {

class TUtilisateurConnecteBase;
class TNetBase;

// The stream a base request gets (before compression): the base's name, then
// its image. Raises when the image cannot be written.
std::vector<uint8_t> FluxDeBase(TNetBase& base, const std::string& nomBase);

class TDonneesBouclage {
 public:
  static constexpr const char* kNomProfils = "Bouclage.profils";
  static constexpr const char* kNomBase = "Bouclage.kal";

  // Opens the folder's users base and product base (each created empty when
  // its file is missing; raises when one cannot be read), and installs the
  // handlers on the server (removed by the destructor).
  TDonneesBouclage(TServeurDonneesBouclage& serveur, std::string dossier);
  ~TDonneesBouclage();
  TDonneesBouclage(const TDonneesBouclage&) = delete;
  TDonneesBouclage& operator=(const TDonneesBouclage&) = delete;

  const std::string& Dossier() const { return FDossier; }
  TServeurDonneesBouclage& Serveur() { return FServeur; }
  TLoginBouclage& Login() { return FLogin; }
  TGestionnaireTransfertFluxBouclage& Transferts() { return *FTransferts; }
  TServicesBouclage& Services() { return *FServices; }

  IGestionBaseUtilisateurs& GestionUtilisateurs() { return *FGestionUtilisateurs; }
  TBaseXiUTI& BaseUtilisateurs() { return *FGestionUtilisateurs->GetBaseXiUTI(); }
  TNetBaseKC& Base() { return *FBase; }
  TBaseXiKC& BaseXi() { return *FBaseXi; }

  // Writes both bases into their files; raises on failure.
  void Enregistrer();
  // Writes the users base alone.
  void EnregistrerBaseUtilisateurs();

  // The stream a base request gets (before compression).
  std::vector<uint8_t> FluxBase();
  // Replaces the answer to base requests (the rebuild path): the bytes as
  // they travel and the description; unset: the full stream.
  std::function<void(std::vector<uint8_t>& octets, TPossede<TInfosFlux>& description)> ReponseBase;
  // The parameters a user last uploaded, as they travelled (empty when none).
  std::vector<uint8_t> ParametresUtilisateur(uint8_t genre, uint32_t identUtilisateur, uint32_t identEtendu) const;

  // ---- the peer as the data server of its base
  // From now on the base's committed changes become modification commands
  // (netbase/ConstructeurCommandes.h), appended to its file and, unless
  // `Diffusion` is Aucune, broadcast to every logged client
  // (TNotificationsReseau, GE_TousLogues, the caller included) before the
  // call that made them is answered. An append that fails undoes the call's
  // changes (the caller gets the error). Raises, naming the file and the
  // cause, when the base file cannot be written.
  void DevenirServeurDeDonnees();
  // For tests of the ordering: the broadcast may leave after the reply (from
  // the main loop, once the served call is over) or not at all.
  enum class TDiffusion { AvantReponse, ApresReponse, Aucune };
  TDiffusion Diffusion = TDiffusion::AvantReponse;
  // How long after the served call the broadcast leaves (ApresReponse): 0,
  // the next turn of the main loop; a client in another process may then
  // still read both frames at once, which a delay keeps apart.
  std::chrono::milliseconds DelaiApresReponse{0};

  // ---- the peer in a process of its own (the program)
  // Registers the peer's users base and a connected-user manager over it in
  // the process's extension registry, where the business services read the
  // rights of the connected user; the peer's product base takes its
  // connected user from there too. Before each remote call of a service of
  // the published base (kind 1), the user logged on the calling connection
  // becomes the connected user, and nobody once the call is over; a call on
  // a connection where nobody is logged is refused. With its users base at
  // hand, the base's copies of it (group and user copies, their staff
  // records) are brought in line, as a data server's are once it read its
  // base: the base was read, or made, without them. Undone by the destructor.
  // Never in a test's process: its client registers its own.
  void InscrireDansLeProcessus();
  // The connected user the product base answers with instead (null: the
  // process's, or nobody): for the tests that call without a logged user.
  void SetUtilisateurConnecteBase(Intf<IGestionUtilisateurConnecte> utilisateur);
  IGestionUtilisateurConnecte* UtilisateurConnecte() const { return FUtilisateurConnecte.get(); }

  // ---- changes pushed to clients
  // The command that tells clients about an article of a table of the base
  // (the table's tag; genre 0 creation, 1 modification), serialised as the
  // data server broadcasts it.
  TypeCommandeSerialisee CommandeArticle(const std::string& tag, int32_t genre, uint32_t numero);
  // Pushes a network notification of the commands, with no reply, to the
  // interlocutor of kind 1 of a connection (GE_Unique) or of every logged
  // client (GE_TousLogues).
  void EnvoyerNotifications(const TypeInfosEchange& infos, std::vector<TypeCommandeSerialisee> commandes);
  // Pushes the commands to a connection once, just before it is served the
  // chunk at `position` or beyond of a download (between two chunks).
  void NotifierEntreMorceaux(int32_t identConnexion, uint32_t position, std::vector<TypeCommandeSerialisee> commandes);

  // The accounts of the users base: each user with a login.
  std::vector<TCompteBouclage> Comptes();

 private:
  using TCleParametres = std::tuple<uint8_t, uint32_t, uint32_t>;
  struct TParametresRecus {
    std::vector<uint8_t> Octets;
    bool Brut = false;
  };

  void OuvrirBaseUtilisateurs();
  // True when it created the base (its folder had none).
  bool OuvrirBase();
  // The synchronisations a read of the base runs, for this data server.
  void AlignerCopiesUtilisateurs();
  void Fournir(TInfosFlux* demande, std::vector<uint8_t>& octets, TPossede<TInfosFlux>& description);
  void Recevoir(int32_t identConnexion, TInfosFlux* description, const std::vector<uint8_t>& octets);
  void Noter(const std::string& ligne) const;
  // The connected user of a served call (see InscrireDansLeProcessus).
  void AvantAppel(TOrdreReseau& ordre, int32_t identConnexion, int32_t genreInterlocuteur);

  TServeurDonneesBouclage& FServeur;
  std::string FDossier;
  TGestionnaireInvocateursMultiples FEvenements;
  Intf<IGestionBaseUtilisateurs> FGestionUtilisateurs;
  // The product base's connected user: the registered one once
  // InscrireDansLeProcessus ran, else nobody (owned by the base).
  TUtilisateurConnecteBase* FUtilisateurBase = nullptr;
  Intf<IGestionUtilisateurConnecte> FUtilisateurConnecte;
  TPossede<TBaseXiKC> FBaseXi;
  TPossede<TNetBaseKC> FBase;
  TLoginBouclage FLogin;
  Intf<TGestionnaireTransfertFluxBouclage> FTransferts;
  std::map<TCleParametres, TParametresRecus> FParametres;
  std::unique_ptr<TServicesBouclage> FServices;
  struct TNotificationEnAttente {
    int32_t Connexion;
    uint32_t Position;
    std::vector<TypeCommandeSerialisee> Commandes;
  };
  std::vector<TNotificationEnAttente> FEntreMorceaux;
};

}  // namespace kc
