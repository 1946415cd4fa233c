#pragma once
// TCommunicationIp: the base of the client-server channels. Every exchange is
// a numbered order framed the same way whatever the transport:
//   outer frame: version (1), format (0/1 plain, 2 enciphered), Int32 size,
//                payload;
//   payload:     format 0/1: the inner frame as one zlib stream; format 2: a
//                cipher block (TChiffreurClientServeur) whose clear text is a
//                whole format-1 outer frame;
//   inner frame: version, flag 0, UInt32 order id, 5 addressing bytes
//                (TypeInfosEchange), Int32 parameter length, parameters.
// (docs/formats/trames-client-serveur.md). The channel builds frames, reads
// the frames a transport gathered in a TBufferDynamique, checks them and
// hands each order to the handler its order table registers for the number.
// Transports (TCP, UDP) derive from it and only move bytes: they override
// the virtual operations below.
//
// Frames come from the network: sizes are checked before anything waits or
// is allocated, the parameter length against the inflated bytes, and
// inflating stops past the largest inner frame an order may make.
// Main thread only; the work buffers are reused by every send and receive.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/transport/AdressesIp.h"
#include "clientserver/transport/EnvoiHost.h"
#include "clientserver/transport/TypesReseau.h"
#include "core/base/BufferDynamique.h"
#include "core/base/DateTime.h"
#include "core/base/PointeurMethode.h"
#include "core/settings/ProduitNorvel.h"
#include "core/stream/Traces.h"
#include "core/xi/ChaineCourte.h"

namespace kc {

// The protocol's version byte; nothing changes it.
inline constexpr uint8_t kVersionProtocole = 1;
// The largest payload of a frame, parameter limit of an order, and unsent
// data of a connection: 209,715,200 bytes.
inline constexpr uint32_t kTailleMaxOrdre = 0x0C800000;
// Bytes of the inner header (version, flag, order id, addressing, length).
inline constexpr uint32_t kTailleEnteteOrdre = 15;
// Bytes of the outer header (version, format, size).
inline constexpr uint32_t kTailleEnteteTrame = 6;
// Format bytes of the outer frame.
inline constexpr uint8_t kFormatClair = 1;
inline constexpr uint8_t kFormatChiffre = 2;

// The orders defined by the channels.
inline constexpr uint32_t CM_HEART_BIT = 0;
inline constexpr uint32_t CM_ENVOYER_HOST = 6;
inline constexpr uint32_t CM_DECONNEXION = 0xA0001;
inline constexpr uint32_t CM_ENVOYER_OrdreReseau = 0x70003;
inline constexpr uint32_t CM_REPONDRE_OrdreReseau = 0x70004;
// Bytes of the 0x70003 and 0x70004 blocks before the serialised order or
// reply, and of the 0xA0001 block.
inline constexpr uint32_t kTailleEnteteOrdreReseau = 277;
inline constexpr uint32_t kTailleEnteteReponseOrdreReseau = 262;
inline constexpr uint32_t kTailleParametresDeconnexion = 16;

enum TypeGenreEchange : uint8_t {
  GE_TousConnectes,
  GE_TousLogues,
  GE_Unique,
  GE_TousConnectesSauf,
  GE_TousLoguesSauf,
  GE_Diffusion,
  GE_TousLoguesAvecBasePublieeDemandee,
  GE_TousPointNetLoguesEnService,
};

// The addressing of an order: 5 bytes on the wire, the Int32 ident (of the
// addressee when sending, of the emitter as received) then the kind.
struct TypeInfosEchange {
  int32_t IdentConnexion = 0;
  TypeGenreEchange Genre = GE_TousConnectes;

  static constexpr size_t kTaille = 5;
  void Ecrire(uint8_t* octets) const;
  static TypeInfosEchange Lire(const uint8_t* octets);
  bool operator==(const TypeInfosEchange&) const = default;
};

// The stream settings of one direction of a connection: format 1 (plain) or
// 2 (enciphered with the cipher built from the key text).
struct TypeInfoFluxDonnees {
  uint8_t Format = kFormatClair;
  TypeChaineCourte60 CleFlux;
};
// Element 0 for sending, element 1 for receiving.
using TypeInfosFluxDonnees = std::array<TypeInfoFluxDonnees, 2>;
inline constexpr size_t kFluxEnvoi = 0;
inline constexpr size_t kFluxReception = 1;

// The handler of an order: the sender's address, the addressing as received,
// the order id, the parameters (null when there are none) and their length.
// Its answer is the dispatch's: false stops reading for this reception.
using TypeTraitementOrdre =
    TPointeurMethode<bool(const TAdresseSocket&, const TypeInfosEchange&, uint32_t, const uint8_t*, uint32_t)>;

struct TypeOrdreReseau {
  uint32_t OrdreID = 0;
  std::string Nom;
  uint32_t TailleMin = 0;
  uint32_t TailleMax = 0;
  TypeTraitementOrdre TraitementOrdre;
};

// The order table of a channel, ordered by id (unsigned). Where an id is
// defined twice, the lookup finds the first definition.
class TXiOrdreReseau {
 public:
  // Adds a row; each limit above kTailleMaxOrdre becomes kTailleMaxOrdre.
  void DefinirOrdre(uint32_t ordreId, std::string nom, uint32_t tailleMin, uint32_t tailleMax,
                    TypeTraitementOrdre traitement);
  // The row of the id; null when none.
  const TypeOrdreReseau* Chercher(uint32_t ordreId) const;
  size_t Count() const { return FOrdres.size(); }

 private:
  std::vector<TypeOrdreReseau> FOrdres;
};

// The blacklisting of peers (kept by another unit; none in this program): a
// failed event recorded against a peer's address.
class IBlackListageClientServeur {
 public:
  virtual ~IBlackListageClientServeur() = default;
  virtual void EnregistrerEchec(const TAdresseSocket& adresse, const std::string& evenement,
                                const std::string& identMachine, const std::string& raison) = 0;
};

// The shared trace "Reseau" of the channels: created with the first channel,
// written to ".Reseau.traces" in the folder "Debug" of the application data
// folder at the level of the user value "Reseau" under
// "Software\Norvel\Traces". Levels: 1 activation, 2 socket events, 9 orders.
// Null before the first channel.
TTraceSimple* TraceReseau();

// The path of a trace file in the folder "Debug" of the application data
// folder (from the registered special-folders service); empty when there is
// no such service or folder yet.
std::string CheminFichierTraceDebug(const std::string& nomFichier);

class TCommunicationIp {
 public:
  using TSurMauvaisFormatEchangeDonnees =
      std::function<void(const TAdresseSocket& adresse, const std::string& identMachine, const std::string& raison)>;
  using TSurRequete = std::function<bool(TCommunicationIp* sender)>;
  using TSurNotification = std::function<void(TCommunicationIp* sender)>;
  using TSurDemandeCreationInfosDistant = std::function<bool(const TAdresseSocket& adresse)>;
  using TSurSuppressionInfosDistant = std::function<void(int32_t identConnexion, int32_t identConnexionServeur)>;
  // Fill an outgoing host announcement (the connection sets kind, product,
  // version, country, options).
  using TOnRemplirInfosHostClient =
      std::function<void(TCommunicationIp* sender, int32_t identConnexion, TEnvoiHostClient& host)>;
  using TOnRemplirInfosHostServeur =
      std::function<void(TCommunicationIp* sender, int32_t identConnexion, TEnvoiHostServeur& host)>;
  // An announcement arrived; a server's answer is the handler's.
  using TOnReceptionHostClient =
      std::function<void(TCommunicationIp* sender, int32_t identConnexion, TEnvoiHostClient& host)>;
  using TOnReceptionHostServeur = std::function<bool(TCommunicationIp* sender, int32_t identConnexion,
                                                     const TAdresseSocket& adresse, TEnvoiHostServeur& host)>;
  // A network order arrived (order 0x70003): the sender's address, the
  // addressing as received, the order's class name, its special rights, the
  // kind of interlocutor it is for, and the serialised order (the handler may
  // take the bytes).
  using TOnExecutionOrdreReseau =
      std::function<void(TCommunicationIp* sender, const TAdresseSocket& adresse, const TypeInfosEchange& infos,
                         const std::string& nomOrdre, int32_t autorisations, int32_t identifiantInterlocuteur,
                         std::vector<uint8_t>& ordre)>;
  // The reply to a network order arrived (order 0x70004): the addressing as
  // received, the class name of the reply object, the serialised reply.
  using TOnReceptionReponseOrdre = std::function<void(const TypeInfosEchange& infos, const std::string& nomOrdre,
                                                      const uint8_t* reponse, uint32_t taille)>;

  // The parts of a 0x70003 block: its addressing copy, the order's name, its
  // special rights, the interlocutor's kind and the serialised order.
  struct TBlocOrdreReseau {
    TypeInfosEchange Infos;
    std::string NomOrdre;
    int32_t Autorisations = 0;
    int32_t IdentifiantInterlocuteur = 0;
    const uint8_t* Ordre = nullptr;
    uint32_t Taille = 0;
  };
  // The parts of a 0x70004 block.
  struct TBlocReponseOrdreReseau {
    std::string NomOrdre;
    const uint8_t* Reponse = nullptr;
    uint32_t Taille = 0;
  };
  // Read a block from an order's parameters. False when the block's version
  // is not 1 (0x70003), its name is longer than 128 units, or the length it
  // announces does not fit in the parameters.
  static bool LireBlocOrdreReseau(const uint8_t* parametres, uint32_t taille, TBlocOrdreReseau& bloc);
  static bool LireBlocReponseOrdreReseau(const uint8_t* parametres, uint32_t taille, TBlocReponseOrdreReseau& bloc);

  // Opens the shared trace with the first channel; the table holds rows 6
  // and 0xA0001. The blacklisting object is not owned (may be null).
  explicit TCommunicationIp(IBlackListageClientServeur* blackList = nullptr);
  virtual ~TCommunicationIp();
  TCommunicationIp(const TCommunicationIp&) = delete;
  TCommunicationIp& operator=(const TCommunicationIp&) = delete;

  // ---- virtual operations, in the order of the original class ----
  // The server's port text (client transports: the remote port).
  virtual std::string GetPortServeur() const = 0;
  virtual void SetPortDistant(const std::string& port) { FPortDistant = port; }
  // A malformed exchange: recorded as a failed "EchangeDonnées" against the
  // peer when blacklisting is set, then SurMauvaisFormatEchangeDonnees fires.
  virtual void SignalerMauvaisFormatEchange(const TAdresseSocket& adresse, const std::string& identMachine,
                                            const std::string& raison);
  // Called before each order is dispatched; nothing here.
  virtual void AvantTraitementOrdre(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId);
  // Sends one finished outer frame (format 1); nothing here.
  virtual void EnvoyerTrame(const TypeInfosEchange& infos, std::vector<uint8_t> trame);
  // Handler of CM_ENVOYER_HOST (order 6): true here.
  virtual bool TraiterOrdreEnvoyerHost(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                                       const uint8_t* parametres, uint32_t taille);
  // Handler of CM_DECONNEXION (order 0xA0001): false here.
  virtual bool TraiterOrdreDeconnexion(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                                       const uint8_t* parametres, uint32_t taille);
  // Marks the channel active; transports open their socket first.
  virtual bool ActiverCommunication();
  // Announces the stop to every connected peer unless mode is MDA_Aucun, then
  // marks the channel inactive.
  virtual bool DesactiverCommunication(TypeModeDeconnexionApplicatif mode);
  // The addressing of every connected peer (GE_TousConnectes, ident 0 here).
  virtual TypeInfosEchange AToutLeMondeConnecte() const;

  // ---- order table ----
  void DefinirOrdreReseau(uint32_t ordreId, std::string nom, uint32_t tailleMin, uint32_t tailleMax,
                          TypeTraitementOrdre traitement);
  // The row's name, or the id in hexadecimal ("%x").
  std::string StrOrdreReseau(uint32_t ordreId) const;
  const TXiOrdreReseau& TableOrdreReseau() const { return FTableOrdreReseau; }

  // ---- activation ----
  // True at once when active; otherwise asks SurRequeteActivation (unless
  // forced), activates, fires SurActivation. Answers whether it is active.
  bool Activer(bool forcer);
  // The mirror; answers whether the channel ends inactive.
  bool Desactiver(TypeModeDeconnexionApplicatif mode, bool forcer);

  // ---- sending ----
  // Version 0 writes the protocol version.
  void EnvoyerOrdre(const TypeInfosEchange& infos, uint32_t ordreId, uint8_t version = kVersionProtocole);
  // The parameters given as pieces, written last piece first; the pieces are
  // consumed (freed as they are copied, the array emptied).
  void EnvoyerOrdre(const TypeInfosEchange& infos, uint32_t ordreId, std::vector<std::vector<uint8_t>>& pieces,
                    uint8_t version = kVersionProtocole);
  void EnvoyerOrdreRecord(const TypeInfosEchange& infos, uint32_t ordreId, const void* record, uint32_t taille,
                          uint8_t version = kVersionProtocole);
  // Order 0x70003: block version 1, 0, the addressing, the order's name
  // (fixed string of 128), special rights, interlocutor, length, then the
  // serialised order, which is consumed.
  void EnvoyerOrdreReseau(const TypeInfosEchange& infos, const TypeChaineCourte128& nomOrdre, int32_t autorisations,
                          int32_t identifiantInterlocuteur, std::vector<uint8_t>& ordre);
  // Order 0x70004: the order's name, length, then the serialised reply.
  void RepondreOrdreReseau(const TypeInfosEchange& infos, const TypeChaineCourte128& nomOrdre, const void* reponse,
                           uint32_t tailleReponse);
  // Order 0xA0001 with the cause and its date parameter, then the calling
  // thread waits AttenteApresArretImminent() milliseconds (100).
  void SignalerArretImminent(const TypeInfosEchange& infos, TypeModeDeconnexionApplicatif mode, TDateTime parametre);

  // Order 6 with this process's client announcement: a TEnvoiHostClient
  // that starts with the channel's kind, product and application name and
  // the process's country, filled by OnRemplirInfosHostClient, with this
  // machine's DNS name and IPv4 addresses, written in the version.
  void EnvoyerHostClient(const TypeInfosEchange& infos, TypeVersionHostClient version);
  void EnvoyerHostClient(const TypeInfosEchange& infos, const TEnvoiHostClient& host, TypeVersionHostClient version);
  // Order 6 with announcement bytes already written (consumed).
  void EnvoyerHostClient_(const TypeInfosEchange& infos, std::vector<uint8_t>& host);
  void EnvoyerHostServeur(const TypeInfosEchange& infos, const TEnvoiHostServeur& host, TypeVersionHostServeur version);
  void EnvoyerHostServeur_(const TypeInfosEchange& infos, std::vector<uint8_t>& host);

  // The format-2 frame of a format-1 frame: version, 2, Int32 block size, the
  // block enciphered with the key text (transports whose sending format is 2).
  static std::vector<uint8_t> ChiffrerTrame(const std::vector<uint8_t>& trameClaire, const std::string& cleFlux);

  // ---- reading ----
  // The frame loop of one connection: while the channel is active, reads one
  // frame from the buffer and dispatches its order; stops when no whole frame
  // is left, when a handler answers false, or after a report that emptied the
  // buffer. Bytes of an incomplete frame stay in the buffer. Malformed frames
  // are reported (SignalerMauvaisFormatEchange) or dropped, never raised; an
  // out-of-memory error empties the buffer and propagates.
  void TraiterTramesRecues(TBufferDynamique& buffer, const TAdresseSocket& adresse,
                           const TypeInfoFluxDonnees& reception, const std::string& identMachine);

  // ---- properties ----
  TypeDefinitionProtocole Protocole() const { return FProtocole; }
  void SetProtocole(TypeDefinitionProtocole p) { FProtocole = p; }
  // "UDP", "TCP" or "???".
  std::string NomProtocole() const;
  bool Actif() const { return FActif; }
  const std::string& AdresseLocal() const { return FAdresseLocal; }
  void SetAdresseLocal(const std::string& a) { FAdresseLocal = a; }
  const std::string& AdresseDistant() const { return FAdresseDistant; }
  void SetAdresseDistant(const std::string& a) { FAdresseDistant = a; }
  const std::string& PortLocal() const { return FPortLocal; }
  void SetPortLocal(const std::string& p) { FPortLocal = p; }
  const std::string& PortDistant() const { return FPortDistant; }
  std::string PortServeur() const { return GetPortServeur(); }
  TypeGenreProcess GenreApplication() const { return FGenreApplication; }
  void SetGenreApplication(TypeGenreProcess g) { FGenreApplication = g; }
  TypeProduitNorvel GenreProduit() const { return FGenreProduit; }
  void SetGenreProduit(TypeProduitNorvel p) { FGenreProduit = p; }
  const std::string& NomApplication() const { return FNomApplication; }
  void SetNomApplication(const std::string& n) { FNomApplication = n; }
  TypeProduitsNorvel ProduitsCompatibles() const { return FProduitsCompatibles; }
  void SetProduitsCompatibles(TypeProduitsNorvel p) { FProduitsCompatibles = p; }
  IBlackListageClientServeur* BlackListageClientServeur() const { return FBlackListageClientServeur; }
  void SetBlackListageClientServeur(IBlackListageClientServeur* b) { FBlackListageClientServeur = b; }
  int AttenteApresArretImminent() const { return FAttenteApresArretImminent; }
  void SetAttenteApresArretImminent(int ms) { FAttenteApresArretImminent = ms; }

  TSurMauvaisFormatEchangeDonnees SurMauvaisFormatEchangeDonnees;
  TSurRequete SurRequeteActivation;
  TSurRequete SurRequeteDesactivation;
  TSurNotification SurActivation;
  TSurNotification SurDesactivation;
  TSurDemandeCreationInfosDistant SurDemandeCreationInfosDistant;
  TSurSuppressionInfosDistant SurSuppressionInfosDistant;
  TOnRemplirInfosHostClient OnRemplirInfosHostClient;
  TOnRemplirInfosHostServeur OnRemplirInfosHostServeur;
  TOnReceptionHostClient OnReceptionHostClient;
  TOnReceptionHostServeur OnReceptionHostServeur;
  TOnExecutionOrdreReseau ExecuterOrdreReseau;
  TOnReceptionReponseOrdre OnReceptionReponseOrdre;

 protected:
  // Rows 0x70003 and 0x70004 (the transports define them) with the handlers
  // below.
  void DefinirOrdresOrdreReseau();
  // 0x70003: a readable block is offered to AccepterBlocOrdreReseau; an
  // accepted order goes to ExecuterOrdreReseau, a refused one to
  // RefuserBlocOrdreReseau. True.
  bool TraiterOrdreReseau(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                          const uint8_t* parametres, uint32_t taille);
  // 0x70004: a readable block goes to OnReceptionReponseOrdre. True.
  bool TraiterReponseOrdre(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                           const uint8_t* parametres, uint32_t taille);
  // Whether a network order is taken (true here), and what a refused one gets
  // (nothing here).
  virtual bool AccepterBlocOrdreReseau(const TypeInfosEchange& infos, const TBlocOrdreReseau& bloc);
  virtual void RefuserBlocOrdreReseau(const TypeInfosEchange& infos, const TBlocOrdreReseau& bloc);

  // The object's number in the traces.
  uint64_t IdTrace() const { return reinterpret_cast<uintptr_t>(this); }

  bool FActif = false;

 private:
  // What reading one frame gave.
  enum class TLecture { Incomplete, Ordre, Ecartee, Signalee };
  struct TOrdreLu {
    uint32_t OrdreId = 0;
    TypeInfosEchange Infos;
    const uint8_t* Parametres = nullptr;
    uint32_t Taille = 0;
  };
  // A growable byte buffer that keeps its storage between frames and never
  // zero-fills.
  struct TTampon {
    std::unique_ptr<uint8_t[]> Octets;
    size_t Capacite = 0;
    uint8_t* Assurer(size_t taille);
    void LibererSiGrand();
  };
  // The buffers of one reading: the payload, the inflated inner frame and
  // the deciphered block.
  struct TTampons {
    TTampon Charge;
    TTampon Interne;
    std::vector<uint8_t> Clair;
  };

  void Envoyer(const TypeInfosEchange& infos, uint32_t ordreId, uint8_t version,
               std::vector<std::vector<uint8_t>>& pieces);
  TLecture LireTrame(TBufferDynamique& buffer, TTampons& tampons, const TypeInfoFluxDonnees& reception,
                     const TAdresseSocket& adresse, const std::string& identMachine, TOrdreLu& ordre);
  // Inflates a zlib payload and reads the inner frame; false when it does not
  // inflate, passes the largest inner frame, or does not parse.
  bool DecoderCharge(TTampons& tampons, const uint8_t* charge, size_t taille, TOrdreLu& ordre);
  bool Dispatcher(const TAdresseSocket& adresse, const std::string& identMachine, const TOrdreLu& ordre);
  void Signaler(const TAdresseSocket& adresse, const std::string& identMachine, const std::string& raison) {
    SignalerMauvaisFormatEchange(adresse, identMachine, raison);
  }

  std::string FAdresseLocal = "0.0.0.0";
  std::string FAdresseDistant = "127.0.0.1";
  std::string FPortLocal = "0";
  std::string FPortDistant = "0";
  TypeGenreProcess FGenreApplication = GP_Client;
  TypeProduitNorvel FGenreProduit = PNV_NONASSIGNE;
  std::string FNomApplication;
  TXiOrdreReseau FTableOrdreReseau;
  TypeDefinitionProtocole FProtocole = UDP;
  TypeProduitsNorvel FProduitsCompatibles;
  IBlackListageClientServeur* FBlackListageClientServeur;
  int FAttenteApresArretImminent = 100;

  std::vector<uint8_t> FTravail;  // inner frame being built
  TTampons FTampons;              // buffers of the outermost reading
  int FProfondeurLecture = 0;     // frame loops running on this channel
};

}  // namespace kc
