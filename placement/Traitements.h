#pragma once
// The typed treatments: the one road by which the web service changes the
// published base. A treatment takes a business service from the published
// root's list of service proxies (GetBaseXiKC, model/AccesseursServices.h),
// calls one operation and answers a Boolean; it never lets an exception out
// (a refusal, a missing article, a lost link all give false). In this program
// the list holds the data server's remote proxies: the call runs on the data
// server, and the local copy changes by the broadcast that comes before the
// answer. A treatment opens no transaction of its own.
//
// The shapes, each a template over the interface and the operation, so that a
// treatment has the operation's own parameters (array option left out):
// - D: calls, answers true.
// - E: answers true when the operation returns no result or one that is no
//   error.
// - M: as E, and copies the result's message into a last out string (emptied
//   first, left empty without result).
// - U: the caller gives one number; the operation gets it as an array of one
//   element with OOT_ContinuerSiErreur; the result is not examined.
// - T: an empty array answers true without a call; else called with
//   OOT_ContinuerSiErreur and judged as E.
// - S: an empty array (any of the arrays) answers false without a call; else
//   called with OOT_ContinuerSiErreur: true without result, else only when
//   the result is an array result with at least one success.
// - N (TraiterTableauAvecEchecs): T, and the numbers of the failed articles
//   appended to an optional list.
// A treatment whose service is not registered answers false and calls
// nothing.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/base/Exception.h"
#include "core/stream/Resultat.h"
#include "core/stream/Tableaux.h"
#include "model/AccesseursServices.h"
#include "model/OptionOperationTableau.h"

namespace kc {

// The root the treatments work on (GetBaseXiKC), declared here so that this
// header does not need the root's class.
TBaseXiKC* BaseDesTraitements();

namespace traitements {

// True when the operation returned no result or one that is no error.
bool SansErreur(const Intf<IResultat>& resultat);
// True without result; else only for an array result with a success.
bool AvecSucces(const Intf<IResultat>& resultat);
// The failed numbers of an array result that is an error; none otherwise.
std::vector<uint32_t> NumerosEnEchec(const Intf<IResultat>& resultat);

// Runs `appel(service)` on the published root's service I; false when the
// service is not registered or anything is raised.
template <class I, class F>
bool Executer(F&& appel) {
  try {
    Intf<I> service;
    if (!GetServiceDeBase(BaseDesTraitements(), service)) return false;
    return appel(*service);
  } catch (...) {
    return false;
  }
}

// As Executer, but only kc::Exception and its descendants are caught: any
// other raised object goes on to the caller.
template <class I, class F>
bool ExecuterExceptions(F&& appel) {
  try {
    Intf<I> service;
    if (!GetServiceDeBase(BaseDesTraitements(), service)) return false;
    return appel(*service);
  } catch (const Exception&) {
    return false;
  }
}

template <class T>
bool EstTableauVide(const T&) {
  return false;
}
inline bool EstTableauVide(std::span<const uint32_t> tableau) { return tableau.empty(); }

template <class... T>
struct TListeTypes {};
template <class Debut, class... Reste>
struct TSansDernier_;
template <class... D, class L>
struct TSansDernier_<TListeTypes<D...>, L> {
  using Type = TListeTypes<D...>;
};
template <class... D, class P, class S, class... R>
struct TSansDernier_<TListeTypes<D...>, P, S, R...> : TSansDernier_<TListeTypes<D..., P>, S, R...> {};
// The parameter types but the last (the array option).
template <class... T>
using TSansDernier = typename TSansDernier_<TListeTypes<>, T...>::Type;

// --- D
template <class I, auto M, class Sig = decltype(M)>
struct TFormeD;
template <class I, auto M, class C, class R, class... A>
struct TFormeD<I, M, R (C::*)(A...)> {
  static bool Appeler(A... a) {
    return Executer<I>([&](I& s) {
      (s.*M)(std::forward<A>(a)...);
      return true;
    });
  }
};

// --- D, catching only kc::Exception
template <class I, auto M, class Sig = decltype(M)>
struct TFormeDExceptions;
template <class I, auto M, class C, class R, class... A>
struct TFormeDExceptions<I, M, R (C::*)(A...)> {
  static bool Appeler(A... a) {
    return ExecuterExceptions<I>([&](I& s) {
      (s.*M)(std::forward<A>(a)...);
      return true;
    });
  }
};

// --- E
template <class I, auto M, class Sig = decltype(M)>
struct TFormeE;
template <class I, auto M, class C, class... A>
struct TFormeE<I, M, Intf<IResultat> (C::*)(A...)> {
  static bool Appeler(A... a) {
    return Executer<I>([&](I& s) { return SansErreur((s.*M)(std::forward<A>(a)...)); });
  }
};

// --- M
template <class I, auto M, class Sig = decltype(M)>
struct TFormeM;
template <class I, auto M, class C, class... A>
struct TFormeM<I, M, Intf<IResultat> (C::*)(A...)> {
  static bool Appeler(A... a, std::string& AMessage) {
    AMessage.clear();
    return Executer<I>([&](I& s) {
      Intf<IResultat> r = (s.*M)(std::forward<A>(a)...);
      if (r) AMessage = r->GetMessage();
      return SansErreur(r);
    });
  }
};

// --- U
template <class I, auto M, class Milieu>
struct TFormeU_;
template <class I, auto M, class... A>
struct TFormeU_<I, M, TListeTypes<A...>> {
  static bool Appeler(uint32_t ANumero, A... a) {
    return Executer<I>([&](I& s) {
      (s.*M)(std::span<const uint32_t>(&ANumero, 1), std::forward<A>(a)..., OOT_ContinuerSiErreur);
      return true;
    });
  }
};
template <class I, auto M, class Sig = decltype(M)>
struct TFormeU;
template <class I, auto M, class C, class... A>
struct TFormeU<I, M, Intf<IResultat> (C::*)(std::span<const uint32_t>, A...)>
    : TFormeU_<I, M, TSansDernier<A...>> {};

// --- T
template <class I, auto M, class Milieu>
struct TFormeT_;
template <class I, auto M, class... A>
struct TFormeT_<I, M, TListeTypes<A...>> {
  static bool Appeler(A... a) {
    if ((EstTableauVide(a) || ...)) return true;
    return Executer<I>(
        [&](I& s) { return SansErreur((s.*M)(std::forward<A>(a)..., OOT_ContinuerSiErreur)); });
  }
};
template <class I, auto M, class Sig = decltype(M)>
struct TFormeT;
template <class I, auto M, class C, class... A>
struct TFormeT<I, M, Intf<IResultat> (C::*)(A...)> : TFormeT_<I, M, TSansDernier<A...>> {};

// --- S
template <class I, auto M, class Milieu>
struct TFormeS_;
template <class I, auto M, class... A>
struct TFormeS_<I, M, TListeTypes<A...>> {
  static bool Appeler(A... a) {
    if ((EstTableauVide(a) || ...)) return false;
    return Executer<I>(
        [&](I& s) { return AvecSucces((s.*M)(std::forward<A>(a)..., OOT_ContinuerSiErreur)); });
  }
};
template <class I, auto M, class Sig = decltype(M)>
struct TFormeS;
template <class I, auto M, class C, class... A>
struct TFormeS<I, M, Intf<IResultat> (C::*)(A...)> : TFormeS_<I, M, TSansDernier<A...>> {};

// --- N: the deletion of an array whose failed numbers the caller may want.
template <class I, auto M>
bool TraiterTableauAvecEchecs(std::span<const uint32_t> ATableau, TArrayOfNumero* AEchecs) {
  if (ATableau.empty()) return true;
  return Executer<I>([&](I& s) {
    Intf<IResultat> r = (s.*M)(ATableau, OOT_ContinuerSiErreur);
    if (AEchecs) {
      TArrayOfNumero echecs;
      echecs.DepuisTableau(NumerosEnEchec(r));
      AEchecs->AjouterTableau(echecs);
    }
    return SansErreur(r);
  });
}

}  // namespace traitements

// One treatment, named after the operation it calls.
#define KC_TRAITEMENT(FORME, I, OPERATION) \
  inline constexpr auto OPERATION = &::kc::traitements::TForme##FORME<I, &I::OPERATION>::Appeler;

}  // namespace kc
