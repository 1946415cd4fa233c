#pragma once
// The published-base service of a connection for the tests: it answers the
// two network identifiers of the serving side and counts the calls.

#include <functional>

#include "clientserver/orders/ServicesInvocables.h"
#include "model/services/ServeurDonnees_idl.h"

namespace kc::essai_proxies {

class TServiceBasePublieeEssai : public TImplemente<TServiceInvocable, IServiceBasePubliee> {
 public:
  // `invocateurs` gives the second identifier from the rank of the call (1
  // for the first).
  TServiceBasePublieeEssai(TListeProxiesServicesInvocables* liste, const TGUID& services,
                           std::function<TGUID(int)> invocateurs)
      : TImplemente(liste), FServices(services), FInvocateurs(std::move(invocateurs)) {}
  TServiceBasePublieeEssai(TListeProxiesServicesInvocables* liste, const TGUID& services, const TGUID& invocateurs)
      : TServiceBasePublieeEssai(liste, services, [invocateurs](int) { return invocateurs; }) {}
  void IdentifiantsReseauxBasePubliee(TGUID& services, TGUID& invocateurs) override {
    services = FServices;
    invocateurs = FInvocateurs(++Appels);
  }
  int Appels = 0;

 protected:
  void DeclarerService() override { DeclarerServiceDe<IServiceBasePubliee>(); }

 private:
  TGUID FServices;
  std::function<TGUID(int)> FInvocateurs;
};

}  // namespace kc::essai_proxies
