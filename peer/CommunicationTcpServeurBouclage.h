#pragma once
// TCommunicationTcpServeurBouclage: the server side of the TCP channel, for
// the loopback data server. A listener on the main loop accepts connections;
// each gets an ident (1, 2, 3... in accept order), its two buffers and its
// stream settings (format 1 at first), and is served by the per-connection
// operations of TCommunicationTcp, so that it speaks through the same
// framing, bounded frame loop and order table as the client.
//   - Sending: a frame addressed GE_Unique goes to the connection of its
//     ident, GE_TousConnectes to all, GE_TousConnectesSauf to all but one;
//     the kinds for logged clients go to the connections marked logged
//     (none before a login); GE_Diffusion is not a TCP kind and is dropped.
//   - A report of the frame loop closes the connection it came from, and only
//     it, as a client channel deactivates on one.
//   - A closed connection leaves the table at once; its objects are freed
//     once the loop is back, since an event of its socket may be running.
//   - With a blacklisting set, a malformed frame is recorded against the
//     peer's address ("EchangeDonnées") and a new connection from a
//     blacklisted address is closed at once, never entering the table.
// Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/orders/CommunicationTcp.h"
#include "clientserver/transport/BlackListage.h"
#include "platform/Sockets.h"

namespace kc {

// One accepted connection.
struct TConnexionBouclage {
  int32_t Ident = 0;
  // The client's address and port: tells the connection in the channel's
  // handlers (each connection of a loopback client has its own port).
  TAdresseSocket Adresse;
  std::unique_ptr<TSocketConnexionTcp> Socket;
  // kFluxEnvoi: bytes waiting to leave; kFluxReception: bytes not yet read.
  std::array<TBufferDynamique, 2> Buffers;
  TypeInfosFluxDonnees Flux;
  // The connection's client logged in (set by the login, later).
  bool Loguee = false;
};

class TCommunicationTcpServeurBouclage : public TCommunicationTcp {
 public:
  TCommunicationTcpServeurBouclage();
  ~TCommunicationTcpServeurBouclage() override;

  // Where to listen: a stored IPv4 address (127.0.0.1 by default) and a port
  // (0: a free one the system chooses). Taken at the next activation.
  void SetEcoute(uint32_t adresse, uint16_t port);
  // The bound port while active, 0 otherwise.
  uint16_t PortEcoute() const { return FEcouteur.Port(); }
  // The blacklisting of the peers (not owned; null: none).
  void SetBlackListage(TClassBlackListageClientServeur* blackListage);
  TClassBlackListageClientServeur* BlackListage() const { return FBlackListage; }
  // Why the last activation failed.
  const std::string& ErreurActivation() const { return FErreurActivation; }

  std::string GetPortServeur() const override { return std::to_string(PortEcoute()); }
  // Listens; false (ErreurActivation says why) when the port cannot be bound.
  bool ActiverCommunication() override;
  // The stop announced to every connection unless MDA_Aucun, then every
  // connection and the listener closed.
  bool DesactiverCommunication(TypeModeDeconnexionApplicatif mode) override;
  void EnvoyerTrame(const TypeInfosEchange& infos, std::vector<uint8_t> trame) override;
  // Closes the connection of the address, then reports.
  void SignalerMauvaisFormatEchange(const TAdresseSocket& adresse, const std::string& identMachine,
                                    const std::string& raison) override;
  bool EtatFluxConnexion(TSocketConnexionTcp* socket, size_t sens, int32_t& identConnexion, TypeInfoFluxDonnees& flux,
                         TBufferDynamique*& buffer, std::string& identMachine) override;
  void DeconnexionSocket(TSocketConnexionTcp* socket) override;
  void FermerSocket(TSocketConnexionTcp* socket, TypeModeDeconnexionApplicatif mode) override;
  // Ident 0 addresses every client of the kind.
  TypeInfosEchange DuClientOuATousLesClientsLogues(int32_t identClient) override;
  TypeInfosEchange DuClientOuATousLesClientsLoguesAvecBasePublieeDemandee(int32_t identClient) override;
  TypeInfosEchange DuClientOuATousLesClientsConnectes(int32_t identClient) override;
  TypeInfosFluxDonnees GetInfosFlux(TSocketConnexionTcp* socket) override;
  void SetInfosFlux(TSocketConnexionTcp* socket, const TypeInfosFluxDonnees& infos) override;

  // Closes a connection, the stop announced first unless mode is MDA_Aucun;
  // false when no connection has the ident.
  bool FermerConnexion(int32_t ident, TypeModeDeconnexionApplicatif mode, const std::string& raison);

  // The open connections (null when none has the ident, address or socket).
  TConnexionBouclage* Connexion(int32_t ident);
  TConnexionBouclage* ConnexionDe(const TAdresseSocket& adresse);
  TConnexionBouclage* ConnexionDe(const TSocketConnexionTcp* socket);
  std::vector<int32_t> Idents() const;

 protected:
  // A connection was accepted and entered in the table (nothing sent yet).
  virtual void ConnexionAcceptee(TConnexionBouclage& connexion);
  // A new connection from a blacklisted address was closed.
  virtual void ConnexionRefusee(const TAdresseSocket& adresse);
  // A connection left the table, for the reason given.
  virtual void ConnexionFermee(int32_t ident, const std::string& raison);
  // The channel's socket over an accepted one, for the connection of the ident.
  virtual std::unique_ptr<TSocketConnexionTcp> SocketAccepte(int32_t ident,
                                                             std::unique_ptr<platform::TSocketTcp> socket);

 private:
  void Accepter(std::unique_ptr<platform::TSocketTcp> socket);
  void EnvoyerA(TConnexionBouclage& connexion, std::vector<uint8_t> trame);

  platform::TEcouteurTcp FEcouteur;
  uint32_t FAdresseEcoute;
  uint16_t FPortEcoute = 0;
  std::string FErreurActivation;
  std::vector<std::unique_ptr<TConnexionBouclage>> FConnexions;
  int32_t FProchainIdent = 1;
  TClassBlackListageClientServeur* FBlackListage = nullptr;
};

}  // namespace kc
