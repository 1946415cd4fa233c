#pragma once
// TObjet and TInfoClasse: the root of the objects that can be named, created
// by name and freed through a base reference, and their class references.
//
// A class that is created by name (serialisable objects, results, exceptions,
// orders) declares its class information once, in its body:
//
//   class TErreur : public TErreur_ {
//     KC_CLASSE(TErreur, TErreur_)
//     ...
//   };
//
// which gives it `ClasseInfo()` (its class reference: name, parent, factory,
// declaring operation of its family) and overrides `ClassType()`. The macro
// leaves the access at `public:`. Exceptions use KC_EXCEPTION, which also
// overrides `Lever()`. Nothing is registered by the macro: the meta-information
// registry learns classes from the initialisation routines (core/object/MetaInfo.h).

#include <atomic>
#include <cstdint>
#include <string_view>
#include <typeinfo>

namespace kc {

struct IInterface;
struct IMetaInfoClasse;
class TObjet;

struct TInfoClasse {
  // The class name as written ("TErreur"); its registry entry is upper-cased.
  const char* Nom;
  // The parent class; null for TObjet.
  const TInfoClasse* Parente;
  // Builds a new object of this very class for a reader: objects of the
  // interface-counted family get the given free-on-last-release flag (their
  // constructor may force it), exceptions are built empty. Null when the class
  // cannot be built by name (abstract, or no suitable constructor).
  TObjet* (*Fabrique)(bool libererSurDerniereRef);
  // The declaring operation of the class's family: attaches the family's
  // instantiators to the class entry. Null when the family declares nothing.
  void (*Declarer)(IMetaInfoClasse* entree);

  // The class's registry entry as last found (not counted; the registry holds
  // it), valid while the registry's generation is FGenerationEntree
  // (core/object/MetaInfo.cpp keeps both).
  mutable std::atomic<IMetaInfoClasse*> FEntree{nullptr};
  mutable std::atomic<uint32_t> FGenerationEntree{0};

  // True when this class is `ancetre` or derives from it.
  bool HeriteDe(const TInfoClasse* ancetre) const {
    for (const TInfoClasse* c = this; c; c = c->Parente)
      if (c == ancetre) return true;
    return false;
  }
};

// A class reference.
using TClasse = const TInfoClasse*;

class TObjet {
 public:
  static const TInfoClasse& ClasseInfo() {
    static const TInfoClasse info{"TObjet", nullptr, nullptr, nullptr};
    return info;
  }
  virtual TClasse ClassType() const { return &ClasseInfo(); }
  std::string_view ClassName() const { return ClassType()->Nom; }
  bool InheritsFrom(TClasse classe) const { return ClassType()->HeriteDe(classe); }

  // Called once the most derived constructor has finished.
  virtual void AfterConstruction() {}
  // The object's identity as IInterface (not counted), null when it has none.
  virtual IInterface* AsIInterface() { return nullptr; }
  // Destroys the object.
  virtual void Free() { delete this; }

 protected:
  TObjet() = default;
  TObjet(const TObjet&) = default;
  TObjet& operator=(const TObjet&) = default;
  virtual ~TObjet() = default;
};

template <class T>
TObjet* FabriquerObjet(bool libererSurDerniereRef) {
  T* p;
  if constexpr (requires(bool b) { new T(b); })
    p = new T(libererSurDerniereRef);
  else
    p = new T();
  p->AfterConstruction();
  return p;
}

template <class T>
constexpr TObjet* (*FabriqueDe())(bool) {
  if constexpr (requires(bool b) { new T(b); } || requires { new T(); })
    return &FabriquerObjet<T>;
  else
    return nullptr;
}

// The family's declaring operation: a static `DeclarerMetaInfoClasse(entry)`
// (serialisable objects) or `DeclarerInstanciateur(entry)` (serialisable
// exceptions), the nearest one in the class's ancestry.
template <class T>
constexpr void (*DeclarateurDe())(IMetaInfoClasse*) {
  if constexpr (requires(IMetaInfoClasse* e) { T::DeclarerMetaInfoClasse(e); })
    return [](IMetaInfoClasse* e) { T::DeclarerMetaInfoClasse(e); };
  else if constexpr (requires(IMetaInfoClasse* e) { T::DeclarerInstanciateur(e); })
    return [](IMetaInfoClasse* e) { T::DeclarerInstanciateur(e); };
  else
    return nullptr;
}

}  // namespace kc

#define KC_CLASSE(T, PARENT)                                                                         \
 public:                                                                                            \
  static const ::kc::TInfoClasse& ClasseInfo() {                                                    \
    static const ::kc::TInfoClasse info{#T, &PARENT::ClasseInfo(), ::kc::FabriqueDe<T>(),           \
                                        ::kc::DeclarateurDe<T>()};                                  \
    return info;                                                                                    \
  }                                                                                                 \
  ::kc::TClasse ClassType() const override { return &ClasseInfo(); }

#define KC_EXCEPTION(T, PARENT) \
  KC_CLASSE(T, PARENT)          \
  [[noreturn]] void Lever() const override { throw *this; }
