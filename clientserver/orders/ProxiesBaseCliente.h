#pragma once
// The client side of a base published on a server: TProxiesBaseCliente is
// the list of proxies through which a client reaches the services of that
// base (the users base: base kind 2, client kind 16; the product's base:
// TProxiesServicesDistantsClientKC, base kind 1, client kind 4).
// TFabriqueInterlocuteursBases is what the network base layer asks of this
// layer (IFabriqueInterlocuteursBases): the connection of a kind, the
// publication of a base's services and context on it, the client lists.

#include <cstdint>
#include <memory>

#include "clientserver/orders/Interlocuteur.h"
#include "clientserver/orders/InvocateurService.h"
#include "clientserver/orders/ProxiesServices.h"
#include "netbase/GestionBaseUtilisateurs.h"

namespace kc {

class TProxiesBaseCliente : public TListeProxiesServicesInvocables {
 public:
  // Asks the connection's published-base service for the two network
  // identifiers, fetches the base's proxies for the client kind through a
  // new invoker, and hands the client manager's list to the connection (the
  // manager's list takes the second identifier). Failures propagate.
  TProxiesBaseCliente(Intf<IInterlocuteur> interlocuteur, int32_t genreBase, int32_t genreClient,
                      TGestionnaireInvocateursMultiplesCS* gestionnaireClient);
  // Withdraws the client manager's list from the connection.
  ~TProxiesBaseCliente() override;
  void RetirerListeClient();

  TNetInvocateurService* Invocateur() const { return FInvocateur; }

 private:
  Intf<IInterlocuteur> FInterlocuteur;
  TGestionnaireInvocateursMultiplesCS* FGestionnaireClient;
  TNetInvocateurService* FInvocateur = nullptr;  // kept by FGardeInvocateur and the proxies
  Intf<IInvocateurService> FGardeInvocateur;
  bool FListeClientRemise = false;
};

class TProxiesServicesDistantsClientKC : public TProxiesBaseCliente {
 public:
  static constexpr int32_t kGenreBase = 1;
  static constexpr int32_t kGenreClient = 4;
  TProxiesServicesDistantsClientKC(Intf<IInterlocuteur> interlocuteur, TGestionnaireInvocateursMultiplesCS* gestionnaire)
      : TProxiesBaseCliente(std::move(interlocuteur), kGenreBase, kGenreClient, gestionnaire) {}
};

class TFabriqueInterlocuteursBases : public TImplemente<TObjetInterfacable, IFabriqueInterlocuteursBases> {
 public:
  TFabriqueInterlocuteursBases() : TImplemente(true) {}
  // The registered interlocutor of that kind.
  Intf<IInterface> GetInterlocuteur(int32_t genre) override;
  // A new base: its local services (when asked) published under their
  // network identifier, its context given to the connection; none: the old
  // base's services withdrawn, the context cleared.
  void PublierBase(IInterface* interlocuteur, TNetBase* base, TNetBase* ancienne, bool avecServices) override;
  // The base's client list gives the connection back the list it handed.
  void RetirerProxies(IInterface* interlocuteur, TNetBase* base) override;
  std::unique_ptr<TListeProxiesServicesAbstraite> CreerProxiesClient(IInterface* interlocuteur, int32_t genreBase,
                                                                     int32_t genreClient,
                                                                     TGestionnaireInvocateursBase* invocateurs) override;
};

}  // namespace kc
