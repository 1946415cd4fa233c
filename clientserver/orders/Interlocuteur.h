#pragma once
// IInterlocuteur: this process's view of one peer for remote service calls.
// It holds the proxies of the services the peer offers, the local proxy lists
// the peer may call (published under their network identifiers), the
// multicast invokers through which the peer's notifications reach local
// subscribers, and the serialisation context of everything exchanged with the
// peer. The interlocutors of the network and of the local service
// communication implement it; the service invokers call through it.

#include <cstdint>
#include <string>

#include "core/base/Guid.h"
#include "core/object/Interface.h"

namespace kc {

class TListeProxiesServicesInvocables;
class TGestionnaireInvocateursMultiplesCS;

// The list identifiers that travel in requests: the receiving interlocutor's
// main list of proxies (on a serving side it holds the proxy-management
// service), and its notification proxies (held by its client-server
// multicast manager). Any other identifier names a published local list.
inline constexpr TGUID kIdentifiantListePrincipale = TGUID::Parse("{1776CAEA-EAFE-41E1-B08C-067413C03608}");
inline constexpr TGUID kIdentifiantListeNotifications = TGUID::Parse("{A6EF995D-2D18-41EC-BF0D-D41CB0AF34D3}");

struct IInterlocuteur : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{714AA764-B06D-4434-B2CE-7A70AAB43379}");
  // The context given to every formatter that reads or writes what is
  // exchanged with this peer.
  virtual Intf<IInterface> GetContexteSerialisation() = 0;
  virtual void SetContexteSerialisation(const Intf<IInterface>& contexte) = 0;
  // The main list (the proxies of the peer's services on a client side); null
  // while it is not built.
  virtual TListeProxiesServicesInvocables* GetListeProxies() = 0;
  virtual TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursCS() = 0;
  // The kind: 1, 2, 4, 8 or 16.
  virtual uint32_t GetGenre() = 0;
  // Publishes a local list to the peer under its network identifier (null is
  // ignored; an identifier already published raises); removes it.
  virtual void AjouterListeProxies(TListeProxiesServicesInvocables* liste) = 0;
  virtual void RetirerListeProxies(TListeProxiesServicesInvocables* liste) = 0;
  // Sends a call to the list `liste` of the peer; `annexes` and `parametres`
  // are emptied. Asynchronous: `reponse` is empty.
  virtual void InvoquerDistant(const TGUID& liste, const TGUID& service, std::string& reponse, bool asynchrone,
                               int32_t autorisations, std::string& annexes, std::string& parametres,
                               int32_t indice) = 0;
  // Runs a call that arrived from the peer for the list `liste`.
  virtual void InvoquerLocal(const TGUID& liste, const TGUID& service, std::string& reponse,
                             const std::string& annexes, const std::string& parametres, int32_t indice) = 0;
};

}  // namespace kc
