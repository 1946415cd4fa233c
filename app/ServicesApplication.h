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

#include "core/object/ClasseFinalisable.h"
#include "core/object/Interface.h"
#include "core/rpc/InvocateurMultiple.h"
#include "core/object/ObjetInterfacable.h"
#include "core/stream/Resultat.h"
#include "core/object/StockageDonnees.h"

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

// The procedure type of the service-error reports: one result per error.
using TypeProcSurErreurService = TPointeurMethode<void(const Intf<IResultat>&)>;

// A service that watches a data store: each execution cleans the store, then
// reports the interface that its descendant finds to report, if any, to the
// subscribers of its error event.
class TServiceNorvelAncienneFacon : public TServiceNorvelNonReentrant {
 public:
  // Without a store the service owns a new interface store.
  explicit TServiceNorvelAncienneFacon(TStockageDonnees* stockage = nullptr);
  ~TServiceNorvelAncienneFacon() override;

  // The error event: subscribers add their TypeProcSurErreurService.
  Intf<IInvocateurMultiple<TypeProcSurErreurService>> GetSurErreurService() { return FSurErreurService; }
  TStockageDonnees& Stockage() { return *FStockage; }

 protected:
  bool ExecuterService() override;
  // The result to report now; null when there is none.
  virtual Intf<IResultat> InterfaceARapporter() = 0;

 private:
  std::unique_ptr<TStockageDonnees> FStockagePossede;  // the store when the service made it
  TStockageDonnees* FStockage;                        // the store, owned or not
  Intf<IInvocateurMultiple<TypeProcSurErreurService>> FSurErreurService;
};

struct IServiceInterfaces : IServiceNorvel {
  static constexpr TGUID IID = TGUID::Parse("{8B1D4E72-3C5A-4F96-A0E7-6D2B9C184F35}");
  // Adds the interface when it is not in the list; true when added.
  virtual bool Ajouter(const Intf<IInterface>& i) = 0;
  // Removes it; true when it was there.
  virtual bool Enlever(const Intf<IInterface>& i) = 0;
};

// A service over a list of interfaces (its store).
class TServiceInterfaces : public TImplemente<TServiceNorvelAncienneFacon, IServiceInterfaces> {
 public:
  // Over the given store (not owned), else a store of its own.
  explicit TServiceInterfaces(TStockageDonnees* stockage = nullptr) : TImplemente(stockage) {}

  bool EstActif() override { return TServiceNorvelAncienneFacon::EstActif(); }
  void SetActif(bool actif) override { TServiceNorvelAncienneFacon::SetActif(actif); }
  bool Executer() override { return TServiceNorvelAncienneFacon::Executer(); }
  bool Entrer() override { return TServiceNorvelAncienneFacon::Entrer(); }
  void Sortir() override { TServiceNorvelAncienneFacon::Sortir(); }
  bool Ajouter(const Intf<IInterface>& i) override;
  bool Enlever(const Intf<IInterface>& i) override;
  // The interfaces held, in order of addition.
  const std::vector<Intf<IInterface>>& Interfaces();
};

// A singleton holding one service over interfaces. Derive implements
//   static Intf<IServiceInterfaces> GetService(bool creer);
// which answers the singleton's service, creating it only when creer is true.
template <class Derive>
class TSingletonServiceInterfaces : public TClasseFinalisable {
 public:
  static bool Ajouter(const Intf<IInterface>& i) { return Derive::GetService(true)->Ajouter(i); }
  static bool Enlever(const Intf<IInterface>& i) {
    Intf<IServiceInterfaces> s = Derive::GetService(false);
    return s && s->Enlever(i);
  }
};

}  // namespace kc
