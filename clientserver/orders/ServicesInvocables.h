#pragma once
// The bases of the services reached through proxies.
// - TServiceInvocable: a service is created for a list of proxies; as soon as
//   it is constructed it describes itself and registers the proxy through
//   which it is reached (DeclarerService, run at the end of construction, so
//   create services with Nouveau). The list owns the proxy, the proxy the
//   service; the service keeps an uncounted pointer to its list.
// - TServiceGestionProxies: hands a peer the proxies it may call.
// - TServiceBase: the base of the business services of a base.

#include <cstdint>
#include <functional>

#include "clientserver/orders/ProxiesServices.h"
#include "clientserver/orders/ServiceGestionProxies_idl.h"
#include "core/rpc/ResultatBase.h"

namespace kc {

class TServiceInvocable : public TObjetInterfacable {
 public:
  // `liste` must outlive the service's registration.
  explicit TServiceInvocable(TListeProxiesServicesInvocables* liste);

  // DeclarerService, then the construction is complete. When it raises, a
  // service nobody holds yet is freed and the exception goes on.
  void AfterConstruction() override;
  TListeProxiesServicesInvocables* ListeProxies() const { return FListeProxies; }

 protected:
  // Describes the service's interface, sets per-operation properties, creates
  // the proxy and calls RecenserProxy.
  virtual void DeclarerService() = 0;
  // Gives the proxy this service as its local implementation, then adds it
  // to the list (replacing any earlier proxy of its GUID).
  void RecenserProxy(const Intf<IProxyServiceInvocable>& proxy);
  // The usual DeclarerService of a service implementing I: the description of
  // I (adjusted by `ajuster` when given), a generic proxy over it, registered.
  template <class I>
  void DeclarerServiceDe(bool asynchronePossible = false, uint32_t typesDeClient = kTousTypesDeClient,
                         const std::function<void(IInfoServiceInvocable&)>& ajuster = {}) {
    Intf<IInfoServiceInvocable> info = InfoServiceDe<I>();
    if (ajuster) ajuster(*info);
    RecenserProxy(NouvelleInterface<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(
        info, asynchronePossible, typesDeClient));
  }

 private:
  TListeProxiesServicesInvocables* FListeProxies;  // not owned
};

class TServiceGestionProxies : public TImplemente<TServiceInvocable, IServiceGestionProxies> {
 public:
  // `gestionnaire` (not owned, may be null): its proxies are handed out as
  // the notification proxies.
  TServiceGestionProxies(TListeProxiesServicesInvocables* liste, TGestionnaireInvocateursMultiplesCS* gestionnaire);

  // The proxies of the list, and of the manager, whose client kinds meet
  // `ATypeDeClient` (all for kTousTypesDeClient); the list's annex-data
  // manager.
  void RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                        Intf<IGestionDonneesAnnexes>& AGestion, TypeTableauProxies& ATableauProxiesNotif) override;

 protected:
  // Not asynchronous, client kinds kTypesDeClientGestionProxies,
  // RecupererProxies with special rights 256.
  void DeclarerService() override;

 private:
  TGestionnaireInvocateursMultiplesCS* FGestionnaire;
};

class TServiceBase : public TServiceInvocable {
 public:
  using TServiceInvocable::TServiceInvocable;
  // The article must exist (EExceptionArticleInexistant otherwise) and the
  // table must accept its change; a refusal raises TResultatBaseArticleParDefaut.
  static void VerifierModificationArticle(TCustomXi& table, uint32_t numero) {
    ::kc::VerifierModificationArticle(table, numero);
  }
  static void VerifierSuppressionArticle(TCustomXi& table, uint32_t numero) {
    ::kc::VerifierSuppressionArticle(table, numero);
  }
};

}  // namespace kc
