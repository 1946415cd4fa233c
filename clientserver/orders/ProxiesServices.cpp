/*
 * Carries service calls between processes, in both directions. For an outgoing call, a generic
 * proxy's hub marshals the arguments, EnvoyerRequete settles the rights and EnvoyerAppel passes
 * the bytes to the invoker. For an incoming one, a list finds the proxy by GUID, applies the annex
 * data, and the proxy replays the call on its local service. The multicast manager ties proxies to
 * multicast invokers, using a proxy either as a source of broadcasts or as a subscriber.
 * RecupererProxiesDistants starts it all on a client, by calling the peer through a temporary
 * proxy built from a local description.
 */
#include "clientserver/orders/ProxiesServices.h"

#include "clientserver/orders/AppelExterieur.h"
#include "clientserver/orders/ServiceGestionProxies_idl.h"
#include "core/base/Exception.h"
#include "core/object/MetaInfo.h"
#include "core/rpc/SerialisateurParametre.h"
#include "core/text/Format.h"

namespace kc {

// ---------------------------------------------------------------------------
// TProxyServiceInvocable

TProxyServiceInvocable::TProxyServiceInvocable(bool libererSurDerniereRef)
    : TImplemente(libererSurDerniereRef), FTypesDeClient(kTousTypesDeClient) {}

TProxyServiceInvocable::TProxyServiceInvocable(const TGUID& guidService, bool asynchronePossible,
                                               uint32_t typesDeClient)
    : TImplemente(true), FGuidService(guidService), FTypesDeClient(typesDeClient),
      FAsynchronePossible(asynchronePossible) {}

// Deserialiser reads the same fields in the same order, so the two must change together, and on
// both peers.
void TProxyServiceInvocable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(formateur, format);
  formateur->EcrireGuid(FGuidService);
  formateur->EcrireBoolean(FAsynchronePossible);
}

void TProxyServiceInvocable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  formateur->LireGuid(FGuidService);
  formateur->LireBoolean(FAsynchronePossible);
}

void TProxyServiceInvocable::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation) {
  EcrireSectionTrace(formateur, "Classe", [&] { formateur->EcrireString(std::string(ClassName())); });
  EcrireSectionTrace(formateur, "Service", [&] { formateur->EcrireGuid(FGuidService); });
  EcrireSectionTrace(formateur, "AsynchronePossible", [&] { formateur->EcrireBoolean(FAsynchronePossible); });
}

void TProxyServiceInvocable::EnvoyerAppel(int32_t indice, std::string& parametres, std::string& reponse,
                                          int32_t autorisations) {
  if (!FInvocateur) throw Exception(Format("Aucun invocateur pour le service %s", {FGuidService.ToString()}));
  // The flag decides for the whole proxy: when it is set, each call goes out as asynchronous and
  // the caller gets an empty reply.
  FInvocateur->Invoquer(FGuidService, indice, reponse, FAsynchronePossible, autorisations, parametres);
}

// ---------------------------------------------------------------------------
// TProxyGeneriqueServiceInvocable

TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable(bool libererSurDerniereRef)
    : TImplemente(libererSurDerniereRef),
      FConcentrateur(Nouveau<TConcentrateurServiceInvocable>(
          [this](int32_t indice, int32_t autorisations, std::string& requete) {
            // Both callbacks read the proxy's fields when a call is made, not now: the description
            // and the invoker are still null at this point and are set later.
            return EnvoyerRequete(indice, autorisations, requete);
          },
          [this] { return FInvocateur ? FInvocateur->GetContexteSerialisation() : Intf<IInterface>(); }, false)) {
  // The hub counts on the proxy and answers queries as the proxy does.
  FConcentrateur->SetConteneur(AsIInterface(), true);
}

TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable(Intf<IInfoServiceInvocable> info,
                                                                 bool asynchronePossible, uint32_t typesDeClient)
    : TProxyGeneriqueServiceInvocable(true) {
  FAsynchronePossible = asynchronePossible;
  FTypesDeClient = typesDeClient;
  SetInfoService(std::move(info));
}

TProxyGeneriqueServiceInvocable::~TProxyGeneriqueServiceInvocable() = default;

void TProxyGeneriqueServiceInvocable::SetInfoService(Intf<IInfoServiceInvocable> info) {
  if (!info) throw Exception("Proxy de service sans description");
  if (FInfoService) throw Exception("La description du proxy de service est déjà fixée");
  info->GetGuid(FGuidService);
  FInfoService = std::move(info);
  // The received description is kept even when no local one is found. The hub then stays without
  // an interface: the proxy can still be listed, written and traced, but ChercherInterface does
  // not offer the service and Executeur raises.
  FInfoLocale = InfoServiceLocale(FInfoService);
  if (FInfoLocale) FConcentrateur->Initialiser(FInfoLocale);
}

void TProxyGeneriqueServiceInvocable::GetInfoServiceInvocable(Intf<IInfoServiceInvocable>& info) {
  info = FInfoLocale ? FInfoLocale : FInfoService;
}

bool TProxyGeneriqueServiceInvocable::ChercherInterface(const TGUID& iid, void** obj) {
  if (TImplemente::ChercherInterface(iid, obj)) return true;
  IInterface* genere = FConcentrateur->InterfaceGeneree();
  if (genere && iid == FGuidService) {
    // The caller receives its own reference, as QueryInterface requires. The hub counts on the
    // proxy, so holding the generated interface keeps the proxy alive too.
    genere->_AddRef();
    *obj = genere;
    return true;
  }
  return false;
}

// Called by the hub, which gets its interface only after SetInfoService has stored FInfoService,
// hence no null test. The rights passed in are replaced, not combined: a method marked 256 in the
// description is sent with 256 whatever the hub supplied.
std::string TProxyGeneriqueServiceInvocable::EnvoyerRequete(int32_t indice, int32_t autorisations,
                                                            std::string& requete) {
  // The rights of the description the peer gave, when it has the method.
  if (TInfoMethodeServiceInvocable* m = FInfoService->GetInfoMethodeDIndice(indice))
    autorisations = m->FAutorisationsSpeciales;
  std::string reponse;
  EnvoyerAppel(indice, requete, reponse, autorisations);
  return reponse;
}

// Returning normally proves that FInfoLocale is set, and InvoquerMethode relies on this. The
// engine is built once and then reused for later calls.
TExecuteurServiceInvocable& TProxyGeneriqueServiceInvocable::Executeur() {
  if (!FExecuteur) {
    if (!FInfoLocale) {
      std::string nom;
      if (FInfoService) FInfoService->GetNom(nom);
      throw Exception(Format("L'interface %s du service %s n'est pas connue de ce processus",
                             {nom, FGuidService.ToString()}));
    }
    FExecuteur = std::make_unique<TExecuteurServiceInvocable>(FInfoLocale);
  }
  return *FExecuteur;
}

void TProxyGeneriqueServiceInvocable::InvoquerMethode(int32_t indice, const Intf<IInterface>& contexte,
                                                      std::string& reponse, const std::string& parametres) {
  TExecuteurServiceInvocable& executeur = Executeur();
  Intf<IInterface> cible;
  // `cible` holds its own reference to the service, so a SetService during the call cannot free
  // the object that is running.
  if (!FService || FService->QueryInterface(FGuidService, cible.put()) != S_OK || !cible)
    throw Exception(Format("Le service %s n'est pas implémenté dans ce processus", {FGuidService.ToString()}));
  // A call received from another process: its operation is told so at entry.
  TInfoMethodeServiceInvocable* methode = FInfoLocale->GetInfoMethodeDIndice(indice);
  // The guard lives until the method returns and so covers the whole execution. An index without a
  // method gives it an empty name.
  TGardeAppelExterieur garde(FGuidService, methode ? std::string_view(methode->FNom) : std::string_view());
  executeur.Executer(cible.get(), indice, parametres, contexte, reponse);
}

int32_t TProxyGeneriqueServiceInvocable::AutorisationsSpeciales(int32_t indice) {
  if (!FInfoLocale) return -1;
  TInfoMethodeServiceInvocable* m = FInfoLocale->GetInfoMethodeDIndice(indice);
  return m ? m->FAutorisationsSpeciales : -1;
}

void TProxyGeneriqueServiceInvocable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // Checked before the first write, so a refused proxy leaves nothing half written in the stream.
  if (!FInfoService) throw Exception("Proxy de service sans description");
  TProxyServiceInvocable::Serialiser(formateur, format);
  FInfoService->Serialiser(formateur, format);
}

void TProxyGeneriqueServiceInvocable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TProxyServiceInvocable::Deserialiser(formateur, format);
  // SetInfoService overwrites FGuidService with the description's GUID, so the two must be
  // compared before it runs. A mismatch raises while the proxy still has no description and no hub
  // interface. Reading into a proxy that already has a description raises in SetInfoService.
  const TGUID guid = FGuidService;
  Intf<IInfoServiceInvocable> info = NouvelleInterface<IInfoServiceInvocable, TInfoServiceInvocable>();
  info->Deserialiser(formateur, format);
  TGUID guidDescription;
  info->GetGuid(guidDescription);
  if (guidDescription != guid)
    throw Exception(Format("Le proxy du service %s porte la description de l'interface %s",
                           {guid.ToString(), guidDescription.ToString()}));
  SetInfoService(std::move(info));
}

void TProxyGeneriqueServiceInvocable::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TProxyServiceInvocable::SerialiserPourTrace(formateur, format);
  if (FInfoService) FInfoService->SerialiserPourTrace(formateur, format);
}

// ---------------------------------------------------------------------------
// TListeProxiesServicesInvocables

TListeProxiesServicesInvocables::TListeProxiesServicesInvocables() : FIdentifiantReseau(NouveauGUID()) {}

TListeProxiesServicesInvocables::~TListeProxiesServicesInvocables() { Vider(); }

bool TListeProxiesServicesInvocables::ProxyRecense(const TGUID& guidService) const {
  return FPositions.contains(guidService);
}

Intf<IProxyServiceInvocable> TListeProxiesServicesInvocables::GetProxy(const TGUID& guidService) const {
  auto it = FPositions.find(guidService);
  if (it == FPositions.end()) throw Exception(Format("Service non recensé %s", {guidService.ToString()}));
  return FProxies[it->second].second;
}

// FProxies keeps the order and FPositions maps each GUID to its index there; each change must
// leave the two in agreement. Replacing keeps the index. Removing a GUID that is not listed does
// nothing.
void TListeProxiesServicesInvocables::SetProxy(const TGUID& guidService, const Intf<IProxyServiceInvocable>& proxy) {
  // The proxy replaced or removed goes (with its service) once the list is
  // consistent again.
  Intf<IProxyServiceInvocable> ancien;
  auto it = FPositions.find(guidService);
  if (it != FPositions.end()) {
    const size_t position = it->second;
    if (proxy) {
      ancien = std::exchange(FProxies[position].second, proxy);
      return;
    }
    ancien = std::move(FProxies[position].second);
    FProxies.erase(FProxies.begin() + static_cast<std::ptrdiff_t>(position));
    FPositions.erase(it);
    // The entries after the removed one have moved down by one. With A, B, C at 0, 1, 2, removing
    // B leaves A, C, and the loop starts at 1 and sets C to 1.
    for (size_t i = position; i < FProxies.size(); ++i) FPositions[FProxies[i].first] = i;
    return;
  }
  if (!proxy) return;
  FProxies.emplace_back(guidService, proxy);
  FPositions.emplace(guidService, FProxies.size() - 1);
}

void TListeProxiesServicesInvocables::AjouterProxy(const Intf<IProxyServiceInvocable>& proxy) {
  if (!proxy) throw Exception("Proxy de service nul");
  SetProxy(proxy->GetGuidService(), proxy);
}

// The old proxies are released when `anciens` goes out of scope, after both containers are empty,
// so code run by their destruction finds an empty list rather than one half cleared.
void TListeProxiesServicesInvocables::Vider() {
  std::vector<std::pair<TGUID, Intf<IProxyServiceInvocable>>> anciens;
  anciens.swap(FProxies);
  FPositions.clear();
}

// Masks are compared bit by bit: a proxy offered to 0x80000000 is left out for client kind 4,
// since the two share no bit, while a mask of 0xFFFFFFFF matches 4. Asking for 0 gives an empty
// table. The result holds its own references, so a caller may change the list while walking it.
TypeTableauProxies TListeProxiesServicesInvocables::TableauProxies(uint32_t typesDeClient) const {
  TypeTableauProxies r;
  for (const auto& [guid, proxy] : FProxies)
    if (typesDeClient == kTousTypesDeClient || (proxy->GetTypesDeClient() & typesDeClient) != 0) r.push_back(proxy);
  return r;
}

Intf<IInterface> TListeProxiesServicesInvocables::GetService(const TGUID& iid) const {
  Intf<IProxyServiceInvocable> proxy = GetProxy(iid);
  Intf<IInterface> objet = proxy->GetService();
  // Without a local service the proxy stands in for it and answers with its generated interface,
  // so the caller uses a remote service like a local one. A local service that does not answer
  // `iid` gives null; the proxy is not tried then.
  if (!objet) objet = Intf<IInterface>(static_cast<IInterface*>(proxy.get()));
  Intf<IInterface> r;
  if (objet->QueryInterface(iid, r.put()) != S_OK) r = nullptr;
  return r;
}

std::string TListeProxiesServicesInvocables::InvoquerViaProxy(const TGUID& guidService, int32_t indice,
                                                              const Intf<IInterface>& contexte,
                                                              const std::string& parametres,
                                                              const std::string& annexes) {
  // Looked up first, so an unknown service raises before any annex data is applied. The local
  // references to the proxy and the annex manager hold for the whole call: even if the list
  // changes meanwhile, the manager that issued the token is the one that gets it back.
  Intf<IProxyServiceInvocable> proxy = GetProxy(guidService);
  Intf<IGestionDonneesAnnexes> gestion = FGestionDonneesAnnexes;
  Intf<IInterface> jeton;
  // Outside the try block: if applying the data raises, there is no token and TerminerTransaction
  // is not called.
  if (gestion) jeton = gestion->AppliquerDonneesAnnexes(annexes);
  std::string reponse;
  try {
    proxy->InvoquerMethode(indice, contexte, reponse, parametres);
  } catch (...) {
    // The call's own exception is the one the caller gets.
    if (gestion) try {
        gestion->TerminerTransaction(jeton, false);
      } catch (...) {
      }
    throw;
  }
  // Also outside the try block, so an exception raised here does not end the same transaction a
  // second time with `false`. It does reach the caller, although the call itself has run.
  if (gestion) gestion->TerminerTransaction(jeton, true);
  return reponse;
}

namespace {
// Whether the proxy's local service is one this process does not run.
bool ServiceNonExecute(IProxyServiceInvocable& proxy) {
  Intf<IInterface> service = proxy.GetService();
  Intf<IInterface> marque;
  // A proxy without a local service answers false, so remote services stay visible to the lookups.
  return service && service->QueryInterface(IServiceNonExecute::IID, marque.put()) == S_OK && marque;
}
}  // namespace

bool TListeProxiesServicesInvocables::ChercherProxy(const TGUID& iid, Intf<IInterface>& proxy) {
  auto it = FPositions.find(iid);
  if (it == FPositions.end() || ServiceNonExecute(*FProxies[it->second].second)) {
    proxy = nullptr;
    return false;
  }
  proxy = Intf<IInterface>(static_cast<IInterface*>(FProxies[it->second].second.get()));
  return true;
}

bool TListeProxiesServicesInvocables::ChercherService(const TGUID& iid, Intf<IInterface>& service) {
  service = nullptr;
  // ProxyRecense comes first because GetProxy raises for a GUID that is not listed, and this
  // lookup has to answer false instead.
  if (!ProxyRecense(iid) || ServiceNonExecute(*GetProxy(iid))) return false;
  service = GetService(iid);
  return service != nullptr;
}

// ---------------------------------------------------------------------------
// TGestionnaireInvocateursMultiplesCS

TGestionnaireInvocateursMultiplesCS::TGestionnaireInvocateursMultiplesCS()
    : FListeProxies(std::make_unique<TListeProxiesServicesInvocables>()) {}

TGestionnaireInvocateursMultiplesCS::~TGestionnaireInvocateursMultiplesCS() {
  try {
    // Unsubscribing can raise, for instance when InvocateurDe does not know an interface, and an
    // exception must not leave a destructor. The list is still freed afterwards with its owner.
    ViderListeProxies();
  } catch (...) {
  }
}

Intf<IInvocateurMultipleInterface> TGestionnaireInvocateursMultiplesCS::InvocateurDe(IProxyServiceInvocable& proxy) {
  Intf<IInfoServiceInvocable> info;
  Intf<IAvecInfoServiceInvocable> avecInfo =
      Intf<IInterface>(static_cast<IInterface*>(&proxy)).Query<IAvecInfoServiceInvocable>();
  if (avecInfo) avecInfo->GetInfoServiceInvocable(info);
  // A generic proxy gives its local description when it has one, and only that one carries a C++
  // type. A proxy that holds nothing but the peer's description is therefore refused here.
  if (!info || !info->GetInfoInterfaceType())
    throw Exception(
        Format("L'interface du service %s n'est pas connue de ce processus", {proxy.GetGuidService().ToString()}));
  Intf<IInterface> invocateur = GetInvocateurDeService(info);
  return Intf<IInvocateurMultipleInterface>(dynamic_cast<IInvocateurMultipleInterface*>(invocateur.get()));
}

// In the first mode the multicast implementation becomes the proxy's service, so InvoquerMethode
// on the proxy turns into a local broadcast. In the second, the proxy's own generated interface is
// added as a subscriber, so a broadcast is marshalled and sent to the peer. A proxy that does not
// answer its service interface is silently not subscribed.
void TGestionnaireInvocateursMultiplesCS::Abonner(IProxyServiceInvocable& proxy,
                                                  TypeAssocProxyInvocateurMultiple assoc) {
  Intf<IInvocateurMultipleInterface> invocateur = InvocateurDe(proxy);
  if (assoc == apiProxyDelencheInvocateur) {
    Intf<IInterface> multiple;
    invocateur->GetMultiple(multiple);
    proxy.SetService(multiple);
  } else {
    Intf<IInterface> service;
    if (proxy.QueryInterface(proxy.GetGuidService(), service.put()) == S_OK && service) invocateur->Ajouter(service);
  }
}

void TGestionnaireInvocateursMultiplesCS::Desabonner(IProxyServiceInvocable& proxy) {
  // The mode is not stored but deduced: a local service means the proxy feeds the invoker, and
  // clearing that service is enough to detach it. Without one, the proxy is looked for among the
  // invoker's subscribers.
  if (proxy.GetService()) {
    proxy.SetService(nullptr);
    return;
  }
  Intf<IInterface> service;
  if (proxy.QueryInterface(proxy.GetGuidService(), service.put()) == S_OK && service)
    InvocateurDe(proxy)->Retirer(service);
}

void TGestionnaireInvocateursMultiplesCS::AjouterProxy(const Intf<IProxyServiceInvocable>& proxy,
                                                       TypeAssocProxyInvocateurMultiple assoc) {
  if (!proxy) throw Exception("Proxy de service nul");
  InvocateurDe(*proxy);  // raises before anything changes when the interface is unknown
  FListeProxies->AjouterProxy(proxy);
  Abonner(*proxy, assoc);
}

std::string TGestionnaireInvocateursMultiplesCS::InvoquerViaProxy(const TGUID& guidService, int32_t indice,
                                                                  const Intf<IInterface>& contexte,
                                                                  const std::string& parametres,
                                                                  const std::string& annexes) {
  return FListeProxies->InvoquerViaProxy(guidService, indice, contexte, parametres, annexes);
}

void TGestionnaireInvocateursMultiplesCS::InvoquerViaProxy(const TGUID& service, int32_t methode,
                                                           const std::vector<uint8_t>* annexes,
                                                           const std::vector<uint8_t>& parametres,
                                                           IInterface* contexte, std::vector<uint8_t>& resultat) {
  // A null annex block and an empty one both reach the list as an empty string. `resultat` is
  // written only once the call has succeeded, so it keeps its old content when the call raises.
  std::string reponse = InvoquerViaProxy(service, methode, Intf<IInterface>(contexte),
                                         std::string(parametres.begin(), parametres.end()),
                                         annexes ? std::string(annexes->begin(), annexes->end()) : std::string());
  resultat.assign(reponse.begin(), reponse.end());
}

// Emptying the list alone would leave the subscriptions in place, so they are undone first. If one
// of them raises, the list is not emptied.
void TGestionnaireInvocateursMultiplesCS::ViderListeProxies() {
  for (const Intf<IProxyServiceInvocable>& proxy : FListeProxies->TableauProxies(kTousTypesDeClient))
    Desabonner(*proxy);
  FListeProxies->Vider();
}

// In the mode apiProxyDelencheInvocateur the proxy's service is overwritten, so a proxy subscribed
// by two managers in turn broadcasts to the later one. A failure partway leaves the earlier
// proxies subscribed.
void TGestionnaireInvocateursMultiplesCS::AbonnerProxies(TGestionnaireInvocateursMultiplesCS& autre,
                                                         TypeAssocProxyInvocateurMultiple assoc) {
  for (const Intf<IProxyServiceInvocable>& proxy : autre.TableauProxies(kTousTypesDeClient)) Abonner(*proxy, assoc);
}

void TGestionnaireInvocateursMultiplesCS::DesabonnerProxies(TGestionnaireInvocateursMultiplesCS& autre) {
  for (const Intf<IProxyServiceInvocable>& proxy : autre.TableauProxies(kTousTypesDeClient)) Desabonner(*proxy);
}

std::unique_ptr<TGestionnaireInvocateursBase> CreerGestionnaireInvocateursMultiplesCS() {
  return std::make_unique<TGestionnaireInvocateursMultiplesCS>();
}

// ---------------------------------------------------------------------------

void DefinirAutorisationsSpeciales(IInfoServiceInvocable& info, const std::string& methode, int32_t autorisations) {
  TInfoMethodeServiceInvocable* m = info.GetInfoMethodeDeNom(methode);
  if (!m) {
    std::string nom;
    info.GetNom(nom);
    throw Exception(Format("Méthode %s inconnue de l'interface %s", {methode, nom}));
  }
  // Changes the description object itself, so the new rights apply to everything that shares it.
  // The value replaces the previous one; bits are not added.
  m->FAutorisationsSpeciales = autorisations;
}

void RecupererProxiesDistants(TListeProxiesServicesInvocables& liste, const Intf<IInvocateurService>& invocateur,
                              TGestionnaireInvocateursMultiplesCS* gestionnaire) {
  if (!invocateur) throw Exception("Aucun invocateur pour récupérer les proxies distants");
  // The peer's proxies are not here yet, so the one for its proxy-management service is built from
  // the local description. The rights are set on that same description, where EnvoyerRequete reads
  // them at the call.
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceGestionProxies>();
  DefinirAutorisationsSpeciales(*info, "RecupererProxies", 256);
  Intf<IProxyServiceInvocable> proxy =
      NouvelleInterface<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(info, false, kTypesDeClientGestionProxies);
  // Needed before the remote call below: EnvoyerAppel raises when the proxy has no invoker.
  proxy->SetInvocateur(invocateur);
  Intf<IServiceGestionProxies> service =
      Intf<IInterface>(static_cast<IInterface*>(proxy.get())).Query<IServiceGestionProxies>();
  TypeTableauProxies proxies, notifications;
  Intf<IGestionDonneesAnnexes> gestion;
  service->RecupererProxies(static_cast<uint32_t>(invocateur->GetTypeDeClient()), proxies, gestion, notifications);
  for (const Intf<IProxyServiceInvocable>& p : proxies) {
    if (!p) continue;
    // The invoker does not travel with a proxy, so a received one cannot send anything until it is
    // given this one. If two proxies have the same GUID, the later replaces the earlier in the
    // list.
    p->SetInvocateur(invocateur);
    liste.AjouterProxy(p);
  }
  // A notification of an interface unknown here has no local subscriber to
  // reach: it is left out.
  if (gestionnaire)
    for (const Intf<IProxyServiceInvocable>& p : notifications) {
      auto* generique = p ? dynamic_cast<TProxyGeneriqueServiceInvocable*>(p.get()) : nullptr;
      // AjouterProxy raises for an unknown interface, which would abandon the remaining
      // notifications, so the test comes first. These proxies get no invoker because they only
      // serve calls coming from the peer.
      if (generique && generique->InfoLocale()) gestionnaire->AjouterProxy(p, apiProxyDelencheInvocateur);
    }
  // Set last, so the call that fetched the proxies went out before this annex manager was in
  // place. When the peer supplies none, the invoker's manager becomes null.
  invocateur->SetGestionDonneesAnnexes(gestion);
}

void InitialiserUnitesProxiesServices() {
  TSingletonMetaInfo::GetMetaInfo(IProxyServiceInvocable::IID, "IProxyServiceInvocable");
  TSingletonMetaInfo::GetMetaInfo(IInvocateurService::IID, "IInvocateurService");
  TSingletonMetaInfo::GetMetaInfo(IGestionDonneesAnnexes::IID, "IGestionDonneesAnnexes");
  TSingletonMetaInfo::GetMetaInfo(IServiceGestionProxies::IID, "IServiceGestionProxies");
  TObjetSerialisable::GarantirMetaInfoClasse<TProxyGeneriqueServiceInvocable>();
  // Proxies read from a peer belong to the proxies family.
  DeclarerClasseAttendueInterface(IProxyServiceInvocable::IID, &TProxyServiceInvocable::ClasseInfo());
  // RecupererProxiesDistants depends on this declaration: its temporary proxy finds its local
  // description, and so its callable interface, through the declared interfaces. This function
  // must therefore run before the first fetch.
  DeclarerInterfaceService<IServiceGestionProxies>();
}

}  // namespace kc
