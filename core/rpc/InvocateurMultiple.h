#pragma once
// Multiple invokers: one call broadcast to any number of listeners, in order
// of registration.
// - For an interface type: an object implementing the interface (the
//   generated interface of a hub) whose every call is replayed on each
//   registered listener (TObjInvocateurMultipleInterface).
// - For an event type: one method pointer that calls every registered
//   handler (TObjInvocateurMultiplePtrMethode<void(A...)>).
// TGestionnaireInvocateursMultiples keeps one invoker per type.
//
// Listeners may be added or removed during a broadcast (also by a listener):
// each broadcast works on a copy of the list taken when it starts.

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/base/PointeurMethode.h"
#include "core/rpc/ConcentrateurInterface.h"
#include "core/object/ObjetInterfacable.h"
#include "core/rpc/ServiceInvocable.h"

namespace kc {

// An invoker of listeners of type T (Intf<IInterface> for interfaces,
// TPointeurMethode<...> for events). A generic interface: it has no GUID.
template <class T>
struct IInvocateurMultiple : IInterface {
  // The interface or method pointer that broadcasts.
  virtual void GetMultiple(T& multiple) = 0;
  // Appends a listener unless it is already registered.
  virtual void Ajouter(const T& ecouteur) = 0;
  virtual void Retirer(const T& ecouteur) = 0;
  // Broadcasting is off between a Suspendre and its Reprendre (they nest).
  virtual void Suspendre() = 0;
  virtual void Reprendre() = 0;
};

// The invoker of an interface: listeners are given as IInterface, each being
// a pointer to the described interface (see AjouterEcouteur).
using IInvocateurMultipleInterface = IInvocateurMultiple<Intf<IInterface>>;

// The invoker of an event type.
template <class Sig>
class TObjInvocateurMultiplePtrMethode;

template <class... A>
class TObjInvocateurMultiplePtrMethode<void(A...)> : public TObjetInterfacable,
                                                     public IInvocateurMultiple<TPointeurMethode<void(A...)>> {
 public:
  using Methode = TPointeurMethode<void(A...)>;

  TObjInvocateurMultiplePtrMethode() : TObjetInterfacable(true), FMultiple(this, &TObjInvocateurMultiplePtrMethode::Diffuser) {}

  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TObjetInterfacable::QueryInterface(iid, obj); }
  int32_t _AddRef() override { return TObjetInterfacable::_AddRef(); }
  int32_t _Release() override { return TObjetInterfacable::_Release(); }

  void GetMultiple(Methode& multiple) override { multiple = FMultiple; }
  void Ajouter(const Methode& m) override {
    if (m && std::find(FGestionnaires.begin(), FGestionnaires.end(), m) == FGestionnaires.end())
      FGestionnaires.push_back(m);
  }
  void Retirer(const Methode& m) override {
    auto it = std::find(FGestionnaires.begin(), FGestionnaires.end(), m);
    if (it != FGestionnaires.end()) FGestionnaires.erase(it);
  }
  void Suspendre() override { ++FSuspension; }
  void Reprendre() override { --FSuspension; }

 private:
  void Diffuser(A... args) {
    if (FSuspension != 0) return;
    Intf<IInterface> garde(AsIInterface());
    std::vector<Methode> copie = FGestionnaires;
    for (const Methode& m : copie) m(args...);
  }

  std::vector<Methode> FGestionnaires;
  Methode FMultiple;
  int32_t FSuspension = 0;
};

class TObjInvocateurMultipleInterface;

// The hub of an interface invoker, aggregated into it (its references count
// on the invoker; queries are not delegated).
class TConcentrateurInvocateurMultiple : public TConcentrateurDInterface {
 public:
  explicit TConcentrateurInvocateurMultiple(TObjInvocateurMultipleInterface* invocateur)
      : TConcentrateurDInterface(false), FInvocateur(invocateur) {}
  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override;

 private:
  TObjInvocateurMultipleInterface* FInvocateur;
};

class TObjInvocateurMultipleInterface : public TImplemente<TObjetInterfacable, IAvecInfoServiceInvocable>,
                                        public IInvocateurMultipleInterface {
 public:
  explicit TObjInvocateurMultipleInterface(Intf<IInfoServiceInvocable> info);

  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TImplemente::QueryInterface(iid, obj); }
  int32_t _AddRef() override { return TImplemente::_AddRef(); }
  int32_t _Release() override { return TImplemente::_Release(); }

  void GetMultiple(Intf<IInterface>& multiple) override;
  void Ajouter(const Intf<IInterface>& ecouteur) override;
  void Retirer(const Intf<IInterface>& ecouteur) override;
  void Suspendre() override { ++FSuspension; }
  void Reprendre() override { --FSuspension; }
  void GetInfoServiceInvocable(Intf<IInfoServiceInvocable>& info) override { info = FInfo; }

  // Replays call `indice` on every listener (a copy of the list), unless
  // suspended; answers the method's frame size.
  int32_t Diffuser(int32_t indice, TCadreAppel& cadre);

 protected:
  ~TObjInvocateurMultipleInterface() override;

 private:
  std::vector<Intf<IInterface>> FEcouteurs;
  TPossede<TConcentrateurInvocateurMultiple> FConcentrateur;
  Intf<IInfoServiceInvocable> FInfo;
  int32_t FSuspension = 0;
};

// Typed use of an interface invoker: listeners and the broadcasting
// interface as I.
template <class I>
void AjouterEcouteur(IInvocateurMultipleInterface& invocateur, const Intf<I>& ecouteur) {
  invocateur.Ajouter(Intf<IInterface>(static_cast<IInterface*>(ecouteur.get())));
}
template <class I>
void RetirerEcouteur(IInvocateurMultipleInterface& invocateur, const Intf<I>& ecouteur) {
  invocateur.Retirer(Intf<IInterface>(static_cast<IInterface*>(ecouteur.get())));
}
template <class I>
Intf<I> MultipleDe(IInvocateurMultipleInterface& invocateur) {
  Intf<IInterface> m;
  invocateur.GetMultiple(m);
  return Intf<I>(static_cast<I*>(m.get()));
}

namespace detail {
template <class T>
struct EstPointeurMethode : std::false_type {};
template <class Sig>
struct EstPointeurMethode<TPointeurMethode<Sig>> : std::true_type {
  using Signature = Sig;
};
template <class T, class = void>
struct EstInterfaceDecrite : std::false_type {};
template <class T>
struct EstInterfaceDecrite<T, std::void_t<decltype(T::InfoType())>> : std::is_base_of<IInterface, T> {};
}  // namespace detail

// The factory of invokers.
class TInvocateurMultiple {
 public:
  // An interface invoker over a service description.
  static Intf<IInterface> CreerPourInterface(const Intf<IInfoServiceInvocable>& info);
  // By type information: an invoker for a described interface, null otherwise
  // (event invokers are made from their C++ type, below).
  static Intf<IInterface> CreerPourType(const TInfoTypeService& type);
  // By C++ type: TPointeurMethode<Sig> gives an event invoker, a generated
  // interface an interface invoker, any other type null.
  template <class T>
  static Intf<IInterface> CreerPourType() {
    if constexpr (detail::EstPointeurMethode<T>::value) {
      using Sig = typename detail::EstPointeurMethode<T>::Signature;
      return Intf<IInterface>(Nouveau<TObjInvocateurMultiplePtrMethode<Sig>>()->AsIInterface());
    } else if constexpr (detail::EstInterfaceDecrite<T>::value) {
      return CreerPourType(T::InfoType());
    } else {
      return nullptr;
    }
  }
};

// An event type of its own, declared as `struct TEvenementX :
// TTypeEvenement<void(bool)> {};`: the manager keeps one invoker per event
// type, so that two events with the same parameters never share listeners.
template <class Sig>
struct TTypeEvenement {
  using Signature = Sig;
  using Methode = TPointeurMethode<Sig>;
};

// One invoker per type: every part that asks for the invoker of a type gets
// the same one; two interface types with one GUID share theirs.
class TGestionnaireInvocateursMultiples {
 public:
  TGestionnaireInvocateursMultiples() = default;
  TGestionnaireInvocateursMultiples(const TGestionnaireInvocateursMultiples&) = delete;
  TGestionnaireInvocateursMultiples& operator=(const TGestionnaireInvocateursMultiples&) = delete;
  virtual ~TGestionnaireInvocateursMultiples() = default;

  // The invoker of type T (an interface with its generated description, or a
  // TPointeurMethode), created on the first request.
  template <class T>
  Intf<IInterface> GetInvocateur() {
    auto it = FDictParTypeInfo.find(std::type_index(typeid(T)));
    if (it != FDictParTypeInfo.end()) return it->second;
    Intf<IInterface> r;
    if constexpr (detail::EstInterfaceDecrite<T>::value) {
      r = ParGuid(T::IID, [] { return TInvocateurMultiple::CreerPourType<T>(); });
    } else {
      r = TInvocateurMultiple::CreerPourType<T>();
    }
    FDictParTypeInfo.emplace(std::type_index(typeid(T)), r);
    return r;
  }

  // Typed accessors.
  template <class I>
  Intf<IInvocateurMultipleInterface> GetInvocateurInterface() {
    return Intf<IInvocateurMultipleInterface>(dynamic_cast<IInvocateurMultipleInterface*>(GetInvocateur<I>().get()));
  }
  template <class Sig>
  Intf<IInvocateurMultiple<TPointeurMethode<Sig>>> GetInvocateurEvenement() {
    using J = IInvocateurMultiple<TPointeurMethode<Sig>>;
    return Intf<J>(dynamic_cast<J*>(GetInvocateur<TPointeurMethode<Sig>>().get()));
  }

  // The invoker of an event type E (a TTypeEvenement), created on the first
  // request; its listeners are method pointers of E's signature.
  template <class E>
  Intf<IInvocateurMultiple<typename E::Methode>> GetInvocateurDe() {
    using J = IInvocateurMultiple<typename E::Methode>;
    auto it = FDictParTypeInfo.find(std::type_index(typeid(E)));
    if (it == FDictParTypeInfo.end())
      it = FDictParTypeInfo
               .emplace(std::type_index(typeid(E)),
                        Intf<IInterface>(Nouveau<TObjInvocateurMultiplePtrMethode<typename E::Signature>>()->AsIInterface()))
               .first;
    return Intf<J>(dynamic_cast<J*>(it->second.get()));
  }
  // Calls every listener of E.
  template <class E, class... A>
  void Declencher(A&&... args) {
    typename E::Methode m;
    GetInvocateurDe<E>()->GetMultiple(m);
    m(std::forward<A>(args)...);
  }

  // The invoker of a description's GUID, created over the description when
  // there is none.
  Intf<IInterface> GetInvocateurDeService(const Intf<IInfoServiceInvocable>& info);

 protected:
  template <class F>
  Intf<IInterface> ParGuid(const TGUID& guid, F creer) {
    auto it = FDictParGuid.find(guid);
    if (it != FDictParGuid.end()) return it->second;
    Intf<IInterface> r = creer();
    if (!guid.IsNull()) FDictParGuid.emplace(guid, r);
    return r;
  }

  std::unordered_map<std::type_index, Intf<IInterface>> FDictParTypeInfo;
  std::unordered_map<TGUID, Intf<IInterface>, TGUIDHash> FDictParGuid;
};

}  // namespace kc
