/*
 * Counts references to an object and, once a container is set, forwards that counting to it.
 * QueryInterface asks the container when delegation is on, and otherwise ChercherInterface, which
 * stores a counted pointer. Detruire is the common way out for _Release, Free and
 * LibererQuandInutilise. An extensible object looks up added interfaces in a map after its own,
 * and its destructor frees the extensions it owns.
 */
#include "core/object/ObjetInterfacable.h"

namespace kc {

TObjetInterfacable::TObjetInterfacable(bool libererSurDerniereRef) : FLibererSurDerniereRef(libererSurDerniereRef) {}

TObjetInterfacable::~TObjetInterfacable() = default;

HRESULT TObjetInterfacable::QueryInterface(const TGUID& iid, void** obj) {
  if (FDeleguerRequetes && FConteneur) return FConteneur->QueryInterface(iid, obj);
  *obj = nullptr;
  return ChercherInterface(iid, obj) ? S_OK : E_NOINTERFACE;
}

bool TObjetInterfacable::ChercherInterface(const TGUID& iid, void** obj) {
  *obj = nullptr;
  if (iid == IInterface::IID || iid == IAvecConteneur::IID) {
    *obj = static_cast<IAvecConteneur*>(this);
    _AddRef();
    return true;
  }
  return false;
}

int32_t TObjetInterfacable::_AddRef() {
  if (FConteneur) return FConteneur->_AddRef();
  return FRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t TObjetInterfacable::_Release() {
  int32_t r;
  if (FConteneur) {
    // Keep the container alive while this object may destroy itself: the
    // container goes (if it must) when `garde` goes, after this object.
    Intf<IInterface> garde(FConteneur);
    // `garde` holds one extra reference, taken off again here: a container count of 1 goes to 2,
    // back to 1, and r is 0.
    r = FConteneur->_Release() - 1;
    if (r == 0 && FLibererSurDerniereRef && FConstructionTerminee) Detruire();
    return r;
  }
  r = FRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  // A reference taken and dropped inside a constructor brings the count back to 0;
  // FConstructionTerminee keeps that from deleting a half-built object.
  if (r == 0 && FLibererSurDerniereRef && FConstructionTerminee) Detruire();
  return r;
}

void TObjetInterfacable::GetConteneur(Intf<IInterface>& conteneur) { conteneur = Intf<IInterface>(FConteneur); }

bool TObjetInterfacable::SetConteneur(IInterface* conteneur, bool deleguerRequetes) {
  // A null container would drop the object's own references.
  if (FConteneur || !conteneur) return false;
  FConteneur = conteneur;
  // Moves the references already out: with 2 held, the container gains 2, which balances their
  // later releases, now forwarded to it.
  for (int32_t i = FRefCount.exchange(0); i > 0; --i) conteneur->_AddRef();
  FDeleguerRequetes = deleguerRequetes;
  return true;
}

void TObjetInterfacable::AfterConstruction() { FConstructionTerminee = true; }

void TObjetInterfacable::BeforeDestruction() {
  FEnDestruction = true;
  FLibererSurDerniereRef = false;
}

void TObjetInterfacable::Detruire() {
  BeforeDestruction();
  // Releases made by the destructors then reach the object's own counter, not a container that may
  // itself be going.
  FConteneur = nullptr;
  delete this;
}

void TObjetInterfacable::Free() {
  if (!FEnDestruction) Detruire();
}

void TObjetInterfacable::LibererQuandInutilise() {
  if (FConstructionTerminee && !FConteneur && FRefCount == 0)
    Detruire();
  else
    FLibererSurDerniereRef = true;
}

// TObjetInterfacableExtensible

TObjetInterfacableExtensible::~TObjetInterfacableExtensible() {
  if (FExtensions)
    for (auto& [iid, e] : *FExtensions)
      if (e.Possede) e.Possede->Free();
}

bool TObjetInterfacableExtensible::AjouterExtension(const TGUID& iid, IAvecConteneur* extension) {
  if (!extension) return false;
  if (!FExtensions) FExtensions = std::make_unique<std::unordered_map<TGUID, TExtension, TGUIDHash>>();
  if (FExtensions->count(iid)) return false;
  // Held while we ask: an extension with no reference yet must not free itself.
  Intf<IAvecConteneur> garde(extension);
  Intf<IInterface> pourIid;
  // Asked before SetConteneur: afterwards the query would be delegated to this object, which does
  // not know iid yet.
  if (extension->QueryInterface(iid, pourIid.put()) != S_OK || !pourIid) return false;
  if (!extension->SetConteneur(AsIInterface(), true)) return false;
  auto* objet = dynamic_cast<TObjetInterfacable*>(extension);
  // Cleared before `garde` and `pourIid` are released on return. The map keeps an uncounted
  // pointer, since a counted one would hold this object itself alive.
  if (objet) objet->SetLibererSurDerniereRef(false);
  (*FExtensions)[iid] = TExtension{pourIid.get(), objet};
  return true;
}

bool TObjetInterfacableExtensible::ChercherInterface(const TGUID& iid, void** obj) {
  if (TImplemente::ChercherInterface(iid, obj)) return true;
  if (FExtensions) {
    auto it = FExtensions->find(iid);
    if (it != FExtensions->end()) {
      *obj = it->second.Interface;
      it->second.Interface->_AddRef();
      return true;
    }
  }
  return false;
}

}  // namespace kc
