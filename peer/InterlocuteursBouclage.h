#pragma once
// The serving side of remote calls on the loopback data server: per
// connection, an interlocutor of each kind a client calls (1 the published
// base, 8 the users base), a TInterlocuteurClientUnique whose main list holds
// the proxy-management service and the test service (IServiceEssaiBouclage);
// a test may add services. The orders a connection receives are run with the
// interlocutor of the kind their frame names.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "clientserver/orders/Interlocuteurs.h"
#include "clientserver/orders/ServicesInvocables.h"
#include "peer/ServiceEssaiBouclage_idl.h"

namespace kc {

class TServiceEssaiBouclage : public TImplemente<TServiceInvocable, IServiceEssaiBouclage> {
 public:
  using TImplemente::TImplemente;
  int32_t Calculer(int32_t A, const std::string& S, std::string& T, int32_t& N) override;
  void Refuser(const std::string& Motif) override;
  void RefuserResultat(const std::string& Motif) override;
  // Calls served so far.
  int32_t Appels = 0;

 protected:
  void DeclarerService() override { DeclarerServiceDe<IServiceEssaiBouclage>(false, kTousTypesDeClient); }
};

// The interlocutors of the connections (kinds 1 and 8).
class TInterlocuteursBouclage {
 public:
  // Sends orders to one connection (notifications); the peer gives it.
  using TEnvoyer = std::function<void(int32_t ident, TOrdreReseau& ordre)>;
  explicit TInterlocuteursBouclage(TEnvoyer envoyer) : FEnvoyer(std::move(envoyer)) {}
  ~TInterlocuteursBouclage() { Vider(); }

  // The interlocutor of the connection for the kind, made on first use for
  // kinds 1 and 8; null for another kind.
  Intf<IInterlocuteur> Interlocuteur(int32_t ident, uint32_t genre);
  // The connection closed: its interlocutors go.
  void Oublier(int32_t ident);
  void Vider();
  // Called on each new interlocutor with its main list (after the
  // proxy-management and test services are in it), before the list is
  // given to it.
  std::function<void(IInterlocuteur& interlocuteur, TListeProxiesServicesInvocables& liste, int32_t ident,
                     uint32_t genre)>
      AjouterServices;

 private:
  TEnvoyer FEnvoyer;
  std::map<std::pair<int32_t, uint32_t>, Intf<IInterlocuteur>> FInterlocuteurs;
};

// Declares the test service's interface to the process (can run again).
void InitialiserServicesBouclage();

}  // namespace kc
