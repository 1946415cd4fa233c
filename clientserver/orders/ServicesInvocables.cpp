/*
 * Binds service objects to the proxy list through which they are called, and ends the transactions
 * of business operations. Construction leads to DeclarerService, which ends in RecenserProxy:
 * there the proxy receives the service and enters the list. TServiceGestionProxies then reads that
 * same list to answer a peer. The transactional base pairs a commit or rollback with the
 * transaction it opened, and its guard covers the exit by exception.
 */
#include "clientserver/orders/ServicesInvocables.h"

#include "core/base/Exception.h"

namespace kc {

TServiceInvocable::TServiceInvocable(TListeProxiesServicesInvocables* liste)
    : TObjetInterfacable(true), FListeProxies(liste) {
  if (!FListeProxies) throw Exception("Service invocable sans liste de proxies");
}

void TServiceInvocable::AfterConstruction() {
  // While construction is not complete, references taken and released during
  // the declaration do not free the service.
  try {
    DeclarerService();
  } catch (...) {
    // A count of zero means that no proxy kept the service, so nobody else would free it. With a
    // positive count the holder's last release does it, and a Free here would leave that holder a
    // dangling reference.
    if (RefCount() == 0) Free();
    throw;
  }
  TObjetInterfacable::AfterConstruction();
}

void TServiceInvocable::RecenserProxy(const Intf<IProxyServiceInvocable>& proxy) {
  if (!proxy) throw Exception("Proxy de service nul");
  // The proxy gets its implementation before it enters the list, so a proxy found there can
  // already reach its service.
  proxy->SetService(Intf<IInterface>(AsIInterface()));
  FInterfaceService = proxy->GetGuidService();
  FListeProxies->AjouterProxy(proxy);
}

TServiceGestionProxies::TServiceGestionProxies(TListeProxiesServicesInvocables* liste,
                                               TGestionnaireInvocateursMultiplesCS* gestionnaire)
    : TImplemente(liste), FGestionnaire(gestionnaire) {}

void TServiceGestionProxies::DeclarerService() {
  DeclarerServiceDe<IServiceGestionProxies>(false, kTypesDeClientGestionProxies, [](IInfoServiceInvocable& info) {
    DefinirAutorisationsSpeciales(info, "RecupererProxies", 256);
  });
}

void TServiceGestionProxies::RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                                              Intf<IGestionDonneesAnnexes>& AGestion,
                                              TypeTableauProxies& ATableauProxiesNotif) {
  ATableauProxies = ListeProxies()->TableauProxies(ATypeDeClient);
  AGestion = ListeProxies()->GestionDonneesAnnexes();
  // Without a manager the caller's array is still overwritten, with an empty one.
  ATableauProxiesNotif = FGestionnaire ? FGestionnaire->TableauProxies(ATypeDeClient) : TypeTableauProxies();
}

TServiceBase::TServiceBase(TListeProxiesServicesInvocables* liste, TBaseXi* base)
    : TServiceInvocable(liste),
      FBase(base),
      FGestionnaireInvocateurs(
          base ? dynamic_cast<TGestionnaireInvocateursMultiplesCS*>(base->GestionnaireInvocateurs()) : nullptr) {
  // The initializers run before this test, which is why the manager's lookup above checks `base`
  // for null itself.
  if (!FBase) throw Exception("Service métier sans base");
}

void TServiceBaseTransactionnel::DebuterTransaction(bool simulation, Intf<ITransactionBase>& transaction) {
  transaction = Base()->CreerTransaction(simulation);
}

void TServiceBaseTransactionnel::TerminerTransaction(const Intf<ITransactionBase>& transaction,
                                                     const Intf<IResultat>& resultat) {
  if (!transaction) return;
  // A null result counts as success and commits; only a result that reports an error rolls back.
  if (resultat && resultat->EstErreur())
    transaction->Rollback();
  else
    transaction->Commit();
}

TServiceBaseTransactionnel::TGardeTransaction::~TGardeTransaction() {
  if (!Transaction) return;
  try {
    // An exception leaving a destructor during unwinding would terminate the process, hence the
    // catch around the rollback.
    Transaction->Rollback();
  } catch (...) {
    // The exception that left the operation is the one the caller gets.
  }
}

}  // namespace kc
