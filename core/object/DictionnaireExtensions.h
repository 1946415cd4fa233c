#pragma once
// The extension registry: components find each other by interface GUID.
// A component registers an interface reference under the GUID of each
// interface it provides; a user looks it up by the GUID it needs. The
// registry belongs to the main thread: on any other thread there is no
// dictionary (lookups fail, registrations raise), except that a thread sharing
// the main thread's data for reading (platform/PartageLectures.h) looks it up.

#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "core/base/Exception.h"
#include "core/object/Interface.h"

namespace kc {

class TDictionnaireExtensions {
 public:
  TDictionnaireExtensions() = default;
  TDictionnaireExtensions(const TDictionnaireExtensions&) = delete;
  TDictionnaireExtensions& operator=(const TDictionnaireExtensions&) = delete;

  // Adds the pair; raises when the GUID is registered already (the first
  // registration stays).
  void AjouterExtension(const TGUID& guid, const Intf<IInterface>& extension);
  void AjouterExtensions(std::initializer_list<TGUID> guids, const Intf<IInterface>& extension);
  // Removes every key whose value is the reference registered under guid (all
  // its aliases); nothing when guid is not registered.
  void SupprimerExtension(const TGUID& guid);
  // The reference registered under guid, queried for the interface guid.
  bool TryGetNonType(const TGUID& guid, Intf<IInterface>& extension) const;
  // As TryGetNonType; raises "Extension non recensée {GUID}" when it fails.
  void GetNonType(const TGUID& guid, Intf<IInterface>& extension) const;

  size_t Count() const { return FExtensions.size(); }
  void Clear() { FExtensions.clear(); }

 private:
  std::unordered_map<TGUID, Intf<IInterface>, TGUIDHash> FExtensions;
};

// The application-wide registry (class operations only).
class TSingletonDictionnaireExtensions {
 public:
  TSingletonDictionnaireExtensions() = delete;

  static void AjouterExtension(const TGUID& guid, const Intf<IInterface>& extension);
  static void AjouterExtensions(std::initializer_list<TGUID> guids, const Intf<IInterface>& extension);
  static void SupprimerExtension(const TGUID& guid);
  static bool TryGetNonType(const TGUID& guid, Intf<IInterface>& extension);
  static void GetNonType(const TGUID& guid, Intf<IInterface>& extension);

  template <class I>
  static bool TryGet(Intf<I>& extension) {
    extension = nullptr;
    Intf<IInterface> e;
    if (!TryGetNonType(I::IID, e)) return false;
    extension = Intf<I>::Attach(reinterpret_cast<I*>(e.Detach()));  // the bits are an I*
    return true;
  }
  template <class I>
  static void Get(Intf<I>& extension) {
    extension = nullptr;
    Intf<IInterface> e;
    GetNonType(I::IID, e);
    extension = Intf<I>::Attach(reinterpret_cast<I*>(e.Detach()));  // the bits are an I*
  }
  template <class I>
  static Intf<I> Get() {
    Intf<I> r;
    Get(r);
    return r;
  }
  template <class I>
  static Intf<I> TryGet() {
    Intf<I> r;
    TryGet(r);
    return r;
  }

  // The dictionary, created on first use; null off the main thread.
  static TDictionnaireExtensions* GetDictionnaireExtensions();
  // Releases the dictionary and every reference it still holds (end of program).
  static void Finaliser();
};

}  // namespace kc
