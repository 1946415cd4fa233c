#pragma once
// The client-server connection of this process to a server of the product.
//   - TNvClientServeur owns a UDP and a TCP channel, turns their events into
//     the connection's events (EvenementsConnexion.h), sends network orders
//     synchronously (waiting in the main loop) or not, matches replies first
//     in, first out, receives the server's orders (receivable classes only),
//     runs them and replies, and checks the server's announcement.
//   - TNvClient makes the channels, routes orders and replies, handles the
//     server announcements over UDP and TCP and fills in its own.
//   - TNvClientDonnees, the client of the data server, keeps the modification
//     commands that arrive while the local base loads and replays them when
//     the load ends.
// The synchronous wait handles the main loop's messages one at a time (idle
// processing when none waits) until the reply, a deactivation, a
// disconnection, or its time limit (DelaiMaxAttente: the stored setting read
// when the connection is made, 300 s by default; SetDelaiMaxAttente changes
// it). A stop of the program handled during the wait does not drop the
// order: its reply may still come during a short grace (DelaiGraceArret,
// bounded by the limit). Past the limit or the grace the TCP channel is
// deactivated, so that a late reply cannot be matched with the next order.
// An order that left and got no reply raises EIssueInconnue (message
// kMsgPerteConnexion, with its cause); one that could not leave (link down,
// program stopped) raises Exception(kMsgPerteConnexion). A synchronous send
// from inside the wait gets the conflict result and sends nothing. Disabling the other windows and
// the wait window are hooks for a graphical layer; without them nothing is
// shown. This program's connections relay to no one.
// Main thread only.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/orders/CommunicationTcp.h"
#include "clientserver/orders/CommunicationUdp.h"
#include "clientserver/orders/EvenementsConnexion.h"
#include "clientserver/orders/Interlocuteurs.h"
#include "clientserver/orders/ReceptionOrdres.h"
#include "app/parametres/ParametresConnexion.h"

namespace kc {

// The modification commands of the network base: a data client keeps them
// while a base loads.
struct ICommandeModification : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{4C8E2A17-6B3D-4F90-A5E1-92D7C0B6E384}");
};

enum TypeModeEnvoiOrdre : uint8_t { MEO_Synchrone = 0, MEO_Asynchrone = 1 };

struct TInfosOrdreEnAttente {
  TypeModeEnvoiOrdre Mode = MEO_Synchrone;
  TOrdreReseau* Ordre = nullptr;  // not owned
};

// The wait window a graphical layer gives (shown after 1500 ms of wait).
class IFenetreAttente {
 public:
  virtual ~IFenetreAttente() = default;
  virtual void Afficher() = 0;
  virtual void Fermer() = 0;
};

inline constexpr const char* kMsgConflitOrdres =
    "Données techniques à transmettre au SAV :\r\nConflit d'ordres réseau :\r\n1 : %s\r\n2 : %s";
inline constexpr const char* kMsgPerteConnexion = "Erreur réseau : probablement dûe à une perte de connexion";
// The default limit of a synchronous wait.
inline constexpr std::chrono::milliseconds kDelaiMaxAttenteParDefaut{300000};
// How long a synchronous wait still lets its reply come once the program is
// asked to stop (never longer than the wait's own limit).
inline constexpr std::chrono::milliseconds kDelaiGraceArretParDefaut{5000};

// Why the outcome of an order that left is unknown: no reply came, so the
// peer may have run it or not.
enum class TCauseIssueInconnue : uint8_t {
  LiaisonPerdue,  // the link went down (or the reply was empty)
  DelaiDepasse,   // the wait's limit passed
  Arret,          // the program stopped and the grace after the stop passed
};

// Raised by a synchronous send whose order left without its reply coming.
// Its message is kMsgPerteConnexion, the text callers have always been shown;
// the cause and the order's name are there for whoever must reconcile.
class EIssueInconnue : public Exception {
 public:
  EIssueInconnue(TCauseIssueInconnue cause, std::string nomOrdre);
  [[noreturn]] void Lever() const override { throw *this; }
  TCauseIssueInconnue Cause() const { return FCause; }
  const std::string& NomOrdre() const { return FNomOrdre; }

 private:
  TCauseIssueInconnue FCause;
  std::string FNomOrdre;
};

// The unknown outcomes of the process, counted when EIssueInconnue is raised:
// a layer above whose callees swallow exceptions (the typed treatments) tells
// from the count whether one happened during its call, and the cause of the
// last one. Main thread only.
struct TIssuesInconnues {
  uint64_t Nombre = 0;
  TCauseIssueInconnue DerniereCause = TCauseIssueInconnue::LiaisonPerdue;
};
const TIssuesInconnues& IssuesInconnues();
// Counts an unknown outcome (in the process and in the current TSuiviEnvois)
// and raises its EIssueInconnue.
[[noreturn]] void LeverIssueInconnue(TCauseIssueInconnue cause, std::string nomOrdre);

// Raised, before anything leaves, by a synchronous send that a TSuiviEnvois
// puts off because another send is waiting for its reply.
class EEnvoiDiffere : public Exception {
 public:
  EEnvoiDiffere();
  [[noreturn]] void Lever() const override { throw *this; }
};

// What the synchronous sends made during one piece of work did, for a layer
// above whose callees swallow exceptions (the typed treatments): the unknown
// outcomes among them, and whether one was put off. Pieces nest as the stack
// does and each counts what its inner pieces count; the wait for a reply
// hides the pieces that wait from the messages it runs meanwhile, so that
// what those messages send is counted by their own pieces. Main thread only.
class TSuiviEnvois {
 public:
  // differerSiAttente (or an enclosing piece's): a send made while another
  // one waits for its reply does not leave; it raises EEnvoiDiffere, and the
  // piece is to be run again from the start once no send waits. That is how
  // a change that arrives while another waits is kept from nesting its wait
  // inside the other's (the replies of a connection come in order), without
  // holding the reads meanwhile.
  explicit TSuiviEnvois(bool differerSiAttente = false);
  ~TSuiviEnvois();
  TSuiviEnvois(const TSuiviEnvois&) = delete;
  TSuiviEnvois& operator=(const TSuiviEnvois&) = delete;

  uint64_t IssuesInconnues() const { return FIssues; }
  TCauseIssueInconnue DerniereCause() const { return FDerniereCause; }
  // A send of the piece was put off: its answer is to be thrown away.
  bool Differe() const { return FDiffere; }

  // The innermost piece visible now (null during a wait's messages).
  static TSuiviEnvois* Courant();
  // Synchronous sends waiting for their reply now, every connection.
  static int EnvoisEnAttente();

  // For a sender, before anything leaves: raises EEnvoiDiffere (the pieces
  // marked) when the current piece puts its sends off and another send waits.
  static void DiffererSiAttente();
  // Raises EEnvoiDiffere (the pieces marked) on a thread that shares the main
  // thread's data for reading (platform/PartageLectures.h): nothing is sent
  // from there; the piece is to run on the main thread. DiffererSiAttente
  // checks it first.
  static void DiffererSiLecteur();
  // The same without raising, for a caller that knows before it starts that
  // its piece sends: true (the pieces marked) on such a thread inside a
  // piece, and the caller returns at once; false elsewhere.
  static bool DiffererSurLecteur();
  // Held by a sender around its wait for a reply: counts the wait, and hides
  // the pieces from the messages the wait runs.
  class TAttente {
   public:
    TAttente();
    ~TAttente();
    TAttente(const TAttente&) = delete;
    TAttente& operator=(const TAttente&) = delete;

   private:
    TSuiviEnvois* FCache;
  };

 private:
  friend void LeverIssueInconnue(TCauseIssueInconnue, std::string);
  TSuiviEnvois* FParent;
  bool FDifferer;
  bool FDiffere = false;
  uint64_t FIssues = 0;
  TCauseIssueInconnue FDerniereCause = TCauseIssueInconnue::LiaisonPerdue;
};
// The stored limit, in seconds, from 1 to kDelaiMaxAttenteMaxSecondes: value
// kValeurDelaiMaxAttente of the key kCleReglagesConnexion, the machine-wide or
// the per-user one as "Derniere Sauvegarde" says (as the other connection
// settings of the store).
inline constexpr const char* kCleReglagesConnexion = "Software\\Norvel\\Kaleidochrone\\Connexion";
inline constexpr const char* kValeurDelaiMaxAttente = "Delai Max Attente";
inline constexpr const char* kNomDerniereSauvegardeConnexion = "Derniere Sauvegarde";
inline constexpr int32_t kDelaiMaxAttenteMaxSecondes = 86400;
// The stored limit, or the default when none is stored or it is out of range.
std::chrono::milliseconds DelaiMaxAttenteEnregistre();

// The TCP channel of a connection: it takes only the receivable order
// classes; a refused order that asks for a reply is answered with
// " Réponse forcée sur requete non autorisée" (the refused bytes are not read
// beyond their reply-expected byte).
class TCommunicationTcpClientConnexion : public TCommunicationTcpClient {
 public:
  using TCommunicationTcpClient::TCommunicationTcpClient;
  bool AccepterOrdreReseau(int32_t identConnexion, const std::string& nomOrdre, int32_t identifiantInterlocuteur,
                           int32_t autorisations) override;
  void RefuserBlocOrdreReseau(const TypeInfosEchange& infos, const TBlocOrdreReseau& bloc) override;
  std::function<void(const std::string& ligne)> Journal;
};

class TNvClientServeur : public TImplemente<TObjetInterfacable, ICommuniquantReseau> {
 public:
  TNvClientServeur();
  ~TNvClientServeur() override;

  // ---- ICommuniquantReseau ----
  void EnvoyerOrdreSynchrone(TypeDefinitionProtocole protocole, const TypeInfosEchange& infos,
                             Intf<IResultat>& resultat, int32_t autorisations, TOrdreReseau* ordre) override;
  void EnvoyerOrdreAsynchrone(TypeDefinitionProtocole protocole, const TypeInfosEchange& infos,
                              Intf<IResultat>& resultat, int32_t autorisations, TOrdreReseau* ordre) override;
  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override { return &FGestionnaireInvocateurs; }
  bool UdpActif() override { return FClientUdp && FClientUdp->Actif(); }
  bool TcpActif() override { return FClientTcp && FClientTcp->Actif(); }
  bool EstActif() { return UdpActif() || TcpActif(); }

  // ---- virtual operations ----
  virtual void SurDesactivationTcp();
  virtual bool GarderOrdresEnAttente() { return false; }
  virtual bool AvecFenetreAttente() { return false; }
  virtual std::unique_ptr<IFenetreAttente> CreerFenetreAttente() { return nullptr; }
  // The users-base notifier lists' handlers (subscribed for the
  // connection's life): each fires TEvenementChangementBaseUtilisateurs with
  // its table; the users', groups' and assignments' call their single
  // handler first.
  virtual void SurChangementServeursDonnees(TypeGenreModifBU genre, uint32_t ident, TXiServeurDonnees& table);
  virtual void SurChangementServeursSecondaires(TypeGenreModifBU genre, uint32_t ident, TXiServeurSecondaire& table);
  virtual void SurChangementUtilisateurs(TypeGenreModifBU genre, uint32_t ident, TXiUtilisateur& table);
  virtual void SurChangementGroupesUtilisateurs(TypeGenreModifBU genre, uint32_t ident, TXiGroupeUtilisateurs& table);
  virtual void SurChangementAffectationsUtilisateurs(TypeGenreModifBU genre, uint32_t ident,
                                                     TXiAffectationUtilisateur& table);
  virtual void SurConnexionServeur(int32_t identConnexion, int32_t identConnexionServeur);
  virtual void SurDeconnexionServeur(int32_t identConnexion, int32_t identConnexionServeur);
  virtual void SurDeconnexionApplicatif(int32_t identConnexion, TypeModeDeconnexionApplicatif cause, TDateTime date);
  virtual void SurCommunicationTcpPrete(int32_t identLocal, int32_t identDirect, int32_t identServeurDonnees,
                                        int32_t identControleur);
  // Whether the announcement check may lead to an update or a refusal for
  // the channel of the protocol.
  virtual bool TraiterCompatibilite(TypeDefinitionProtocole protocole, TypeModeDeconnexionApplicatif cause) = 0;
  virtual void AvantExecutionOrdre(TOrdreReseau&) {}
  virtual void ApresExecutionOrdre(TOrdreReseau&) {}
  // Lets a descendant keep an incoming order instead of running it.
  virtual bool IntercepterOrdre(TClasse classe, const TAdresseSocket& adresse, const std::vector<uint8_t>& octets,
                                int32_t identifiantInterlocuteur, int32_t autorisations, const std::string& nomOrdre,
                                const TypeInfosEchange& infos);
  // Runs an order received (class from the allow-list) for the interlocutor
  // of its kind registered in the manager (none: dropped) and replies.
  bool RecevoirOrdreTcp(TClasse classe, const TAdresseSocket& adresse, bool essayerInterception,
                        const std::vector<uint8_t>& octets, int32_t identifiantInterlocuteur, int32_t autorisations,
                        const std::string& nomOrdre, const TypeInfosEchange& infos);
  bool RecevoirOrdreUdp(TClasse classe, const TAdresseSocket& adresse, const std::vector<uint8_t>& octets,
                        int32_t identifiantInterlocuteur, int32_t autorisations, const std::string& nomOrdre,
                        const TypeInfosEchange& infos);
  // Activation of the protocols of the context (both when empty).
  virtual bool Activer(TypeContexteActivation& contexte, bool forcer);
  virtual bool Desactiver(TypeContexteDesactivation& contexte, bool forcer);
  virtual void ReinitialiserPorts();
  virtual void AvantEnvoiSynchrone() {}
  virtual void ApresEnvoiSynchrone() {}

  // The check of a server announcement.
  TypeCompatibiliteApplications VerifierCompatibilite(const TEnvoiHostServeur& host,
                                                      TypeModeDeconnexionApplicatif& cause);
  bool DemanderMiseAJour(const TEnvoiHostServeur& host, TypeCompatibiliteApplications compatibilite);
  void SignalerVersionIncompatible(const TEnvoiHostServeur& host, TypeModeDeconnexionApplicatif cause);

  // ---- identity and properties ----
  void SetGenreApplication(TypeGenreProcess genre);
  void SetGenreProduit(TypeProduitNorvel produit);
  void SetNomApplication(const std::string& nom);
  TypeGenreProcess GenreApplication() const { return FGenreApplication; }
  TypeProduitNorvel GenreProduit() const { return FGenreProduit; }
  // This application's version: the one set, else IInformationApplication's.
  TypeVersion VersionApplication() const;
  void SetVersionApplication(TypeVersion version) { FVersionApplication = std::move(version); }
  uint32_t GetIdentServeurDonnees() const { return FIdentServeurDonnees; }
  void SetIdentServeurDonnees(uint32_t ident) { FIdentServeurDonnees = ident; }
  void SetKeepAlive(bool actif) {
    if (FClientTcp) FClientTcp->SetKeepAlive(actif);
  }
  std::chrono::milliseconds DelaiMaxAttente() const { return FDelaiMaxAttente; }
  void SetDelaiMaxAttente(std::chrono::milliseconds delai) { FDelaiMaxAttente = delai; }
  std::chrono::milliseconds DelaiGraceArret() const { return FDelaiGraceArret; }
  void SetDelaiGraceArret(std::chrono::milliseconds delai) { FDelaiGraceArret = delai; }
  TCommunicationUdpClient* ClientUdp() { return FClientUdp.get(); }
  TCommunicationTcpClientConnexion* ClientTcp() { return FClientTcp.get(); }
  size_t NombreOrdresEnAttente() const { return FOrdresEnAttente.size(); }
  bool EnvoiSynchroneEnCours() const { return FEnvoiSynchroneEnCours; }

  // Single handlers (each before its multicast event).
  std::function<TypeCompatibiliteApplications(const TEnvoiHostServeur& host, TypeModeDeconnexionApplicatif& cause)>
      SurVerifierCompatibilite;
  std::function<void()> SurActivationUdp, SurDesactivationUdpH, SurActivationTcp, SurDesactivationTcpH;
  std::function<void(int32_t identConnexion, int32_t identConnexionServeur)> SurConnexionServeurH,
      SurDeconnexionServeurH;
  std::function<void(int32_t identDirect)> SurCommunicationTcpPreteH;
  std::function<void(TypeGenreModifBU genre, uint32_t ident)> SurChangementUtilisateursH,
      SurChangementGroupesUtilisateursH, SurChangementAffectationsUtilisateursH;
  std::function<void(int32_t identConnexion, TypeModeDeconnexionApplicatif cause, TDateTime date)>
      SurDeconnexionApplicatifH;
  // Hooks of a graphical layer around the synchronous wait: disable every
  // other top-level window, enable them again.
  std::function<void()> DesactiverFenetres, ReactiverFenetres;
  // Where refused orders, unmatched replies and dropped orders are written
  // (also the trace "Reseau").
  std::function<void(const std::string& ligne)> Journal;

 protected:
  // Sets the channels (owned) and hooks their events.
  void SetClientUdp(std::unique_ptr<TCommunicationUdpClient> client);
  void SetClientTcp(std::unique_ptr<TCommunicationTcpClientConnexion> client);
  virtual void BrancherClientUdp();
  virtual void BrancherClientTcp();
  // The reply kept for the synchronous send, or an async order's reply.
  void PrendreReponse(const uint8_t* octets, uint32_t taille);
  void Ecrire(const std::string& ligne);
  void Repondre(TypeDefinitionProtocole protocole, const TReponseOrdre& reponse, int32_t identConnexion);
  // Deactivates both channels and frees them (each destructor level calls it).
  void Terminer();

  std::unique_ptr<TCommunicationUdpClient> FClientUdp;
  std::unique_ptr<TCommunicationTcpClientConnexion> FClientTcp;
  TGestionnaireInvocateursMultiples FGestionnaireInvocateurs;
  uint8_t FModeRelais = 0;
  uint32_t FIdentServeurDonnees = 0;
  std::deque<TInfosOrdreEnAttente> FOrdresEnAttente;
  bool FEnvoiSynchroneEnCours = false;
  bool FAttenteTerminee = false;
  // Set by the TCP channel when a send of the current synchronous order failed.
  bool FEnvoiImpossible = false;
  std::vector<uint8_t> FReponse;
  bool FReponseRecue = false;
  TypeGenreProcess FGenreApplication = GP_Client;
  TypeProduitNorvel FGenreProduit = PNV_NONASSIGNE;
  std::string FNomApplication;
  TypeVersion FVersionApplication;
  std::chrono::milliseconds FDelaiMaxAttente;
  std::chrono::milliseconds FDelaiGraceArret = kDelaiGraceArretParDefaut;

 private:
  // The interlocutor of the kind runs the order; the reply leaves on the
  // protocol's channel.
  bool Recevoir(TypeDefinitionProtocole protocole, TClasse classe, const std::vector<uint8_t>& octets,
                int32_t identifiantInterlocuteur, const std::string& nomOrdre, const TypeInfosEchange& infos);
  // Waits for the reply; the cause when the wait ended without it.
  TCauseIssueInconnue Attendre();
  void RetirerEntree(TOrdreReseau* ordre);
  void ViderOrdresEnAttente();
};

class TNvClient : public TImplemente<TNvClientServeur, IConnexionClientServeur> {
 public:
  TNvClient();
  ~TNvClient() override;

  // ---- IConnexionClientServeur ----
  std::string GetPortUdp() override { return GetPortUdpDistant(); }
  void SetPortUdp(const std::string& port) override { SetPortUdpDistant(port); }
  std::string GetPortTcp() override { return GetPortTcpDistant(); }
  void SetPortTcp(const std::string& port) override { SetPortTcpDistant(port); }
  std::string GetAdresseDistante() override { return GetAdresseDistant(); }
  void SetAdresseDistante(const std::string& adresse) override { SetAdresseDistant(adresse); }
  bool GetConnexionTcpImmediate() override { return FConnexionTcpImmediate; }
  void SetConnexionTcpImmediate(bool immediate) override { FConnexionTcpImmediate = immediate; }

  std::string GetAdresseDistant() const { return FClientTcp->AdresseDistant(); }
  void SetAdresseDistant(const std::string& adresse) { FClientTcp->SetAdresseDistant(adresse); }
  std::string GetPortUdpDistant() const { return FClientUdp->PortDistant(); }
  std::string GetPortTcpDistant() const { return FClientTcp->PortDistant(); }
  void SetPortUdpDistant(const std::string& port);
  void SetPortTcpDistant(const std::string& port);
  int32_t IdentConnexionDirecte() const { return FClientTcp->IdentConnexionDirecte(); }
  int32_t IdentConnexionServeurDonnees() const { return FClientTcp->IdentConnexionServeurDonnees(); }
  const TypeVersion& VersionServeur() const { return FVersionServeur; }
  bool ConnexionAutomatique() const { return FConnexionAutomatique; }
  void SetConnexionAutomatique(bool v) { FConnexionAutomatique = v; }
  // Deactivates UDP (silently, forced), sets the TCP address and port,
  // activates TCP.
  void ConnecterTcp(const std::string& adresse, const std::string& port);
  void VerrouillerMaJBase() { FClientTcp->VerrouillerMaJBase(); }
  void DeverrouillerMaJBase() { FClientTcp->DeverrouillerMaJBase(true); }
  bool MaJBaseVerrouillee() const { return FClientTcp->GetMaJBaseVerrouillee(); }

  void SurDesactivationTcp() override;
  bool GarderOrdresEnAttente() override { return true; }
  bool AvecFenetreAttente() override { return static_cast<bool>(SurCreerFenetreAttente); }
  std::unique_ptr<IFenetreAttente> CreerFenetreAttente() override {
    return SurCreerFenetreAttente ? SurCreerFenetreAttente() : nullptr;
  }
  bool TraiterCompatibilite(TypeDefinitionProtocole protocole, TypeModeDeconnexionApplicatif) override {
    return protocole == TCP;
  }
  void ReinitialiserPorts() override;

  // Channel handlers.
  void SurOrdreTcp(const TAdresseSocket& adresse, const TypeInfosEchange& infos, const std::string& nomOrdre,
                   int32_t autorisations, int32_t identifiantInterlocuteur, std::vector<uint8_t>& octets);
  void SurReponseTcp(const TypeInfosEchange& infos, const std::string& nomOrdre, const uint8_t* octets,
                     uint32_t taille);
  void SurOrdreUdp(const TAdresseSocket& adresse, const TypeInfosEchange& infos, const std::string& nomOrdre,
                   int32_t autorisations, int32_t identifiantInterlocuteur, std::vector<uint8_t>& octets);
  void SurReponseUdp(const TypeInfosEchange& infos, const std::string& nomOrdre, const uint8_t* octets,
                     uint32_t taille);
  // The server's announcement (UDP or TCP): the channel's answer.
  virtual bool SurReceptionHostServeur(TCommunicationIp* sender, int32_t identConnexion,
                                       const TAdresseSocket& adresse, TEnvoiHostServeur& host);
  virtual void RemplirInfosHostClient(TEnvoiHostClient& host);
  virtual void SurDebutRequete(int32_t identEmetteur);
  virtual void SurFinRequete(int32_t identEmetteur);
  virtual void SurMaJBaseVerrouillee() {}
  virtual void SurDeverrouillageMaJBase(bool) {}

  std::function<void()> SurChangementServeursPresents;
  std::function<bool(int32_t identConnexion, const TEnvoiHostServeur& host)> SurReceptionHostServeurH;
  std::function<std::unique_ptr<IFenetreAttente>()> SurCreerFenetreAttente;

 protected:
  void BrancherClientUdp() override;
  void BrancherClientTcp() override;

  TypeVersion FVersionServeur;
  bool FConnexionAutomatique = true;
  bool FConnexionTcpImmediate = false;
  std::string FPortUdpInitial, FPortTcpInitial;
};

// One modification command kept while the base update is locked.
struct TBufferCommandeModification {
  TClasse RequestClass = nullptr;
  TAdresseSocket AdresseEmetteur;
  TypeInfosEchange InfosEchange;
  std::string NomOrdre;
  int32_t AutorisationsSpeciales = 0;
  int32_t IdentifiantInterlocuteur = 0;
  std::vector<uint8_t> Parametre;
};

class TNvClientDonnees : public TNvClient {
 public:
  TNvClientDonnees();
  ~TNvClientDonnees() override;

  void SurDeconnexionApplicatif(int32_t identConnexion, TypeModeDeconnexionApplicatif cause, TDateTime date) override;
  void RemplirInfosHostClient(TEnvoiHostClient& host) override;
  bool IntercepterOrdre(TClasse classe, const TAdresseSocket& adresse, const std::vector<uint8_t>& octets,
                        int32_t identifiantInterlocuteur, int32_t autorisations, const std::string& nomOrdre,
                        const TypeInfosEchange& infos) override;
  void SurMaJBaseVerrouillee() override;
  // With appliquer, every kept command runs in arrival order (an exception of
  // one does not stop the next); the commands are dropped either way.
  void SurDeverrouillageMaJBase(bool appliquer) override;
  size_t NombreCommandesGardees() const { return FBuffersCommandes ? FBuffersCommandes->size() : 0; }

  std::function<void(int32_t identConnexion, TEnvoiHostClient& host)> SurRemplirInfosHostClient;

 private:
  std::unique_ptr<std::vector<TBufferCommandeModification>> FBuffersCommandes;
};

}  // namespace kc
