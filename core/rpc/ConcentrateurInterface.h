#pragma once
// TConcentrateurDInterface, the interface hub: implements at run time an
// interface it knows from its service description. Its generated interface is
// the interface's generated proxy, whose every method funnels the call into
// the hub's one dispatch, Invoquer, with the method's index and the call's
// frame. A hub answers the call itself or replays it on other objects that
// implement the same interface (TransmettreAppel, through the generated
// dispatcher).

#include "core/rpc/CadreAppel.h"
#include "core/object/ObjetInterfacable.h"
#include "core/rpc/ServiceInvocable.h"

namespace kc {

class TConcentrateurDInterface : public TObjetInterfacable {
 public:
  explicit TConcentrateurDInterface(bool libererSurDerniereRef = true) : TObjetInterfacable(libererSurDerniereRef) {}

  // Keeps the description and builds the generated interface, once. Raises
  // when the description has no generated proxy (a description read from a
  // stream) and when the hub is already initialised.
  void Initialiser(const Intf<IInfoServiceInvocable>& info);
  // The generated interface (counted on the hub).
  void GetInterfaceGeneree(Intf<IInterface>& intf);
  IInterface* InterfaceGeneree() const { return FInterfaceGeneree; }
  const Intf<IInfoServiceInvocable>& InfoService() const { return FInfo; }

  // The dispatch of every call of the generated interface. Indexes 0, 1 and
  // 2 are the hub's own QueryInterface, _AddRef and _Release; higher indexes
  // do nothing here (descendants handle them). Answers the number of argument
  // bytes the call removes on the 32-bit platform (12 for QueryInterface, 4
  // otherwise here).
  virtual int32_t Invoquer(int32_t indice, TCadreAppel& cadre);

  // Replays the current call on `cible`, a pointer to the described
  // interface given as IInterface; answers the method's frame size.
  int32_t TransmettreAppel(IInterface* cible, int32_t indice, TCadreAppel& cadre);

 protected:
  ~TConcentrateurDInterface() override;
  // The hub's own interfaces, then the description's GUID, which answers the
  // generated interface.
  bool ChercherInterface(const TGUID& iid, void** obj) override;

 private:
  Intf<IInfoServiceInvocable> FInfo;
  const TInfoInterfaceType* FType = nullptr;
  IInterface* FInterfaceGeneree = nullptr;
};

// Helpers of the generated proxies and dispatchers.
namespace generation {

HRESULT ProxyQueryInterface(TConcentrateurDInterface* hub, IInterface* proxy, const TGUID& iid, void** obj);
int32_t ProxyAddRef(TConcentrateurDInterface* hub, IInterface* proxy);
int32_t ProxyRelease(TConcentrateurDInterface* hub, IInterface* proxy);
// Replays methods 0 to 2 on `cible`; false for a higher index.
bool DispatcherIInterface(IInterface* cible, int32_t indice, TCadreAppel& cadre);
[[noreturn]] void MethodeInconnue(const char* interface, int32_t indice);
// The address of an argument, as a frame holds it.
template <class T>
void* Adresse(const T& valeur) {
  return const_cast<void*>(static_cast<const void*>(&valeur));
}

}  // namespace generation

}  // namespace kc
