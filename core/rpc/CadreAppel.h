#pragma once
// TCadreAppel: one call of an interface method, as a generated proxy hands it
// to a hub and as a dispatcher replays it on an object.
//
// The frame holds the interface pointer the call was made on and the address
// of every value of the call, in the order of the method's parameter
// descriptions (the result first when the method has one, then the
// parameters as declared). Every value is reached through its address,
// whatever its mode: the 32-bit frame offsets of the descriptions say where a
// value would lie on that platform's stack and travel on the wire, but our
// frame is indexed by description.
//
// Methods 0 to 2 use fixed frames: QueryInterface {HRESULT* result,
// const TGUID* iid, void** obj}; _AddRef and _Release {int32_t* result}.

#include <cstddef>
#include <span>

#include "core/object/Interface.h"

namespace kc {

class TCadreAppel {
 public:
  // `valeurs` must stay live while the frame is in use.
  TCadreAppel(IInterface* intf, std::span<void*> valeurs) : FInterface(intf), FValeurs(valeurs) {}

  IInterface* Interface() const { return FInterface; }
  void SetInterface(IInterface* intf) { FInterface = intf; }
  size_t Nombre() const { return FValeurs.size(); }
  // The address of value i (description i of the method).
  void* Valeur(size_t i) const { return i < FValeurs.size() ? FValeurs[i] : nullptr; }
  void Placer(size_t i, void* adresse) {
    if (i < FValeurs.size()) FValeurs[i] = adresse;
  }
  template <class T>
  T& A(size_t i) const {
    return *static_cast<T*>(Valeur(i));
  }

 private:
  IInterface* FInterface;
  std::span<void*> FValeurs;
};

}  // namespace kc
