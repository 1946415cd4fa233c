#pragma once
// TObjetInterfacable: the root of the object model. An object reached through
// interfaces, freed by its last release (when built to be), and which can be
// aggregated into a container that then counts its references and may answer
// its interface queries.

#include "core/Interface.h"

namespace kc {

struct IAvecConteneur : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{9F05F894-1D75-4419-9290-49726A62FAA8}");
  // The container (counted), null when none.
  virtual void GetConteneur(Intf<IInterface>& conteneur) = 0;
  // Sets the container once; false when one is already set.
  virtual bool SetConteneur(IInterface* conteneur, bool deleguerRequetes) = 0;
};

class TObjetInterfacable : public IAvecConteneur {
 public:
  // libererSurDerniereRef: the object destroys itself when its last interface
  // reference goes (objects passed around by interface). False for objects an
  // owner frees with Free().
  explicit TObjetInterfacable(bool libererSurDerniereRef = true);
  TObjetInterfacable(const TObjetInterfacable&) = delete;
  TObjetInterfacable& operator=(const TObjetInterfacable&) = delete;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t _AddRef() override;
  int32_t _Release() override;
  void GetConteneur(Intf<IInterface>& conteneur) override;
  bool SetConteneur(IInterface* conteneur, bool deleguerRequetes) override;

  // Called once the most derived constructor has finished (Nouveau does it).
  virtual void AfterConstruction();
  // Called just before destruction: releases made meanwhile never free twice.
  virtual void BeforeDestruction();

  // Destroys an object owned explicitly (built with libererSurDerniereRef false).
  void Free();
  // Hands an explicitly owned object over to reference counting.
  void LibererQuandInutilise();

  // The object's identity as IInterface (the entry shared with IAvecConteneur).
  IInterface* AsIInterface() { return static_cast<IAvecConteneur*>(this); }

  int32_t RefCount() const { return FRefCount; }
  bool EnDestruction() const { return FEnDestruction; }
  bool ConstructionTerminee() const { return FConstructionTerminee; }

 protected:
  ~TObjetInterfacable() override;

  // The object's own lookup: stores a counted reference and answers true when
  // the object implements iid. Overrides answer more and call the inherited one.
  virtual bool ChercherInterface(const TGUID& iid, void** obj);

 private:
  void Detruire();

  int32_t FRefCount = 0;
  IInterface* FConteneur = nullptr;  // not counted
  bool FDeleguerRequetes = false;
  bool FLibererSurDerniereRef;
  bool FConstructionTerminee = false;
  bool FEnDestruction = false;
};

// Builds an object and finishes its construction (AfterConstruction).
template <class T, class... A>
T* Nouveau(A&&... args) {
  T* p = new T(std::forward<A>(args)...);
  p->AfterConstruction();
  return p;
}

// Builds an object counted by interface and answers it as interface I.
template <class I, class T, class... A>
Intf<I> NouvelleInterface(A&&... args) {
  return Intf<I>(static_cast<I*>(Nouveau<T>(std::forward<A>(args)...)));
}

// TImplemente<Base, I1, I2...>: a class deriving from Base (a TObjetInterfacable)
// that answers the interfaces I1, I2... as listed (an interface not listed is
// not answered, even when a listed one derives from it).
template <class Base, class... Is>
class TImplemente : public Base, public Is... {
 public:
  using Base::Base;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return Base::QueryInterface(iid, obj); }
  int32_t _AddRef() override { return Base::_AddRef(); }
  int32_t _Release() override { return Base::_Release(); }

 protected:
  bool ChercherInterface(const TGUID& iid, void** obj) override {
    *obj = nullptr;
    bool found = ((iid == Is::IID ? (*obj = static_cast<Is*>(this), true) : false) || ...);
    if (found) {
      this->_AddRef();
      return true;
    }
    return Base::ChercherInterface(iid, obj);
  }
};

}  // namespace kc
