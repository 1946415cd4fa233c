#pragma once
// TNetInvocateurService: sends the calls of remote proxies to a peer through
// an interlocutor, to the peer's list of a given network identifier, with the
// annex data of the call and the extra special rights of the invoker.

#include <cstdint>
#include <string>

#include "clientserver/orders/Interlocuteur.h"
#include "clientserver/orders/ProxiesServices.h"

namespace kc {

class TNetInvocateurService : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  // Keeps the interlocutor (counted); extra rights 0.
  TNetInvocateurService(Intf<IInterlocuteur> interlocuteur, int32_t typeDeClient, const TGUID& identifiantListeDistante);

  // The annex data the manager produces (none without one), then
  // InvoquerDistant of the interlocutor with the call's rights or'ed with
  // the extra rights.
  void Invoquer(const TGUID& service, int32_t indice, std::string& reponse, bool asynchrone, int32_t autorisations,
                std::string& parametres) override;
  int32_t GetTypeDeClient() override { return FTypeDeClient; }
  int32_t GetNumeroAppel() override { return 0; }
  int32_t GetAutorisationsSupplementaires() override { return FAutorisationsSupplementaires; }
  void SetAutorisationsSupplementaires(int32_t autorisations) override { FAutorisationsSupplementaires = autorisations; }
  Intf<IInterface> GetContexteSerialisation() override;
  Intf<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return FGestionDonneesAnnexes; }
  void SetGestionDonneesAnnexes(const Intf<IGestionDonneesAnnexes>& gestion) override { FGestionDonneesAnnexes = gestion; }

  const TGUID& IdentifiantListeDistante() const { return FIdentifiantListeDistante; }
  // The kind of base whose services the invoker reaches (1 the product's
  // base, 2 the users base, 0 none), set by the base's client list.
  int32_t GetModeBase() const { return FModeBase; }
  void SetModeBase(int32_t mode) { FModeBase = mode; }

 private:
  Intf<IInterlocuteur> FInterlocuteur;
  TGUID FIdentifiantListeDistante;
  int32_t FTypeDeClient;
  int32_t FAutorisationsSupplementaires = 0;
  int32_t FModeBase = 0;
  Intf<IGestionDonneesAnnexes> FGestionDonneesAnnexes;
};

}  // namespace kc
