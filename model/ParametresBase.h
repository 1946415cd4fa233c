#pragma once
// The common base of the parameter blocks of a base: the base owns them in
// creation order and gives each its publisher, through which the block tells
// its subscribers about its changes.

#include <string>

#include "core/object/ObjetInterfacable.h"
#include "core/rpc/Publisher.h"

namespace kc {

class TPublisherParametresBase;

class TParametresBase : public TObjetInterfacable {
 public:
  // Owned by its base (freed by it), not by counting.
  explicit TParametresBase(bool libererSurDerniereRef = false) : TObjetInterfacable(libererSurDerniereRef) {}

  // Puts every setting back to its default.
  virtual void InitialiserParametres() = 0;

  void SetPublisher(TPublisherParametresBase* publisher) { FPublisher = publisher; }
  TPublisherParametresBase* Publisher() const { return FPublisher; }

 protected:
  // Tells the block's subscribers (through the base's publisher, when the
  // block is registered with a base).
  void NotifierParametre(TypeOperation operation, const std::string& nomParametre, void* arg);

 private:
  TPublisherParametresBase* FPublisher = nullptr;  // the base's, not owned
};

}  // namespace kc
