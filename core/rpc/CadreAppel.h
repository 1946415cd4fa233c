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

class TInfoMethodeServiceInvocable;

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

// The call whose values are being written, for the time they are written
// (ours): a serialiser whose value depends on another value of the call (an
// article number whose table a genre parameter chooses) finds that value
// here. The writers of requests and responses set it; nested calls stack.
class TCadreAppelCourant {
 public:
  TCadreAppelCourant(const TInfoMethodeServiceInvocable& methode, const TCadreAppel& cadre)
      : FMethode(methode), FCadre(cadre), FPrecedent(Courant()) {
    Courant() = this;
  }
  ~TCadreAppelCourant() { Courant() = FPrecedent; }
  TCadreAppelCourant(const TCadreAppelCourant&) = delete;
  TCadreAppelCourant& operator=(const TCadreAppelCourant&) = delete;

  // The innermost call being written on this thread; null when none.
  static const TCadreAppelCourant* Actif() { return Courant(); }
  const TInfoMethodeServiceInvocable& Methode() const { return FMethode; }
  const TCadreAppel& Cadre() const { return FCadre; }

 private:
  static const TCadreAppelCourant*& Courant() {
    thread_local const TCadreAppelCourant* courant = nullptr;
    return courant;
  }
  const TInfoMethodeServiceInvocable& FMethode;
  const TCadreAppel& FCadre;
  const TCadreAppelCourant* FPrecedent;
};

}  // namespace kc
