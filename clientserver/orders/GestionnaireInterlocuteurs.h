#pragma once
// The interlocutor manager: the application's interlocutors by kind (1 the
// data server, 2, 4 and 8 through the controller). Received orders and remote
// calls find their interlocutor here by the kind their frame names.

#include <cstdint>
#include <map>
#include <vector>

#include "clientserver/orders/Interlocuteur.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

struct IGestionnaireInterlocuteurs : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{6AAF7AC2-78F7-4884-A0F7-A18F86661A73}");
  // Registers the interlocutor under each kind; a kind already present
  // raises (the kinds before it stay registered).
  virtual void AjouterInterlocuteur(const std::vector<uint32_t>& genres, const Intf<IInterlocuteur>& interlocuteur) = 0;
  // False and null when the kind is absent.
  virtual bool TryGetInterlocuteur(uint32_t genre, Intf<IInterlocuteur>& interlocuteur) = 0;
  // Empties the proxy lists of every interlocutor (its main list when it
  // exists, its notification proxies), then forgets them all.
  virtual void ViderInterlocuteurs() = 0;
};

class TGestionnaireInterlocuteurs : public TImplemente<TObjetInterfacable, IGestionnaireInterlocuteurs> {
 public:
  TGestionnaireInterlocuteurs() : TImplemente(true) {}
  void AjouterInterlocuteur(const std::vector<uint32_t>& genres, const Intf<IInterlocuteur>& interlocuteur) override;
  bool TryGetInterlocuteur(uint32_t genre, Intf<IInterlocuteur>& interlocuteur) override;
  void ViderInterlocuteurs() override;

 private:
  std::map<uint32_t, Intf<IInterlocuteur>> FInterlocuteurs;
};

// The interlocutor registered for the kind through the registered manager;
// null when there is no manager or no interlocutor of that kind.
Intf<IInterlocuteur> InterlocuteurEnregistre(uint32_t genre);
// The main list of that interlocutor (a server interlocutor builds it on
// demand); null when there is none.
TListeProxiesServicesInvocables* GetProxiesInterlocuteur(uint32_t genre);

}  // namespace kc
