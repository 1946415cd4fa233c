#pragma once
// Remote calls between processes of the machine over the local channel.
//   - The local interlocutor owns a communication service (one endpoint) and
//     the services this process offers (its main list, with the
//     proxy-management service); for every connected peer it makes a remote
//     interlocutor, through which the peer's services are called and the
//     peer's calls are received.
//   - A call travels as one message: the 36-byte header and the request or
//     reply block of the client-server layer, ciphered (fixed key under flag
//     256, else the session key). Synchronous calls wait on the main loop.
//   - The session key: the accepting end draws it and sends it, as the first
//     message of each channel, by a one-way call of IServiceCleCanalLocal
//     under the fixed key; the opening end installs it. Before that a call
//     without flag 256 fails and nothing is sent.
//   - Lifecycle: the owner activates the local interlocutor, and deactivates
//     it before letting it go (the channels close, the references between the
//     interlocutors and the communication service are dropped then).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/orders/Interlocuteurs.h"
#include "tools/CanalLocal.h"
#include "tools/MessagesCanalLocal.h"

namespace kc {

// The events of the local interlocutor, for its owner (main thread).
struct IAbonneInterlocuteurServiceCommunication : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{85F8048C-51BB-4A70-8515-778CF16A2E98}");
  virtual void SurConnexion(const Intf<IInterlocuteur>& interlocuteur) = 0;
  virtual void SurDeconnexion(const Intf<IInterlocuteur>& interlocuteur) = 0;
  virtual void SurTrace(const std::string& texte) = 0;
  // The remote interlocutor of the channel, or null.
  virtual void SurErreur(const Intf<IInterlocuteur>& interlocuteur, const std::string& texte) = 0;
  virtual void SurDebutAttenteAppelSynchrone(const Intf<IInterlocuteur>& interlocuteur, int32_t numeroAppel) = 0;
  virtual void SurFinAttenteAppelSynchrone(const Intf<IInterlocuteur>& interlocuteur, int32_t numeroAppel) = 0;
};

// A subscriber that ignores every event.
class TAbonneInterlocuteurServiceCommunication
    : public TImplemente<TObjetInterfacable, IAbonneInterlocuteurServiceCommunication> {
 public:
  void SurConnexion(const Intf<IInterlocuteur>&) override {}
  void SurDeconnexion(const Intf<IInterlocuteur>&) override {}
  void SurTrace(const std::string&) override {}
  void SurErreur(const Intf<IInterlocuteur>&, const std::string&) override {}
  void SurDebutAttenteAppelSynchrone(const Intf<IInterlocuteur>&, int32_t) override {}
  void SurFinAttenteAppelSynchrone(const Intf<IInterlocuteur>&, int32_t) override {}
};

// The remote interlocutor of one channel (also answers IInterlocuteur and
// IInterlocuteurDistant).
struct IInterlocuteurDistantServiceCommunication : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{2397F6BE-D2DF-420E-B056-98091E060193}");
  // Ends the synchronous call of that number waiting on this channel with
  // `texte` (EAbort), after the events already queued for the channel.
  virtual void DemanderInterruption(int32_t numeroAppel, const std::string& texte) = 0;
  // The channel; -1 once closed.
  virtual TypeCanal Canal() = 0;
};

// The local interlocutor (also answers IInterlocuteur: its main list holds
// the services this process offers).
struct IInterlocuteurLocalServiceCommunication : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{47DFFC92-B630-4884-9F1D-CB349BDBCF35}");
  virtual void Abonner(const Intf<IAbonneInterlocuteurServiceCommunication>& abonne) = 0;
  virtual void Desabonner(const Intf<IAbonneInterlocuteurServiceCommunication>& abonne) = 0;
  virtual bool EstActif() = 0;
  // Activation subscribes to the communication service, then starts it
  // (raising its failures); deactivation stops it (channels closed).
  virtual void SetActif(bool actif) = 0;
  virtual std::vector<Intf<IInterlocuteur>> InterlocuteursDistants() = 0;
  virtual TypeCleCanal GetCle() = 0;
  virtual void SetCle(const TypeCleCanal& cle) = 0;
  virtual void OublierCle() = 0;
  virtual void AbonnerServiceCommunication(const Intf<IAbonneServiceCommunication>& abonne) = 0;
  virtual void DesabonnerServiceCommunication(const Intf<IAbonneServiceCommunication>& abonne) = 0;
  virtual void AttendreAppelSynchrone(const Intf<IParamAppelSynchroneServiceCommunication>& attente,
                                      uint32_t dureeMaxMs, bool ignorerFinApplication) = 0;
  virtual void DemarrerSansAttendre() = 0;
  virtual TServiceCommunication& ServiceCommunication() = 0;
  // The list of the services this process offers to its peers.
  virtual TListeProxiesServicesInvocables& ListeProxiesLocale() = 0;
};

// A local interlocutor of kind `genre` over the endpoint; `typeDeClient` is
// the client kind this process is for its peers (32 the update-service
// client, 2048 remote administration). Its identity is
// kIdentifiantInterlocuteurLocal; the fixed key comes from the machine
// settings unless given.
Intf<IInterlocuteurLocalServiceCommunication> CreerInterlocuteurLocalServiceCommunication(
    uint32_t genre, Intf<IPointDAttacheCanauxCommunication> pointDAttache, uint32_t typeDeClient,
    const TReglagesCanauxLocaux& reglages, const TypeCleCanal& cleFixe = CleFixeMachine());

// An interruption request of a synchronous call (travels through the
// communication service as a parameter).
struct IDemandeInterruptionAppelSynchrone : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{D0B37AA6-E3C4-42A6-82A2-0B6F8BD3B6AB}");
  virtual int32_t NumeroAppel() = 0;
  virtual std::string Texte() = 0;
};

// The pending-call monitor: the calls waiting, and a check run from an idle
// application service that a 1000 ms loop timer wakes while calls wait.
struct IGestionAttenteMaxInterlocuteurServiceCommunication : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{10E098C7-0DD6-4D16-A84D-F2928D0E8446}");
  virtual void DebutAttenteAppel(const Intf<IInterlocuteur>& interlocuteur, int32_t numeroAppel) = 0;
  virtual void FinAttenteAppel(const Intf<IInterlocuteur>& interlocuteur, int32_t numeroAppel) = 0;
};

// The monitor that interrupts a call waiting longer than dureeMaxMs (0: no
// limit) with "La durée d'exécution maximale est dépassée.", once. Subscribe
// it to the local interlocutor (it takes the wait events); call Terminer
// before letting it go.
Intf<IGestionAttenteMaxInterlocuteurServiceCommunication> CreerTimeoutInterlocuteurServiceCommunication(
    uint32_t dureeMaxMs);
void TerminerGestionAttenteMax(const Intf<IGestionAttenteMaxInterlocuteurServiceCommunication>& gestion);

}  // namespace kc
