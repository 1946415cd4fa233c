#pragma once
// Application services: work that the main loop polls instead of waiting for a
// message (the HTTP server's request queue, the end of a long job on another
// thread, watchers of the client-server link...). Each service is registered
// for a trigger (polled whenever the message queue is found empty, or from the
// idle hook) and a priority band; within a band services run in registration
// order. A service is never re-entered while it executes. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Interface.h"
#include "core/ObjetInterfacable.h"

namespace kc {

enum TypeDeclenchementServiceNorvel : uint8_t { dsiBouclePrincApp, dsiIdle };
enum TypePrioriteServiceNorvel : uint8_t { psiEnPremier, psiIndifferent, psiEnDernier };

struct IServiceNorvel : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{1C4FC6CA-13B2-43DA-896D-A8534D13CB79}");
  virtual bool EstActif() = 0;
  virtual void SetActif(bool actif) = 0;
  // Runs the service once; true when it has nothing more to do for now.
  virtual bool Executer() = 0;
  // True, and the service counts as executing, when it was not executing.
  virtual bool Entrer() = 0;
  virtual void Sortir() = 0;
};

// The registered services (class operations only).
class TServicesApplication {
 public:
  TServicesApplication() = delete;

  // Registers the service (moving it when registered elsewhere); activates it
  // when asked. True when it was new, false when it was moved.
  static bool Ajouter(const Intf<IServiceNorvel>& service, TypeDeclenchementServiceNorvel declenchement,
                      TypePrioriteServiceNorvel priorite, bool activer);
  // True when the service was registered.
  static bool Enlever(const Intf<IServiceNorvel>& service);
  // Runs, band by band, every active service of the trigger that is not
  // executing already; answers the logical and of their answers. Services
  // added or removed meanwhile take effect at the next call.
  static bool Invoquer(TypeDeclenchementServiceNorvel declenchement);
  // Deactivates every service; they stay registered.
  static void Arreter();
  // Releases the lists (end of program).
  static void Finaliser();
  static bool ListesCreees();
};

// A service that refuses to be re-entered: Entrer succeeds only when it is not
// executing. Inactive at creation.
class TServiceNorvelNonReentrant : public TImplemente<TObjetInterfacable, IServiceNorvel> {
 public:
  using TImplemente::TImplemente;
  bool EstActif() override { return FActif; }
  void SetActif(bool actif) override { FActif = actif; }
  bool Executer() override { return ExecuterService(); }
  bool Entrer() override;
  void Sortir() override { --FEnExecution; }

 protected:
  // The service's work; true when it has nothing more to do for now.
  virtual bool ExecuterService() = 0;

 private:
  bool FActif = false;
  int32_t FEnExecution = 0;
};

}  // namespace kc
