#pragma once
// The common base of the parameter blocks of a base: the base owns them in
// creation order and gives each its publisher, through which the block tells
// its subscribers about its changes.

#include <string>

#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"
#include "core/rpc/Publisher.h"

namespace kc {

class TPublisherParametresBase;
struct IBaseTrans;

// Where a parameter block's changes go once the block is bound to its
// network base (implemented there).
struct IPersistanceParametresBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{3687E391-72A0-466A-B749-50A70439AAAD}");
  // A change of the block: the setter's number and the parameter's name.
  virtual void SignalerModification(int32_t numeroSetter, const std::string& nomParametre) = 0;
  // Whether the block may be changed here.
  virtual bool ModificationAutorisee() = 0;
  // The base's key, 0 without base.
  virtual uint32_t GetCleBase() = 0;
  // The base's file name, empty without base.
  virtual std::string GetNomFichierBase() = 0;
  virtual bool EstBaseChargee() = 0;
};

class TParametresBase : public TObjetInterfacable {
 public:
  // Owned by its base (freed by it), not by counting.
  explicit TParametresBase(bool libererSurDerniereRef = false) : TObjetInterfacable(libererSurDerniereRef) {}

  // Puts every setting back to its default.
  virtual void InitialiserParametres() = 0;

  void SetPublisher(TPublisherParametresBase* publisher) { FPublisher = publisher; }
  TPublisherParametresBase* Publisher() const { return FPublisher; }

  // The links the network base gives the block (null when unbound).
  void SetPersistance(IPersistanceParametresBase* persistance) { FPersistance = persistance; }
  IPersistanceParametresBase* Persistance() const { return FPersistance.get(); }
  void SetBaseTrans(IBaseTrans* baseTrans) { FBaseTrans = baseTrans; }
  IBaseTrans* BaseTrans() const { return FBaseTrans; }

 protected:
  // Tells the block's subscribers (through the base's publisher, when the
  // block is registered with a base).
  void NotifierParametre(TypeOperation operation, const std::string& nomParametre, void* arg);

 private:
  TPublisherParametresBase* FPublisher = nullptr;  // the base's, not owned
  Intf<IPersistanceParametresBase> FPersistance;
  IBaseTrans* FBaseTrans = nullptr;  // the network base's, not counted
};

}  // namespace kc
