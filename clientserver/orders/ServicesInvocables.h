#pragma once
// The bases of the services reached through proxies.
// - TServiceInvocable: a service is created for a list of proxies; as soon as
//   it is constructed it describes itself and registers the proxy through
//   which it is reached (DeclarerService, run at the end of construction, so
//   create services with Nouveau). The list owns the proxy, the proxy the
//   service; the service keeps an uncounted pointer to its list.
// - TServiceGestionProxies: hands a peer the proxies it may call.
// - TServiceBase: the base of the business services of a base: it keeps the
//   base and the base's client-server invoker manager, and checks an article
//   before a change or a deletion.
// - TServiceBaseTransactionnel: opens and ends the transactions of the
//   operations (transactions nest as a stack: each operation ends its own
//   before it returns or raises).

#include <cstdint>
#include <functional>
#include <string_view>

#include "clientserver/orders/AppelExterieur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "clientserver/orders/ServiceGestionProxies_idl.h"
#include "core/rpc/ResultatBase.h"
#include "model/BaseXi.h"
#include "model/TransactionBase.h"

namespace kc {

class TServiceInvocable : public TObjetInterfacable {
 public:
  // `liste` must outlive the service's registration.
  explicit TServiceInvocable(TListeProxiesServicesInvocables* liste);

  // DeclarerService, then the construction is complete. When it raises, a
  // service nobody holds yet is freed and the exception goes on.
  void AfterConstruction() override;
  TListeProxiesServicesInvocables* ListeProxies() const { return FListeProxies; }
  // The interface of the proxy the service registered (null before).
  const TGUID& InterfaceService() const { return FInterfaceService; }

 protected:
  // Whether `operation` of this service's interface was called from another
  // process (the first ask only; see AppelExterieur.h).
  bool AppelExterieur(std::string_view operation) const { return ::kc::AppelExterieur(FInterfaceService, operation); }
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
  TGUID FInterfaceService{};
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

// The client kinds of the proxies of the business services: the product's
// own services, and the common services of the maker's products (all kinds).
inline constexpr uint32_t kTypesDeClientServicesProduit = 4;
inline constexpr uint32_t kTypesDeClientServicesCommuns = kTousTypesDeClient;

class TServiceBase : public TServiceInvocable {
 public:
  // `base` must outlive the service; its invoker manager is kept as the
  // client-server one when it is (null otherwise).
  TServiceBase(TListeProxiesServicesInvocables* liste, TBaseXi* base);

  TBaseXi* Base() const { return FBase; }
  TGestionnaireInvocateursMultiplesCS* GestionnaireInvocateursCS() const { return FGestionnaireInvocateurs; }

  // The article must exist (EExceptionArticleInexistant otherwise, article 0
  // included) and the table must accept its change; a refusal raises
  // TResultatBaseArticleParDefaut.
  static void VerifierModificationArticle(TCustomXi& table, uint32_t numero) {
    ::kc::VerifierModificationArticle(table, numero);
  }
  static void VerifierSuppressionArticle(TCustomXi& table, uint32_t numero) {
    ::kc::VerifierSuppressionArticle(table, numero);
  }

 protected:
  // The usual registration of a business service implementing I: its
  // description with the article-number declarations `decrire` makes, a
  // generic proxy (not asynchronous) of client kinds `typesDeClient`.
  template <class I>
  void DeclarerServiceMetier(const std::function<void(IInfoServiceInvocable&)>& decrire,
                             uint32_t typesDeClient = kTypesDeClientServicesProduit) {
    DeclarerServiceDe<I>(false, typesDeClient, decrire);
  }

 private:
  TBaseXi* FBase;                                          // not owned
  TGestionnaireInvocateursMultiplesCS* FGestionnaireInvocateurs;  // the base's
};

class TServiceBaseTransactionnel : public TServiceBase {
 public:
  using TServiceBase::TServiceBase;

  // A new transaction of the base (nested in the current one when there is
  // one). The operations pass false; a base working as a client of a data
  // server makes it a simulation anyway.
  void DebuterTransaction(bool simulation, Intf<ITransactionBase>& transaction);
  // Nothing without a transaction; a rollback when the result reports a
  // failure; else a commit.
  static void TerminerTransaction(const Intf<ITransactionBase>& transaction, const Intf<IResultat>& resultat);

  // Runs `operation` in a new transaction: committed when it returns, rolled
  // back when it raises (the exception goes on unchanged).
  template <class F>
  void ExecuterEnTransaction(F&& operation) {
    Intf<ITransactionBase> transaction;
    DebuterTransaction(false, transaction);
    TGardeTransaction garde{transaction.get()};
    operation();
    garde.Transaction = nullptr;
    transaction->Commit();
  }
  // The same for an operation that reports its outcome: the transaction is
  // ended by TerminerTransaction on the result it returns.
  template <class F>
  Intf<IResultat> ExecuterEnTransactionAvecResultat(F&& operation) {
    Intf<ITransactionBase> transaction;
    DebuterTransaction(false, transaction);
    TGardeTransaction garde{transaction.get()};
    Intf<IResultat> resultat = operation();
    garde.Transaction = nullptr;
    TerminerTransaction(transaction, resultat);
    return resultat;
  }

  // Rolls the transaction back when it is left by an exception (Transaction
  // still set); a failure of the rollback itself is dropped for the
  // exception that is going on.
  struct TGardeTransaction {
    ITransactionBase* Transaction;
    ~TGardeTransaction();
  };
};

}  // namespace kc
