/*
 * Passes the service calls of proxies on to one interlocutor held for the invoker's whole life.
 * The target list is fixed at construction, while the annex data and extra rights are picked up at
 * each call, so a change to either takes effect from the next Invoquer.
 */
#include "clientserver/orders/InvocateurService.h"

#include "core/base/Exception.h"

namespace kc {

TNetInvocateurService::TNetInvocateurService(Intf<IInterlocuteur> interlocuteur, int32_t typeDeClient,
                                             const TGUID& identifiantListeDistante)
    : TImplemente(true), FInterlocuteur(std::move(interlocuteur)), FIdentifiantListeDistante(identifiantListeDistante),
      FTypeDeClient(typeDeClient) {
  // Tests the field, because the parameter has already been moved from.
  if (!FInterlocuteur) throw Exception("Invocateur de service sans interlocuteur");
}

void TNetInvocateurService::Invoquer(const TGUID& service, int32_t indice, std::string& reponse, bool asynchrone,
                                     int32_t autorisations, std::string& parametres) {
  std::string annexes;
  if (FGestionDonneesAnnexes) annexes = FGestionDonneesAnnexes->GetDonneesAnnexes();
  FInterlocuteur->InvoquerDistant(FIdentifiantListeDistante, service, reponse, asynchrone,
                                  autorisations | FAutorisationsSupplementaires, annexes, parametres, indice);
}

Intf<IInterface> TNetInvocateurService::GetContexteSerialisation() { return FInterlocuteur->GetContexteSerialisation(); }

}  // namespace kc
