#pragma once
// TObjetInterfacable: the root of the object model. An object reached through
// interfaces, freed by its last release (when built to be), and which can be
// aggregated into a container that then counts its references and may answer
// its interface queries.

#include <atomic>
#include <memory>
#include <unordered_map>

#include "core/object/Interface.h"
#include "core/object/Objet.h"

namespace kc {

struct IAvecConteneur : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{9F05F894-1D75-4419-9290-49726A62FAA8}");
  // The container (counted), null when none.
  virtual void GetConteneur(Intf<IInterface>& conteneur) = 0;
  // Sets the container once; false when one is already set (or when the
  // container given is null).
  virtual bool SetConteneur(IInterface* conteneur, bool deleguerRequetes) = 0;
};

class TObjetInterfacable : public IAvecConteneur, public TObjet {
  KC_CLASSE(TObjetInterfacable, TObjet)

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
  void AfterConstruction() override;
  // Called just before destruction: releases made meanwhile never free twice.
  virtual void BeforeDestruction();

  // Destroys an object owned explicitly (built with libererSurDerniereRef false).
  void Free() override;
  // Hands an explicitly owned object over to reference counting.
  void LibererQuandInutilise();
  // Sets the free-on-last-release flag directly: false takes an object out of
  // reference counting (its owner then frees it with Free()).
  void SetLibererSurDerniereRef(bool valeur) { FLibererSurDerniereRef = valeur; }
  bool LibererSurDerniereRef() const { return FLibererSurDerniereRef; }

  // The object's identity as IInterface (the entry shared with IAvecConteneur).
  IInterface* AsIInterface() override { return static_cast<IAvecConteneur*>(this); }

  int32_t RefCount() const { return FRefCount.load(std::memory_order_relaxed); }
  bool EnDestruction() const { return FEnDestruction; }
  bool ConstructionTerminee() const { return FConstructionTerminee; }

 protected:
  ~TObjetInterfacable() override;

  // The object's own lookup: stores a counted reference and answers true when
  // the object implements iid. Overrides answer more and call the inherited one.
  virtual bool ChercherInterface(const TGUID& iid, void** obj);

 private:
  void Detruire();

  // Atomic: threads serving reads take and drop references to the shared
  // objects of the base (the root, tables, services) at once.
  std::atomic<int32_t> FRefCount{0};
  IInterface* FConteneur = nullptr;  // not counted
  bool FDeleguerRequetes = false;
  bool FLibererSurDerniereRef;
  bool FConstructionTerminee = false;
  bool FEnDestruction = false;
};

// Frees an explicitly owned object (TObjet::Free) when the holder goes.
struct TLibererObjet {
  void operator()(TObjet* p) const {
    if (p) p->Free();
  }
};
template <class T>
using TPossede = std::unique_ptr<T, TLibererObjet>;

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

// An object to which further interfaces, its extensions, can be attached at
// run time under a GUID.
struct IInterfaceExtensible : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{E9500582-8844-43F5-AF12-3923B0E5892D}");
  // Attaches `extension` under `iid`: succeeds when the extension answers iid,
  // nothing is attached under iid yet and the extension accepts this object as
  // its container (with delegated queries). The caller holds a reference on
  // this object while it calls.
  virtual bool AjouterExtension(const TGUID& iid, IAvecConteneur* extension) = 0;
};

// An extensible object answers its own interfaces first, then its extensions.
// An extension counts its references on the container and answers queries as
// the container does. The container owns the extensions that are
// interface-counted objects: they never free themselves, and the container
// frees them when it is destroyed.
class TObjetInterfacableExtensible : public TImplemente<TObjetInterfacable, IInterfaceExtensible> {
  KC_CLASSE(TObjetInterfacableExtensible, TObjetInterfacable)

 public:
  using TImplemente::TImplemente;
  bool AjouterExtension(const TGUID& iid, IAvecConteneur* extension) override;

 protected:
  ~TObjetInterfacableExtensible() override;
  bool ChercherInterface(const TGUID& iid, void** obj) override;

 private:
  struct TExtension {
    IInterface* Interface;  // the extension's interface for the GUID, not counted
    TObjet* Possede;        // the extension object when this object frees it
  };
  std::unique_ptr<std::unordered_map<TGUID, TExtension, TGUIDHash>> FExtensions;
};

}  // namespace kc
