#pragma once
// The UDP channel: the framed orders of TCommunicationIp in datagrams, on the
// main loop. TCommunicationUdpClient is how this program finds the data
// servers: every 5000 ms it broadcasts a presence request on the servers'
// port; each server that answers enters the table of present servers with a
// connection ident of its own, becomes visible when it announces itself, and
// leaves on CM_DECONNEXION or once it stays silent for three activity
// periods.
//
// Network orders (0x70003) go to ExecuterOrdreReseau without an acceptance
// check on this channel, their replies (0x70004) to OnReceptionReponseOrdre.
//
// Datagrams come from anyone on the network: a new sender enters the table
// only while it holds fewer than kNombreMaxServeursPresents servers, and the
// frames of each sender go through the bounded frame loop of the base.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/transport/CommunicationIp.h"
#include "clientserver/transport/Minuterie.h"

namespace kc::platform {
class TSocketUdp;
struct TPointIp;
}  // namespace kc::platform

namespace kc {

// The presence request (client to every server) and its answer.
inline constexpr uint32_t CM_DEMANDE_PRESENCE = 1;
inline constexpr uint32_t CM_SIGNALER_PRESENCE = 2;
// Bytes of a presence request: the process kind, then the application name
// as a short string of 10 one-byte characters.
inline constexpr uint32_t kTailleDemandePresence = 12;

// One present server.
struct TypeServeurIP {
  TAdresseSocket Adresse;  // its address and port as seen
  int32_t IdentConnexion = 0;
  uint16_t PortTCPEcoute = 0;
  std::string Hote;
  TypeProduitNorvel GenreProduit = PNV_NONASSIGNE;
  std::string NomFichier;
  std::string IdentBase;
  // Element 0: bytes to send; element 1: bytes received and not yet read.
  // Shared: a frame loop reading one keeps it while a handler removes the server.
  std::array<std::shared_ptr<TBufferDynamique>, 2> BuffersCommunication;
  uint32_t ClientsConsult = 0;
  uint32_t ClientsModifs = 0;
  TypeVersion VersionBase;
  std::string StrVersion;
  TypeCompatibiliteApplications VersionCompatible = CA_VersionsCompatibles;
  TypeModeDeconnexionApplicatif CauseIncompatibilite = MDA_Aucun;
  int32_t CompteurActivite = 0;
  bool Visible = false;  // it has announced itself
};

// The table of present servers, unique by address and by ident. A few
// hundred records at most, looked up per datagram: a vector in ident order.
class TXiServeurPresent {
 public:
  // Adds the record; null (nothing added) when its address or ident is
  // already there.
  TypeServeurIP* Ajouter(std::unique_ptr<TypeServeurIP> serveur);
  TypeServeurIP* ParAdresse(const TAdresseSocket& adresse) const;
  TypeServeurIP* ParIdent(int32_t ident) const;
  // Takes the record out; null when none.
  std::unique_ptr<TypeServeurIP> Retirer(int32_t ident);
  size_t Nombre() const { return FServeurs.size(); }
  // In ident order.
  std::vector<TypeServeurIP*> Serveurs() const;
  // In the order of their addresses as the sockets layer stores them (port,
  // then the address's octets).
  std::vector<TypeServeurIP*> ParOrdreAdresse() const;
  // Visible servers first, then by base file name.
  std::vector<TypeServeurIP*> ParOrdreVisibilite() const;

 private:
  std::vector<std::unique_ptr<TypeServeurIP>> FServeurs;
};

class TCommunicationUdp : public TCommunicationIp {
 public:
  explicit TCommunicationUdp(IBlackListageClientServeur* blackList = nullptr);
  ~TCommunicationUdp() override;

  // ---- virtual operations, in the order of the original class ----
  // Whether received datagrams are read: true.
  virtual bool AccepterDatagrammes() { return true; }
  // Announces this client to a server: nothing here.
  virtual void AnnoncerClient(int32_t identConnexion);
  // GE_Unique with that ident.
  virtual TypeInfosEchange AuDestinataire(int32_t identConnexion) const { return {identConnexion, GE_Unique}; }
  // The receiving state of a peer for a direction: its ident, the stream
  // settings and its buffer; false (the datagram is dropped) here.
  virtual bool EtatReceptionDistant(const TAdresseSocket& adresse, size_t sens, int32_t& identConnexion,
                                    TypeInfoFluxDonnees& flux, std::shared_ptr<TBufferDynamique>& buffer);
  // Handler of CM_SIGNALER_PRESENCE: true here.
  virtual bool TraiterSignalerPresence(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                                       const uint8_t* parametres, uint32_t taille);

  // Binds the socket: PortLocal must be a decimal number from 0 to 65535
  // (EConversionPortImpossible); a port in use raises EActivationImpossible,
  // any other failure EErreurReseau.
  bool ActiverCommunication() override;
  bool DesactiverCommunication(TypeModeDeconnexionApplicatif mode) override;

  // GE_Diffusion, ident 0.
  static TypeInfosEchange EnMultiDiffusion() { return {0, GE_Diffusion}; }

  const TypeInfosFluxDonnees& InfosFluxDonnees() const { return FInfosFluxDonnees; }
  void SetInfosFluxDonnees(const TypeInfosFluxDonnees& infos) { FInfosFluxDonnees = infos; }
  // The port the socket is bound to (0 when closed).
  uint16_t PortLocalLie() const;
  int LastError() const { return FLastError; }
  // The activity period (5000 ms).
  std::chrono::milliseconds PeriodeControleActivite() const { return FTimerControlActivite.Intervalle(); }
  void SetPeriodeControleActivite(std::chrono::milliseconds periode) { FTimerControlActivite.SetIntervalle(periode); }

  // The activity timer's event: nothing here (the client removes silent servers).
  virtual void ControlerActivite() {}

 protected:
  // Sends the bytes to one destination; a failure raises EErreurReseau.
  void EnvoyerVers(const TAdresseSocket& destination, const std::vector<uint8_t>& octets);
  // One datagram: the channel's own broadcast coming back is ignored; the
  // others go through the sender's buffer and the frame loop.
  void LireDatagramme(const uint8_t* octets, size_t taille, const platform::TPointIp& expediteur);

  std::unique_ptr<platform::TSocketUdp> FSocket;
  int32_t FIdentConnexion = 1;  // given to the next new peer
  TypeInfosFluxDonnees FInfosFluxDonnees;
  int FLastError = 0;
  TMinuterie FTimerControlActivite;
};

class TCommunicationUdpClient : public TCommunicationUdp {
 public:
  // The most present servers the table holds; a new sender beyond is ignored.
  static constexpr size_t kNombreMaxServeursPresents = 256;
  // The value a server's activity counter takes with each of its datagrams.
  static constexpr int32_t kCompteurActivite = 3;
  using TSurChangement = std::function<void(TCommunicationIp* sender)>;

  explicit TCommunicationUdpClient(IBlackListageClientServeur* blackList = nullptr);
  ~TCommunicationUdpClient() override;

  std::string GetPortServeur() const override { return PortDistant(); }
  // Resets the table, stores the port and, when active, asks again at once.
  void SetPortDistant(const std::string& port) override;
  // Converted with the channel's sending settings, then: GE_TousConnectes to
  // every present server in address order, GE_Unique to the server of that
  // ident (none: nothing), GE_Diffusion to the broadcast address on
  // PortDistant; other kinds are not sent.
  void EnvoyerTrame(const TypeInfosEchange& infos, std::vector<uint8_t> trame) override;
  bool TraiterOrdreEnvoyerHost(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                               const uint8_t* parametres, uint32_t taille) override;
  bool TraiterOrdreDeconnexion(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                               const uint8_t* parametres, uint32_t taille) override;
  // Resets the table, binds, starts the timers and asks at once.
  bool ActiverCommunication() override;
  // Stops the timers, closes, empties the table (none until the next activation).
  bool DesactiverCommunication(TypeModeDeconnexionApplicatif mode) override;
  void AnnoncerClient(int32_t identConnexion) override;
  bool EtatReceptionDistant(const TAdresseSocket& adresse, size_t sens, int32_t& identConnexion,
                            TypeInfoFluxDonnees& flux, std::shared_ptr<TBufferDynamique>& buffer) override;
  bool TraiterSignalerPresence(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                               const uint8_t* parametres, uint32_t taille) override;
  // Each present server in ident order loses one point of activity; one
  // with none left is removed.
  void ControlerActivite() override;

  // Broadcasts a presence request (order 1); any exception is ignored. The
  // presence timer's event.
  void DemanderServeursPresents();
  // Empties the table and makes a new one.
  void ReinitialiserTable();

  // Null between a deactivation and the next activation or reset.
  const TXiServeurPresent* TableServeurPresent() const { return FTableServeurPresent.get(); }
  TXiServeurPresent* TableServeurPresent() { return FTableServeurPresent.get(); }
  int32_t IdentClient() const { return FIdentClient; }
  void SetIdentClient(int32_t ident) { FIdentClient = ident; }
  // Where GE_Diffusion frames go (255.255.255.255 by default).
  uint32_t AdresseDiffusion() const { return FAdresseDiffusion; }
  void SetAdresseDiffusion(uint32_t adresse) { FAdresseDiffusion = adresse; }
  // The presence period (5000 ms).
  std::chrono::milliseconds PeriodeDemandePresence() const { return FTimerDemandeDePresence.Intervalle(); }
  void SetPeriodeDemandePresence(std::chrono::milliseconds periode) { FTimerDemandeDePresence.SetIntervalle(periode); }

  TSurChangement SurChangementServeursPresents;

 private:
  // A new server's record, entered in the table (null when refused).
  TypeServeurIP* CreerServeur(const TAdresseSocket& adresse);
  void SupprimerServeur(int32_t ident);
  // Each server's removal is told, then the table goes.
  void ViderTable();
  void SignalerChangement() {
    if (SurChangementServeursPresents) SurChangementServeursPresents(this);
  }

  int32_t FIdentClient = 0;
  TMinuterie FTimerDemandeDePresence;
  std::unique_ptr<TXiServeurPresent> FTableServeurPresent;
  uint32_t FAdresseDiffusion = 0xFFFFFFFF;
};

}  // namespace kc
