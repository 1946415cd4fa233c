#pragma once
// The idle step of the client session: each time the main loop is idle, the
// closing pass runs when a closing is pending (the edit in progress ended,
// the forms other than the main one closed); when it closed nothing, one
// step of the client state machine runs. Callers switch the idle step off
// around blocking requests (Activer) and back on afterwards.
// Registered under IGestionIdleClient by the server mode. Main thread only.

#include <cstdint>

#include "app/ServicesApplication.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

struct IMachineEtatClients;

struct IGestionIdleClient : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{DCADAA70-4CC8-4DE0-A5E6-5FB456AD7DC0}");
  // Without force: false at once when no closing is pending. Otherwise the
  // closing pass (the deferred-work hook); the closing stays pending while it
  // closed something; true.
  virtual bool FermerSaisiesEtFiches(bool forcer) = 0;
  // Sets the idle step's active flag; answers the previous one.
  virtual bool Activer(bool actif) = 0;
};

namespace session {
class TServiceIdleClient;
}

class TGestionIdleClient : public TImplemente<TObjetInterfacable, IGestionIdleClient> {
 public:
  // Registers its service for the idle rounds (indifferent priority, active).
  // The machine is found in the extension registry at each step when null.
  TGestionIdleClient(Intf<IInterface> fichePrincipale, Intf<IMachineEtatClients> machine = nullptr);
  ~TGestionIdleClient() override;

  bool FermerSaisiesEtFiches(bool forcer) override;
  bool Activer(bool actif) override;
  // A closing is to be made at the next idle step.
  void DemanderFermeture() { FFermetureEnAttente = true; }
  bool FermetureEnAttente() const { return FFermetureEnAttente; }
  // The idle step: the closing pass, or one Avancer of the machine.
  bool Etape();
  const Intf<IServiceNorvel>& Service() const { return FService; }

 private:
  bool FFermetureEnAttente = false;
  Intf<IInterface> FFichePrincipale;
  Intf<IMachineEtatClients> FMachine;
  Intf<IServiceNorvel> FService;
};

namespace session {

// The idle service of the manager (holds it without a count). Not the
// update client's service of the same name (MachineAEtatsClient.h).
class TServiceIdleClient : public TImplemente<TObjetInterfacable, IServiceNorvel> {
 public:
  explicit TServiceIdleClient(TGestionIdleClient* gestion) : TImplemente(true), FGestion(gestion) {}
  bool EstActif() override { return FActif; }
  void SetActif(bool actif) override { FActif = actif; }
  bool Executer() override { return FGestion->Etape(); }
  bool Entrer() override {
    ++FEntrees;
    return true;
  }
  void Sortir() override { --FEntrees; }
  int32_t Entrees() const { return FEntrees; }

 private:
  TGestionIdleClient* FGestion;
  bool FActif = true;
  int32_t FEntrees = 0;
};

}  // namespace session

}  // namespace kc
