#pragma once
// Service proxies and their lists.
//
// A business service is reached through a proxy, one per service interface,
// held in lists under the interface's GUID. A proxy either runs its service
// in this process (it holds the local implementation) or forwards every call
// to a peer through an invoker (IInvocateurService), which hands the
// marshalled call to an interlocutor. The generic proxy builds both sides
// from the service's description: its calling side is the calling hub
// (TConcentrateurServiceInvocable) whose generated interface marshals each
// call, and its serving side the replay engine (TExecuteurServiceInvocable).
// A proxy travels between processes as its GUID, its asynchronous flag and
// the full description of the interface.
//
// The client-server multicast manager connects proxies with multicast
// invokers, so that notifications of a peer reach every local subscriber and
// local broadcasts reach peers. RecupererProxiesDistants fetches the proxies a
// peer offers through its proxy-management service.
//
// Ownership: a list owns its proxies, a proxy its local service (counted);
// lists are owned by their interlocutor or manager. A proxy of a remote
// service keeps its invoker, and the invoker keeps its interlocutor: the
// owner of a list of remote proxies empties it when the peer goes.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/rpc/ExecuteurServiceInvocable.h"
#include "core/rpc/InvocateurMultiple.h"
#include "core/stream/ObjetSerialisable.h"
#include "model/AccesseursServices.h"
#include "model/BaseXi.h"

namespace kc {

// The annex data of a call (a simulation marker, say): produced by the caller's
// side with each call, applied by the serving side before the call runs, the
// call then ended with its outcome. The peer hands one over with its proxies.
struct IGestionDonneesAnnexes : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{D096E755-F2B7-4807-BD74-03DA4D7A17FF}");
  // The annex data to send with a call.
  virtual std::string GetDonneesAnnexes() = 0;
  // Applies received annex data before a call runs; answers the token that
  // TerminerTransaction gets back.
  virtual Intf<IInterface> AppliquerDonneesAnnexes(const std::string& annexes) = 0;
  // Ends the call: `succes` false when the call raised.
  virtual void TerminerTransaction(const Intf<IInterface>& jeton, bool succes) = 0;
};

// Sends the calls of remote proxies to a peer.
struct IInvocateurService : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{5BA15319-2FC1-4010-B61C-9BFE1BC26E33}");
  // Sends call `indice` of the service (`parametres` may be emptied).
  // Asynchronous: nothing is waited for and `reponse` is empty.
  virtual void Invoquer(const TGUID& service, int32_t indice, std::string& reponse, bool asynchrone,
                        int32_t autorisations, std::string& parametres) = 0;
  // The client kind this process is for the peer.
  virtual int32_t GetTypeDeClient() = 0;
  // The number of the call in progress for invokers that number their calls;
  // 0 for those that do not.
  virtual int32_t GetNumeroAppel() = 0;
  // Bits added to the special rights of every call.
  virtual int32_t GetAutorisationsSupplementaires() = 0;
  virtual void SetAutorisationsSupplementaires(int32_t autorisations) = 0;
  // The context of the formatters of the calls (the interlocutor's).
  virtual Intf<IInterface> GetContexteSerialisation() = 0;
  virtual Intf<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() = 0;
  virtual void SetGestionDonneesAnnexes(const Intf<IGestionDonneesAnnexes>& gestion) = 0;
};

// Answered by a listed service that this process does not run, by design
// (a stand-in for a class that is not part of the program): its proxy stays
// in the list, so a peer's call to it gets a clear refusal, but the lookups
// of a base's services (ChercherProxy, ChercherService) answer none for it,
// as for a service that is not there.
struct IServiceNonExecute : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{3213E03F-E00A-4B6E-B6B7-89D6892989BB}");
};

struct IProxyServiceInvocable : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{D13DDE74-A748-4E68-A14C-1BACC201C9A6}");
  virtual TGUID GetGuidService() = 0;
  // The local implementation (null for a proxy of a remote service).
  virtual Intf<IInterface> GetService() = 0;
  virtual void SetService(const Intf<IInterface>& service) = 0;
  // The mask of the client kinds this proxy is offered to.
  virtual uint32_t GetTypesDeClient() = 0;
  virtual bool GetAsynchronePossible() = 0;
  virtual Intf<IInvocateurService> GetInvocateur() = 0;
  virtual void SetInvocateur(const Intf<IInvocateurService>& invocateur) = 0;
  // Runs a call received as bytes on the local service (serving side).
  virtual void InvoquerMethode(int32_t indice, const Intf<IInterface>& contexte, std::string& reponse,
                               const std::string& parametres) = 0;
};

using TypeTableauProxies = std::vector<Intf<IProxyServiceInvocable>>;

// Every client kind; the mask of a proxy read from a stream.
inline constexpr uint32_t kTousTypesDeClient = 0xFFFFFFFFu;
// The client kinds of the proxy-management service: offered to no peer kind
// but the top bit.
inline constexpr uint32_t kTypesDeClientGestionProxies = 0x80000000u;

class TProxyServiceInvocable : public TImplemente<TObjetSerialisable, IProxyServiceInvocable, IFSPourTrace> {
  KC_CLASSE(TProxyServiceInvocable, TObjetSerialisable)

 public:
  // Every client kind; GUID and asynchronous flag read from a stream.
  explicit TProxyServiceInvocable(bool libererSurDerniereRef = true);
  TProxyServiceInvocable(const TGUID& guidService, bool asynchronePossible, uint32_t typesDeClient);

  TGUID GetGuidService() override { return FGuidService; }
  Intf<IInterface> GetService() override { return FService; }
  void SetService(const Intf<IInterface>& service) override { FService = service; }
  uint32_t GetTypesDeClient() override { return FTypesDeClient; }
  bool GetAsynchronePossible() override { return FAsynchronePossible; }
  Intf<IInvocateurService> GetInvocateur() override { return FInvocateur; }
  void SetInvocateur(const Intf<IInvocateurService>& invocateur) override { FInvocateur = invocateur; }

  // The GUID (16 bytes) then the asynchronous flag (1 byte); the client
  // kinds, the local service and the invoker do not travel.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Sections "Classe", "Service" and "AsynchronePossible".
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  // The description of the service.
  virtual Intf<IInfoServiceInvocable> GetInfoService() = 0;

  // Sends call `indice` through the invoker (raises when there is none).
  void EnvoyerAppel(int32_t indice, std::string& parametres, std::string& reponse, int32_t autorisations);

 protected:
  TGUID FGuidService{};
  Intf<IInterface> FService;
  uint32_t FTypesDeClient;
  bool FAsynchronePossible = false;
  Intf<IInvocateurService> FInvocateur;
};

// The proxy built from a service description. Queried for its service's
// interface (after its own), it answers the calling hub's generated
// interface: every call is marshalled and sent through the invoker. Its
// serving side runs calls on the local service with the replay engine.
//
// A description read from a peer carries no C++ type: the proxy marshals with
// the description of the declared interface of its GUID
// (DeclarerInterfaceService), and keeps the received one to write and trace.
// A proxy whose interface this process does not know answers no service
// interface and cannot run calls.
class TProxyGeneriqueServiceInvocable : public TImplemente<TProxyServiceInvocable, IAvecInfoServiceInvocable> {
  KC_CLASSE(TProxyGeneriqueServiceInvocable, TProxyServiceInvocable)

 public:
  explicit TProxyGeneriqueServiceInvocable(bool libererSurDerniereRef = true);
  // The GUID is the description's.
  TProxyGeneriqueServiceInvocable(Intf<IInfoServiceInvocable> info, bool asynchronePossible, uint32_t typesDeClient);

  // Keeps the description (once: a second one raises) and builds the calling
  // hub's interface from the local description.
  void SetInfoService(Intf<IInfoServiceInvocable> info);
  // The description as given or received.
  Intf<IInfoServiceInvocable> GetInfoService() override { return FInfoService; }
  // The description the calls are marshalled with (null when the interface
  // is not known here), else the one given or received.
  void GetInfoServiceInvocable(Intf<IInfoServiceInvocable>& info) override;
  // The local description; null when the interface is not known here.
  const Intf<IInfoServiceInvocable>& InfoLocale() const { return FInfoLocale; }

  // Reads the in values (formatter context `contexte`), calls the local
  // service queried for the service's interface, writes the out values from
  // the last to the first.
  void InvoquerMethode(int32_t indice, const Intf<IInterface>& contexte, std::string& reponse,
                       const std::string& parametres) override;
  // The special rights of a method from this side's description; -1 for an
  // unknown index.
  int32_t AutorisationsSpeciales(int32_t indice);

  // Inherited, then the description (its own serialisation). A description
  // that names another interface than the proxy's GUID is refused.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  ~TProxyGeneriqueServiceInvocable() override;
  bool ChercherInterface(const TGUID& iid, void** obj) override;

 private:
  // The calling side of a call of the hub's interface.
  std::string EnvoyerRequete(int32_t indice, int32_t autorisations, std::string& requete);
  TExecuteurServiceInvocable& Executeur();

  Intf<IInfoServiceInvocable> FInfoService;
  Intf<IInfoServiceInvocable> FInfoLocale;
  TPossede<TConcentrateurServiceInvocable> FConcentrateur;
  std::unique_ptr<TExecuteurServiceInvocable> FExecuteur;  // built on the first served call
};

// A base's list of service proxies by interface GUID.
// TableauProxies answers in the order in which the services were first
// registered; a proxy that replaces another takes its place.
class TListeProxiesServicesInvocables : public TListeProxiesServicesAbstraite, public IChercheurServices {
 public:
  // A new random network identifier.
  TListeProxiesServicesInvocables();
  ~TListeProxiesServicesInvocables() override;
  TListeProxiesServicesInvocables(const TListeProxiesServicesInvocables&) = delete;
  TListeProxiesServicesInvocables& operator=(const TListeProxiesServicesInvocables&) = delete;

  bool ProxyRecense(const TGUID& guidService) const;
  // Raises "Service non recensé %s" when absent.
  Intf<IProxyServiceInvocable> GetProxy(const TGUID& guidService) const;
  // Adds or replaces; a null proxy removes the entry.
  void SetProxy(const TGUID& guidService, const Intf<IProxyServiceInvocable>& proxy);
  // SetProxy under the proxy's own GUID (a later proxy replaces an earlier one).
  void AjouterProxy(const Intf<IProxyServiceInvocable>& proxy);
  void Vider() override;
  int32_t Nombre() const { return static_cast<int32_t>(FProxies.size()); }
  // The proxies whose client kinds share a bit with `typesDeClient`; every
  // proxy for kTousTypesDeClient.
  TypeTableauProxies TableauProxies(uint32_t typesDeClient) const;

  // The proxy of the interface `iid` (raises as GetProxy): its local service
  // when set, else the proxy itself, queried for `iid` (null when it does not
  // answer it).
  Intf<IInterface> GetService(const TGUID& iid) const;
  template <class I>
  Intf<I> GetService() const {
    return Intf<I>::Attach(static_cast<I*>(GetService(I::IID).Detach()));
  }

  // Runs a call that arrived from a peer (or a local dispatch): the annex
  // data applied before the call when a manager is set, the call ended with
  // its outcome after; the call's exception propagates.
  std::string InvoquerViaProxy(const TGUID& guidService, int32_t indice, const Intf<IInterface>& contexte,
                               const std::string& parametres, const std::string& annexes);

  // The proxy as IInterface; false when none, or when its service is not run
  // here (IServiceNonExecute).
  bool ChercherProxy(const TGUID& iid, Intf<IInterface>& proxy) override;
  // IChercheurServices: as GetService, false instead of raising when no
  // proxy has `iid` or its service is not run here.
  bool ChercherService(const TGUID& iid, Intf<IInterface>& service) override;

  const Intf<IGestionDonneesAnnexes>& GestionDonneesAnnexes() const { return FGestionDonneesAnnexes; }
  void SetGestionDonneesAnnexes(Intf<IGestionDonneesAnnexes> gestion) { FGestionDonneesAnnexes = std::move(gestion); }
  const TGUID& IdentifiantReseau() const { return FIdentifiantReseau; }
  void SetIdentifiantReseau(const TGUID& identifiant) { FIdentifiantReseau = identifiant; }

 private:
  std::vector<std::pair<TGUID, Intf<IProxyServiceInvocable>>> FProxies;  // in order of registration
  std::unordered_map<TGUID, size_t, TGUIDHash> FPositions;
  Intf<IGestionDonneesAnnexes> FGestionDonneesAnnexes;
  TGUID FIdentifiantReseau;
};

enum TypeAssocProxyInvocateurMultiple : uint8_t {
  // The proxy's local service becomes the multicast invoker's broadcasting
  // implementation: calls arriving from the peer reach every local subscriber.
  apiProxyDelencheInvocateur = 0,
  // The proxy joins the multicast invoker's subscribers: local broadcasts are
  // forwarded to the peer.
  apiInvocateurDelencheProxy = 1,
};

// The multicast manager of a peer or of a base, with the proxies it connects
// to its invokers (owned list). The Xi base's creation hook makes one per base
// in this program.
class TGestionnaireInvocateursMultiplesCS : public TGestionnaireInvocateursBase {
 public:
  TGestionnaireInvocateursMultiplesCS();
  // Unsubscribes every proxy, then frees the list.
  ~TGestionnaireInvocateursMultiplesCS() override;

  // Adds the proxy to the list, then subscribes it. Raises when its interface
  // is not known here.
  void AjouterProxy(const Intf<IProxyServiceInvocable>& proxy, TypeAssocProxyInvocateurMultiple assoc);
  TypeTableauProxies TableauProxies(uint32_t typesDeClient) const { return FListeProxies->TableauProxies(typesDeClient); }
  // As the list's.
  std::string InvoquerViaProxy(const TGUID& guidService, int32_t indice, const Intf<IInterface>& contexte,
                               const std::string& parametres, const std::string& annexes);
  void InvoquerViaProxy(const TGUID& service, int32_t methode, const std::vector<uint8_t>* annexes,
                        const std::vector<uint8_t>& parametres, IInterface* contexte,
                        std::vector<uint8_t>& resultat) override;
  // Unsubscribes every proxy of the list, then empties it.
  void ViderListeProxies();
  // Subscribes (unsubscribes) every proxy of the other manager's list to
  // (from) this manager's invokers, without adding them to this list.
  void AbonnerProxies(TGestionnaireInvocateursMultiplesCS& autre, TypeAssocProxyInvocateurMultiple assoc);
  void DesabonnerProxies(TGestionnaireInvocateursMultiplesCS& autre);
  TListeProxiesServicesInvocables& ListeProxies() { return *FListeProxies; }

 private:
  // The multicast invoker of the proxy's interface.
  Intf<IInvocateurMultipleInterface> InvocateurDe(IProxyServiceInvocable& proxy);
  void Abonner(IProxyServiceInvocable& proxy, TypeAssocProxyInvocateurMultiple assoc);
  void Desabonner(IProxyServiceInvocable& proxy);

  std::unique_ptr<TListeProxiesServicesInvocables> FListeProxies;
};

// The Xi base's creation hook of this program (TBaseXi::SetFabriqueGestionnaireInvocateurs).
std::unique_ptr<TGestionnaireInvocateursBase> CreerGestionnaireInvocateursMultiplesCS();

// Gives the method `methode` of the description its special rights (raises
// when the description has no such method).
void DefinirAutorisationsSpeciales(IInfoServiceInvocable& info, const std::string& methode, int32_t autorisations);

// Fetches a peer's proxies through its proxy-management service, a
// synchronous remote call through `invocateur` with its client kind: every
// proxy offered gets the invoker and joins `liste`; every notification proxy
// joins `gestionnaire` (when given) so that the peer's calls reach local
// subscribers (one of an interface unknown here is left out: nothing local
// can subscribe to it); the invoker gets the peer's annex-data manager. A failure
// propagates (the list may hold some proxies then).
void RecupererProxiesDistants(TListeProxiesServicesInvocables& liste, const Intf<IInvocateurService>& invocateur,
                              TGestionnaireInvocateursMultiplesCS* gestionnaire);

// Registers the classes and interfaces of the proxies (can run again).
void InitialiserUnitesProxiesServices();

}  // namespace kc
