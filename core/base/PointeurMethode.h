#pragma once
// TPointeurMethode<R(A...)>: a method pointer, an object and one of its member
// functions, compared by both (what an event handler's or an order handler's
// identity is; a std::function has none). Calling an empty one does nothing
// and answers R's default value.

#include <cstring>
#include <type_traits>
#include <utility>

namespace kc {

template <class Sig>
class TPointeurMethode;

template <class R, class... A>
class TPointeurMethode<R(A...)> {
 public:
  TPointeurMethode() = default;
  template <class C>
  TPointeurMethode(C* objet, R (C::*methode)(A...)) : FObjet(objet) {
    Garder(methode);
    FAppel = [](void* o, const unsigned char* code, A... args) -> R {
      R (C::*m)(A...);
      std::memcpy(&m, code, sizeof(m));
      return (static_cast<C*>(o)->*m)(std::forward<A>(args)...);
    };
  }
  template <class C>
  TPointeurMethode(const C* objet, R (C::*methode)(A...) const) : FObjet(const_cast<C*>(objet)) {
    Garder(methode);
    FAppel = [](void* o, const unsigned char* code, A... args) -> R {
      R (C::*m)(A...) const;
      std::memcpy(&m, code, sizeof(m));
      return (static_cast<const C*>(o)->*m)(std::forward<A>(args)...);
    };
  }

  explicit operator bool() const { return FAppel != nullptr; }
  R operator()(A... args) const {
    if (!FAppel) return R();
    return FAppel(FObjet, FCode, std::forward<A>(args)...);
  }
  void* Objet() const { return FObjet; }

  friend bool operator==(const TPointeurMethode& a, const TPointeurMethode& b) {
    return a.FObjet == b.FObjet && a.FAppel == b.FAppel && std::memcmp(a.FCode, b.FCode, sizeof(FCode)) == 0;
  }

 private:
  template <class M>
  void Garder(M methode) {
    static_assert(sizeof(M) <= sizeof(FCode), "member function pointer too large");
    std::memcpy(FCode, &methode, sizeof(M));
  }

  void* FObjet = nullptr;
  // Identifies the class and the signature: one function per (class, form).
  R (*FAppel)(void*, const unsigned char*, A...) = nullptr;
  alignas(void*) unsigned char FCode[2 * sizeof(void*)] = {};
};

}  // namespace kc
