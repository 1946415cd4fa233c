#pragma once
// The TCP channel: the framed orders of TCommunicationIp over TCP, on the main
// loop.
//   - TCommunicationTcp holds what every TCP endpoint needs: the keep-alive,
//     the long-processing flags, the receivers of network orders (a refused
//     order that asks for a reply is answered with a TOrdreDeclencherException)
//     and the per-connection operations, given the connection's socket:
//     writing bytes without blocking (pieces of 1024 bytes while the
//     connection's sending buffer is empty, behind it otherwise), the write,
//     read and error events. A server side reuses them for each connection.
//   - TCommunicationTcpClient is this program's endpoint: one connection to
//     the data server, the connection-ident handshake, request begin and end
//     notices, synchronous orders awaited in the main loop, the lock of base
//     updates.
// The socket is a TSocketConnexionTcp: the platform's socket, or a test's.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/transport/CommunicationIp.h"
#include "clientserver/transport/Minuterie.h"
#include "platform/Sockets.h"

namespace kc {

inline constexpr uint32_t CM_ENVOYER_IDENT_CONNEXION = 0x110002;
inline constexpr uint32_t CM_DEBUT_REQUETE = 0x70010;
inline constexpr uint32_t CM_FIN_REQUETE = 0x70011;
inline constexpr uint32_t CM_REPONDRE_TRAITEMENT_LONG = 0xC0002;
inline constexpr uint32_t CM_TRAITEMENT_LONG_MODIFIE = 0xC0003;
// The largest piece offered to a socket at once.
inline constexpr size_t kTailleMorceauEnvoi = 1024;

using platform::TEvenementErreurSocket;

// A TCP connection as the channels see it. The channel sets the events; they
// run on the main thread.
class TSocketConnexionTcp : public ISocketFlux {
 public:
  ~TSocketConnexionTcp() override = default;
  // Starts connecting (the outcome comes as SurConnexion or SurErreur);
  // raises when the host name does not resolve.
  virtual void Connecter(const std::string& hote, uint16_t port) = 0;
  // Closes; no event.
  virtual void Fermer() = 0;
  // Connecting or connected.
  virtual bool Ouvert() const = 0;
  virtual bool Connecte() const = 0;
  virtual TAdresseSocket AdresseLocale() const = 0;
  virtual TAdresseSocket AdresseDistante() const = 0;

  std::function<void()> SurConnexion;
  std::function<void()> SurDeconnexion;
  // Runs with the main thread's shared data possibly given up when
  // LectureSansRetenue is set: it takes it back (TPartageLectures::Retenir)
  // before touching what readers read (platform/PartageLectures.h).
  std::function<void()> SurLecture;
  bool LectureSansRetenue = false;
  std::function<void()> SurEcriture;
  std::function<void(TEvenementErreurSocket genre, int code)> SurErreur;
};

// The platform's socket on the main loop.
class TSocketConnexionTcpPlateforme : public TSocketConnexionTcp {
 public:
  TSocketConnexionTcpPlateforme();
  // A connection a listener accepted.
  explicit TSocketConnexionTcpPlateforme(std::unique_ptr<platform::TSocketTcp> socket);
  ~TSocketConnexionTcpPlateforme() override;

  void Connecter(const std::string& hote, uint16_t port) override;
  void Fermer() override { FSocket->Fermer(); }
  bool Ouvert() const override { return FSocket->Ouvert(); }
  bool Connecte() const override { return FSocket->Connecte(); }
  TAdresseSocket AdresseLocale() const override;
  TAdresseSocket AdresseDistante() const override;
  int64_t OctetsEnAttente() override { return FSocket->OctetsEnAttente(); }
  int64_t Recevoir(void* tampon, size_t taille) override { return FSocket->Recevoir(tampon, taille); }
  int64_t Envoyer(const void* donnees, size_t taille) override { return FSocket->Envoyer(donnees, taille); }

 private:
  void Brancher();
  std::unique_ptr<platform::TSocketTcp> FSocket;
};

class TCommunicationTcp : public TCommunicationIp {
 public:
  using TSurConnexion = std::function<void(TCommunicationTcp* sender, int32_t identConnexion,
                                           int32_t identConnexionServeur)>;
  using TSurCommunicationPrete = std::function<void(int32_t identLocal, int32_t identDirect,
                                                    int32_t identServeurDonnees, int32_t identReserve)>;
  using TOnDeconnexionApplicatif = std::function<void(TCommunicationTcp* sender, int32_t identConnexion,
                                                      TypeModeDeconnexionApplicatif cause, TDateTime parametre)>;
  using TOnChangementTraitementLongEnCours =
      std::function<void(TCommunicationTcp* sender, bool enCours, TypeGenreProcess genre, int32_t identConnexion)>;
  // May clear the code.
  using TSurErreurSocket = std::function<void(TCommunicationTcp* sender, TSocketConnexionTcp* socket,
                                              TEvenementErreurSocket genre, int& code)>;

  // The keep-alive period: 60000 ms.
  static constexpr std::chrono::milliseconds kPeriodeKeepAlive{60000};

  explicit TCommunicationTcp(IBlackListageClientServeur* blackList = nullptr);
  ~TCommunicationTcp() override;

  // ---- virtual operations, in the order of the original class ----
  // 1, 2: store this process's and the server's long-processing flag; true.
  virtual bool SetTraitementLongEnCoursLocal(bool valeur);
  virtual bool SetTraitementLongEnCoursServeur(bool valeur);
  // 3: fires OnChangementTraitementLongEnCours.
  virtual void NotifierChangementTraitementLong(bool enCours, TypeGenreProcess genre, int32_t identConnexion);
  // 4: after a change of long processing; nothing.
  virtual void ApresChangementTraitementLong() {}
  // 5: the state of a connection for a direction (kFluxEnvoi, kFluxReception):
  // its ident, the direction's stream settings, its buffer, the peer's
  // machine identifier; false when there is none (nothing here).
  virtual bool EtatFluxConnexion(TSocketConnexionTcp* socket, size_t sens, int32_t& identConnexion,
                                 TypeInfoFluxDonnees& flux, TBufferDynamique*& buffer, std::string& identMachine);
  // 6: whether a network order is accepted from a connection: true.
  virtual bool AccepterOrdreReseau(int32_t identConnexion, const std::string& nomOrdre,
                                   int32_t identifiantInterlocuteur, int32_t autorisations);
  // 7: whether bytes are read from a connection: true.
  virtual bool AccepterOctets(int32_t identConnexion, const std::string& identMachine);
  // Whether a reading of the sockets starts with the main thread's shared
  // data given up (platform/PartageLectures.h): only where EtatFluxConnexion
  // and AccepterOctets touch nothing readers read. Then the bytes are
  // received and decoded while readers run.
  virtual bool LectureHorsPartage() const { return false; }
  // 8: the socket of the connection.
  virtual TSocketConnexionTcp* SocketConnexion() { return FSocket.get(); }
  // 9, 10: the socket's connect and disconnect events; nothing here.
  virtual void ConnexionSocket(TSocketConnexionTcp* socket);
  virtual void DeconnexionSocket(TSocketConnexionTcp* socket);
  // 11: a send found the socket unconnected; nothing here.
  virtual void EnvoiImpossible() {}
  // 12: an exception while reading: FermerSocket(socket, MDA_Aucun).
  virtual void ExceptionLecture(TSocketConnexionTcp* socket, const Exception& e);
  // 13: closes a connection; closes the socket here.
  virtual void FermerSocket(TSocketConnexionTcp* socket, TypeModeDeconnexionApplicatif mode);
  // 14: the keep-alive timer's event; nothing here.
  virtual void SendHeartBeat() {}
  // 15, 16: make and free the socket (the old one is freed once the events
  // that may be running on it are over).
  virtual void CreerSocket();
  virtual void LibererSocket();
  // 17: the kind of the peer of a connection.
  virtual TypeGenreProcess GetGenreProcess(int32_t identConnexion);
  // 18 to 21: the addressing of an order for a client, or for all when the
  // ident is 0 (GE_Unique with the ident here).
  virtual TypeInfosEchange DuClientOuATousLesClientsLogues(int32_t identClient);
  virtual TypeInfosEchange DuClientOuATousLesClientsLoguesAvecBasePublieeDemandee(int32_t identClient);
  virtual TypeInfosEchange DuClientOuATousLesClientsConnectes(int32_t identClient);
  virtual TypeInfosEchange DuClientOuAuClient(int32_t identClient);
  // 22, 23: the stream settings of a connection.
  virtual TypeInfosFluxDonnees GetInfosFlux(TSocketConnexionTcp* socket);
  virtual void SetInfosFlux(TSocketConnexionTcp* socket, const TypeInfosFluxDonnees& infos);
  // 24, 25: the lock of base updates; nothing here.
  virtual void VerrouillerMaJBase() {}
  virtual void DeverrouillerMaJBase(bool jouerCommandes) { (void)jouerCommandes; }

  // For GP_Serveur: the server's flag, addressed to the client or all logged
  // clients; for GP_Client: this process's flag, to the client or everyone.
  // When a flag was set, OnChangementTraitementLongEnCours fires and the
  // after-change hook runs. False for other kinds.
  bool SetTraitementLongEnCours(bool valeur, TypeGenreProcess genre, int32_t identConnexion);

  // Network orders (0x70003) pass AccepterOrdreReseau; a refused one that
  // asks for a reply, or one that cannot be read, is answered with the
  // remote-exception order carrying " Réponse forcée sur requete non
  // autorisée".
  bool AccepterBlocOrdreReseau(const TypeInfosEchange& infos, const TBlocOrdreReseau& bloc) override {
    return AccepterOrdreReseau(infos.IdentConnexion, bloc.NomOrdre, bloc.IdentifiantInterlocuteur, bloc.Autorisations);
  }
  void RefuserBlocOrdreReseau(const TypeInfosEchange& infos, const TBlocOrdreReseau& bloc) override;

  // ---- per-connection operations (a server side uses them for each connection) ----
  // Sets the socket's events to this channel's handlers.
  void BrancherSocket(TSocketConnexionTcp* socket);
  // Clears them.
  static void DebrancherSocket(TSocketConnexionTcp* socket);
  // Converts a format-1 frame by the connection's sending settings and writes it.
  void EnvoyerTrameSur(TSocketConnexionTcp* socket, std::vector<uint8_t> trame);
  // Writes bytes without blocking: directly in pieces of 1024 bytes while the
  // sending buffer is empty (a socket that is not connected: EnvoiImpossible),
  // otherwise behind the buffer; what the socket does not take waits in the
  // buffer for the write event. A buffer beyond 0x0C800000 bytes closes the
  // connection. The keep-alive restarts after each send.
  void EcrireOctets(TSocketConnexionTcp* socket, TBufferDynamique& envoi, std::vector<uint8_t> octets);
  // The events of a connection.
  void EcritureSocket(TSocketConnexionTcp* socket);
  void LectureSocket(TSocketConnexionTcp* socket);
  void ErreurSocket(TSocketConnexionTcp* socket, TEvenementErreurSocket genre, int code);

  // ---- properties ----
  bool KeepAlive() const { return FKeepAlive; }
  void SetKeepAlive(bool valeur);
  std::chrono::milliseconds PeriodeKeepAlive() const { return FTimerKeepAlive.Intervalle(); }
  void SetPeriodeKeepAlive(std::chrono::milliseconds periode) { FTimerKeepAlive.SetIntervalle(periode); }
  bool TraitementLongEnCours() const { return FTraitementLongEnCours; }
  const std::string& IpServeur() const { return FIpServeur; }
  void SetIpServeur(std::string ip) { FIpServeur = std::move(ip); }
  int CodeErreur() const { return FCodeErreur; }
  TEvenementErreurSocket ErreurEvenement() const { return FErreurEvenement; }
  bool SocketValide() const { return FSocketValide; }

  TSurConnexion SurConnexion;
  TSurConnexion SurDeconnexion;
  TSurCommunicationPrete SurCommunicationPrete;
  TOnDeconnexionApplicatif OnDeconnexionApplicatif;
  TOnChangementTraitementLongEnCours OnChangementTraitementLongEnCours;
  TSurErreurSocket SurErreurSocket;

 protected:
  // The socket made for a connection: the platform's (tests give theirs).
  virtual std::unique_ptr<TSocketConnexionTcp> NouveauSocket();

  std::unique_ptr<TSocketConnexionTcp> FSocket;
  bool FSocketValide = false;
  std::string FIpServeur;
  bool FTraitementLongEnCours = false;
  int FCodeErreur = 0;
  TEvenementErreurSocket FErreurEvenement = TEvenementErreurSocket::General;
  TMinuterie FTimerKeepAlive;
  bool FKeepAlive = false;

  // Starts the keep-alive countdown again when heartbeats are wanted.
  void RedemarrerKeepAlive() {
    if (FKeepAlive) FTimerKeepAlive.SetActif(true);
  }

};

class TCommunicationTcpClient : public TCommunicationTcp {
 public:
  using TSurAffectationIdentConnexion = std::function<void(int32_t identLocal, int32_t identConnexion)>;
  using TSurRequete = std::function<void(int32_t identEmetteur)>;
  using TOnDeverrouillageMaJBase = std::function<void(bool jouerCommandes)>;

  explicit TCommunicationTcpClient(IBlackListageClientServeur* blackList = nullptr);
  ~TCommunicationTcpClient() override;

  std::string GetPortServeur() const override { return PortDistant(); }
  // Deactivates (MDA_Aucun, not forced), then reports.
  void SignalerMauvaisFormatEchange(const TAdresseSocket& adresse, const std::string& identMachine,
                                    const std::string& raison) override;
  // Only GE_Unique frames leave: the client talks to its server alone.
  void EnvoyerTrame(const TypeInfosEchange& infos, std::vector<uint8_t> trame) override;
  // Reads the server's announcement and answers OnReceptionHostServeur's
  // result (true when unassigned).
  bool TraiterOrdreEnvoyerHost(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                               const uint8_t* parametres, uint32_t taille) override;
  // With 16 bytes and OnDeconnexionApplicatif assigned, fires it; false: the
  // frame loop stops after this order.
  bool TraiterOrdreDeconnexion(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                               const uint8_t* parametres, uint32_t taille) override;
  // Makes the socket and starts connecting to AdresseDistant (blanks
  // removed; an IPv4 address or a host name) on PortDistant (a number or a
  // service name for "tcp"); false on any failure.
  bool ActiverCommunication() override;
  // The stop announced (unless MDA_Aucun), keep-alive off, socket closed,
  // stream settings reset, synchronous wait ended.
  bool DesactiverCommunication(TypeModeDeconnexionApplicatif mode) override;
  TypeInfosEchange AToutLeMondeConnecte() const override { return {FIdentConnexionDirecte, GE_Unique}; }

  bool EtatFluxConnexion(TSocketConnexionTcp* socket, size_t sens, int32_t& identConnexion, TypeInfoFluxDonnees& flux,
                         TBufferDynamique*& buffer, std::string& identMachine) override;
  // The link's own buffers and settings only: read with the data given up.
  bool LectureHorsPartage() const override { return true; }
  void ConnexionSocket(TSocketConnexionTcp* socket) override;
  void DeconnexionSocket(TSocketConnexionTcp* socket) override;
  // Ends the synchronous order and tells SurEnvoiImpossible.
  void EnvoiImpossible() override {
    AbandonnerOrdreSynchrone();
    if (SurEnvoiImpossible) SurEnvoiImpossible();
  }
  void FermerSocket(TSocketConnexionTcp* socket, TypeModeDeconnexionApplicatif mode) override;
  void SendHeartBeat() override;
  TypeGenreProcess GetGenreProcess(int32_t) override { return GP_Serveur; }
  TypeInfosEchange DuClientOuATousLesClientsLogues(int32_t identClient) override { return DuClient(identClient); }
  TypeInfosEchange DuClientOuATousLesClientsLoguesAvecBasePublieeDemandee(int32_t identClient) override {
    return DuClient(identClient);
  }
  TypeInfosEchange DuClientOuATousLesClientsConnectes(int32_t identClient) override { return DuClient(identClient); }
  TypeInfosEchange DuClientOuAuClient(int32_t identClient) override { return DuClient(identClient); }
  TypeInfosFluxDonnees GetInfosFlux(TSocketConnexionTcp*) override { return FInfosFluxDonnees; }
  void SetInfosFlux(TSocketConnexionTcp*, const TypeInfosFluxDonnees& infos) override { FInfosFluxDonnees = infos; }
  // Sets the lock and fires OnMaJBaseVerrouillee.
  void VerrouillerMaJBase() override;
  // Fires OnDeverrouillageMaJBase while EnMAJBase is set; afterwards, even on
  // an exception, clears it and the lock.
  void DeverrouillerMaJBase(bool jouerCommandes) override;

  // GE_Unique with the ident, or the connection's own ident for 0.
  TypeInfosEchange DuClient(int32_t identClient) const {
    return {identClient ? identClient : FIdentConnexionDirecte, GE_Unique};
  }

  // Sends an order without parameters and waits, handling the main loop's
  // messages one at a time, until it is validated or abandoned (a reply
  // handler, a deactivation, a send impossible, or the delay when tempsMax is
  // not 0) or the loop has ended. Another pending synchronous order is waited
  // for first. The outcome; the outcome of the order before is put back.
  bool EnvoyerOrdreSynchrone(const TypeInfosEchange& infos, uint32_t ordreId, int tempsMax,
                             uint8_t version = kVersionProtocole);
  void ValiderOrdreSynchrone() { TerminerOrdreSynchrone(true); }
  void AbandonnerOrdreSynchrone() { TerminerOrdreSynchrone(false); }
  bool OrdreSynchroneTermine() const { return FOrdreSynchroneTermine; }

  // The server-profile part, or the users part, of the users base fetched
  // from the server and read into the local one (DemanderBaseUtilisateurs of
  // OrdresBaseUtilisateurs.h); false when the request failed.
  bool DemanderInfosProfilsServeurs();
  bool DemanderInfosUtilisateurs();

  bool GetMaJBaseVerrouillee() const { return FVerrouillageMaJBase; }
  bool EnMAJBase() const { return FEnMAJBase; }

  // Handlers of the client's orders.
  bool TraiterEnvoyerIdentConnexion(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                                    const uint8_t* parametres, uint32_t taille);
  bool TraiterDebutRequete(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                           const uint8_t* parametres, uint32_t taille);
  bool TraiterFinRequete(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                         const uint8_t* parametres, uint32_t taille);
  bool TraiterRepondreTraitementLong(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                                     const uint8_t* parametres, uint32_t taille);
  bool TraiterTraitementLongModifie(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                                    const uint8_t* parametres, uint32_t taille);

  // ---- properties ----
  bool Connecte() const { return FConnecte; }
  int32_t IdentConnexionDirecte() const { return FIdentConnexionDirecte; }
  int32_t IdentConnexionServeurDonnees() const { return FIdentConnexionServeurDonnees; }
  bool TraitementLongAccepte() const { return FTraitementLongAccepte; }
  bool TraitementLongEnCoursServeur() const { return FTraitementLongEnCoursServeur; }
  const TypeInfosFluxDonnees& InfosFluxDonnees() const { return FInfosFluxDonnees; }
  // The login exchange's mask and challenge (kept here for the login).
  std::array<uint8_t, 16>& MasqueCryptage() { return FMasqueCryptage; }
  std::array<uint8_t, 16>& Challenge() { return FChallenge; }
  uint32_t IdentOrdreUtilisateur = 0;
  bool ResultatOrdreUtilisateur = false;
  int32_t RequetesHttpEnCours = 0;
  // The two buffers: kFluxEnvoi (bytes waiting to leave), kFluxReception.
  TBufferDynamique& Buffer(size_t sens) { return FBuffersCommunication[sens]; }

  TSurAffectationIdentConnexion SurAffectationIdentConnexion;
  TSurRequete OnReceptionDebutRequete;
  TSurRequete OnReceptionFinRequete;
  std::function<void(TCommunicationTcpClient* sender)> OnMaJBaseVerrouillee;
  TOnDeverrouillageMaJBase OnDeverrouillageMaJBase;
  // A send found the socket unconnected or broken: what was sent will get
  // no reply.
  std::function<void()> SurEnvoiImpossible;

 private:
  void TerminerOrdreSynchrone(bool ok) {
    FOrdreSynchroneOK = ok;
    FOrdreSynchroneTermine = true;
  }
  // Handles main-loop messages until no synchronous order is pending or the
  // loop has ended.
  void AttendreOrdreSynchrone();

  bool FConnecte = false;
  std::array<TBufferDynamique, 2> FBuffersCommunication;
  int32_t FIdentConnexionDirecte = 0;
  int32_t FIdentConnexionServeurDonnees = 0;
  TypeInfosFluxDonnees FInfosFluxDonnees;
  bool FVerrouillageMaJBase = false;
  bool FEnMAJBase = false;
  bool FTraitementLongEnCoursServeur = false;
  std::array<uint8_t, 16> FMasqueCryptage{};
  std::array<uint8_t, 16> FChallenge{};
  bool FOrdreSynchroneTermine = true;
  bool FOrdreSynchroneOK = false;
  bool FTraitementLongAccepte = false;
};

}  // namespace kc
