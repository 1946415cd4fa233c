#pragma once
// The services the loopback data server offers its clients besides the test
// service, per connection:
//   - on the main list of kinds 1 and 8, the published-base service, which
//     answers the two network identifiers of the kind (those of the base's
//     services list and of the server's invokers);
//   - on kind 8, the users base's services list under the first identifier
//     (client kind 16): the secondary-server state service (each launch
//     reported is recorded; a hook makes it raise) and the secondary-server
//     operations a server calls on its planning (listen address, host
//     association), applied to the peer's users base and saved;
//   - on kind 1, the published base's list under the first identifier, one
//     for every connection and also the base's own list of services: the
//     local services of the peer's product base (TProxiesServicesLocauxKC)
//     and the proxies service, which hands client kind 4 their full
//     descriptions, the annex-data manager over the peer's base and the
//     proxies of the base's invoker manager (the second identifier).
// TServicesBouclage installs them on the server's interlocutors and removes
// them from every open connection when it goes. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clientserver/orders/Interlocuteur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "core/object/ObjetInterfacable.h"
#include "core/xi/TablesUtilisateurs.h"

namespace kc {

class TDonneesBouclage;

// A launch reported by a secondary server.
struct TLancementBouclage {
  int32_t IdentConnexion = 0;
  uint32_t NumeroServeurSecondaire = 0;
  std::string NomMachine;
  std::vector<std::string> AdressesIp;
};

class TServicesBouclage {
 public:
  explicit TServicesBouclage(TDonneesBouclage& donnees);
  ~TServicesBouclage();
  TServicesBouclage(const TServicesBouclage&) = delete;
  TServicesBouclage& operator=(const TServicesBouclage&) = delete;

  // The two network identifiers of a kind (1 or 8): its services list, the
  // server's invokers.
  std::pair<TGUID, TGUID> Identifiants(uint32_t genre) const;

  // The launches reported so far.
  std::vector<TLancementBouclage> Lancements;
  // When set, a reported launch raises with this message (nothing recorded).
  std::string RefusLancement;

  // --- what the services do (also called by their remote calls)
  void ServeurSecondaireLance(int32_t identConnexion, uint32_t numero, const std::string& nomMachine,
                              const std::vector<std::string>& adresses);
  void ModifierAdresseEcoute(uint32_t numero, const std::string& adresse);
  void SupprimerAssociationPosteHote(uint32_t numero);
  // A user of the peer's users base changed, or deleted (not the supervisor
  // nor the guest), and the base saved; an unknown user raises.
  void ModifierUtilisateur(uint32_t numero, const std::function<void(TypeUtilisateur&)>& changer);
  void SupprimerUtilisateur(uint32_t numero);
  // The connection closed: its lists go.
  void Oublier(int32_t ident);

 private:
  struct TListeConnexion {
    Intf<IInterlocuteur> Interlocuteur;
    // The list published to the connection; owned (Liste) on kind 8, the
    // peer's published base on kind 1.
    TListeProxiesServicesInvocables* Publiee = nullptr;
    std::unique_ptr<TListeProxiesServicesInvocables> Liste;
  };
  // The client-server invoker manager of the peer's base (null when the
  // process makes plain ones).
  TGestionnaireInvocateursMultiplesCS* GestionnaireBase() const;
  void Ajouter(IInterlocuteur& interlocuteur, TListeProxiesServicesInvocables& principale, int32_t ident,
               uint32_t genre);
  // Changes the planning's record of the peer's users base and saves it.
  void ModifierPlanning(uint32_t numero, const std::function<void(TypeServeurSecondaire&)>& changer);

  TDonneesBouclage& FDonnees;
  std::map<uint32_t, std::pair<TGUID, TGUID>> FIdentifiants;
  std::map<std::pair<int32_t, uint32_t>, TListeConnexion> FListes;
  // The base's local services list (owned by the base).
  TListeProxiesServicesInvocables* FBasePubliee = nullptr;
};

}  // namespace kc
