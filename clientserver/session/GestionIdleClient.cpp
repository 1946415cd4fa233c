/*
 * Ties the client session to the main loop's idle rounds through a service that calls Etape. A
 * round either runs the closing pass or advances the state machine, not both. The service holds a
 * bare pointer to its manager, so the destructor has to withdraw it.
 */
#include "clientserver/session/GestionIdleClient.h"

#include "clientserver/session/MachineEtatClients.h"
#include "clientserver/session/TraitementDiffere.h"
#include "core/object/DictionnaireExtensions.h"

namespace kc {

TGestionIdleClient::TGestionIdleClient(Intf<IInterface> fichePrincipale, Intf<IMachineEtatClients> machine)
    : TImplemente(true), FFichePrincipale(std::move(fichePrincipale)), FMachine(std::move(machine)) {
  FService = Intf<IServiceNorvel>(static_cast<IServiceNorvel*>(Nouveau<session::TServiceIdleClient>(this)));
  TServicesApplication::Ajouter(FService, dsiIdle, psiIndifferent, true);
}

TGestionIdleClient::~TGestionIdleClient() { TServicesApplication::Enlever(FService); }

bool TGestionIdleClient::FermerSaisiesEtFiches(bool forcer) {
  if (!forcer && !FFermetureEnAttente) return false;
  const auto& passe = PasseFermetureFiches();
  // With no hook installed the pending flag simply drops.
  FFermetureEnAttente = passe && passe(FFichePrincipale.get());
  return true;
}

bool TGestionIdleClient::Activer(bool actif) {
  const bool avant = FService->EstActif();
  FService->SetActif(actif);
  return avant;
}

bool TGestionIdleClient::Etape() {
  // True even when the pass closed nothing, so the machine waits for the following round.
  if (FermerSaisiesEtFiches(false)) return false;
  Intf<IMachineEtatClients> machine = FMachine;
  // The machine found is kept for this step only, so one registered later is picked up.
  if (!machine && !TSingletonDictionnaireExtensions::TryGet(machine)) return true;
  return machine && machine->Avancer();
}

}  // namespace kc
