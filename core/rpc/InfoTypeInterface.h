#pragma once
// Type information of service interfaces, written by the interface generator
// (codegen/) in place of the compiler's run-time type information.
//
// Two kinds of facts travel together:
// - what the 32-bit wire description needs: the kind of each type, its size
//   and its fields' offsets on the 32-bit platform (4-byte pointers, strings
//   and dynamic arrays), the ordinal and floating sub-kinds, set bounds,
//   interface GUIDs, parameter flags;
// - how our C++ value of the type is built, copied and walked (TTypeNatif),
//   which the parameter serialisers use to hold values in containers.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/object/Interface.h"
#include "core/object/Objet.h"

namespace kc {

class TCadreAppel;
class TConcentrateurDInterface;

// Kinds of types, as the descriptions of services tell them apart.
enum class TypeGenre : uint8_t {
  Inconnu,
  Entier,          // ordinal integers of 1, 2 or 4 bytes
  Caractere,       // one-byte character
  Enumeration,
  Flottant,
  ChaineCourte,    // not marshalled
  Ensemble,
  Classe,          // object reference
  Methode,         // method pointer, not marshalled
  CaractereLarge,  // 16-bit character
  Chaine,          // string (UTF-8 in memory and on the wire)
  ChaineLarge,     // wide string (UTF-16 in memory)
  Variant,         // not marshalled
  Tableau,         // static array
  Enregistrement,  // record
  Interface,
  Int64,
  TableauDynamique,
  Pointeur,        // not marshalled
  ReferenceClasse, // not marshalled
};

// Ordinal sub-kinds (size and sign in memory).
enum class TypeOrdinal : uint8_t { OctetSigne, Octet, MotSigne, Mot, LongSigne, LongNonSigne };
// Floating sub-kinds.
enum class TypeFlottant : uint8_t { Simple, Double, Etendu, Comp, Monnaie };

// Flags of a parameter as declared.
enum DrapeauxParametre : uint8_t {
  dpVar = 1,         // var: by reference, in and out
  dpConst = 2,       // const
  dpTableau = 4,     // open array ("array of T" in a parameter list)
  dpAdresse = 8,     // passed by address (object references)
  dpReference = 16,  // not used by the generator
  dpSortie = 32,     // out
};

// How our C++ value of a type is built and walked. Every operation takes the
// address of a value of the type. The array operations are set for
// std::vector<T> (dynamic arrays), std::array<T, N> (static arrays) and
// std::span<T> (open arrays).
struct TTypeNatif {
  size_t Taille = 0;
  size_t Alignement = 1;
  void (*Construire)(void* p) = nullptr;
  void (*Detruire)(void* p) = nullptr;
  void (*Copier)(const void* source, void* destination) = nullptr;
  void (*Reinitialiser)(void* p) = nullptr;
  size_t (*Nombre)(const void* p) = nullptr;
  void* (*Element)(void* p, size_t i) = nullptr;
  void (*Redimensionner)(void* p, size_t n) = nullptr;         // vector only
  void (*Pointer)(void* p, void* donnees, size_t n) = nullptr;  // span only
  // After raw bytes were read into the value: makes it a valid value (a
  // Boolean byte other than 0 becomes true, a set loses the bits outside its
  // bounds).
  void (*Normaliser)(void* p) = nullptr;
  // Object references (C*, C deriving from TObjet): the object as TObjet, and
  // storing one (false when it is not a C).
  TObjet* (*VersObjet)(const void* p) = nullptr;
  bool (*DepuisObjet)(void* p, TObjet* objet) = nullptr;
};

namespace natif {

template <class T>
struct EstVector : std::false_type {};
template <class T, class A>
struct EstVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};
template <class T>
struct EstSpan : std::false_type {};
template <class T>
struct EstSpan<std::span<T>> : std::true_type {
  using Element = std::remove_const_t<T>;
};
template <class T>
struct EstArray : std::false_type {};
template <class T, size_t N>
struct EstArray<std::array<T, N>> : std::true_type {};

template <class T>
constexpr TTypeNatif Construire() {
  TTypeNatif n;
  n.Taille = sizeof(T);
  n.Alignement = alignof(T);
  n.Construire = [](void* p) { new (p) T(); };
  n.Detruire = [](void* p) { static_cast<T*>(p)->~T(); };
  n.Copier = [](const void* s, void* d) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
  n.Reinitialiser = [](void* p) { *static_cast<T*>(p) = T(); };
  if constexpr (std::is_same_v<T, bool>) {
    n.Normaliser = [](void* p) {
      unsigned char o;
      std::memcpy(&o, p, 1);
      o = o != 0;
      std::memcpy(p, &o, 1);
    };
  }
  // Sets (EnumSet): bits read outside the element bounds are dropped.
  if constexpr (requires(const T& v) { T::DepuisOctets(v.Octets().data()); }) {
    n.Normaliser = [](void* p) {
      T* v = static_cast<T*>(p);
      *v = T::DepuisOctets(v->Octets().data());
    };
  }
  if constexpr (std::is_pointer_v<T> && std::is_base_of_v<TObjet, std::remove_pointer_t<T>>) {
    using C = std::remove_pointer_t<T>;
    n.VersObjet = [](const void* p) -> TObjet* { return *static_cast<C* const*>(p); };
    n.DepuisObjet = [](void* p, TObjet* o) {
      C* c = nullptr;
      if constexpr (std::is_same_v<C, TObjet>)
        c = o;
      else
        c = dynamic_cast<C*>(o);
      if (o && !c) return false;
      *static_cast<C**>(p) = c;
      return true;
    };
  }
  if constexpr (EstVector<T>::value) {
    static_assert(!std::is_same_v<T, std::vector<bool>>, "vector<bool> has no addressable elements");
    n.Nombre = [](const void* p) { return static_cast<const T*>(p)->size(); };
    n.Element = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
    n.Redimensionner = [](void* p, size_t c) { static_cast<T*>(p)->resize(c); };
  } else if constexpr (EstSpan<T>::value) {
    using E = typename EstSpan<T>::Element;
    n.Nombre = [](const void* p) { return static_cast<const T*>(p)->size(); };
    n.Element = [](void* p, size_t i) -> void* {
      return const_cast<E*>(static_cast<const E*>(&(*static_cast<T*>(p))[i]));
    };
    n.Pointer = [](void* p, void* d, size_t c) { *static_cast<T*>(p) = T(static_cast<E*>(d), c); };
  } else if constexpr (EstArray<T>::value) {
    n.Nombre = [](const void* p) { return static_cast<const T*>(p)->size(); };
    n.Element = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
  }
  return n;
}

template <class T>
inline constexpr TTypeNatif De = Construire<T>();

}  // namespace natif

// The C++ operations of type T.
template <class T>
constexpr const TTypeNatif* NatifDe() {
  return &natif::De<T>;
}

struct TInfoTypeService;
struct TInfoInterfaceType;

// One field of a record: its name, its offset on the 32-bit platform (what the
// descriptions carry) and how to reach it in our C++ struct.
struct TInfoChampType {
  const char* Nom = "";
  const TInfoTypeService* Type = nullptr;
  int32_t Offset = 0;
  void* (*Acces)(void* enregistrement) = nullptr;
};

// The type information of one type.
struct TInfoTypeService {
  TypeGenre Genre = TypeGenre::Inconnu;
  const char* Nom = "";
  // Size on the 32-bit platform: of the value for ordinals, floats, sets,
  // records and static arrays.
  int32_t Taille = 0;
  TypeOrdinal Ordinal = TypeOrdinal::LongSigne;
  TypeFlottant Flottant = TypeFlottant::Double;
  // Bounds of an enumeration, or of the element type of a set.
  int32_t Min = 0;
  int32_t Max = 0;
  // Element type of static and dynamic arrays (null: none described), or of
  // a set.
  const TInfoTypeService* Element = nullptr;
  int32_t NombreElements = 0;  // static arrays
  int32_t TailleElement = 0;   // dynamic arrays whose element is not described
  TGUID Guid{};                // interfaces
  // Record fields in declaration order; ChampsGeres when one of them (or of
  // their own fields) holds a string, an interface or a dynamic array.
  std::span<const TInfoChampType> Champs{};
  bool ChampsGeres = false;
  // The methods of an interface, with its generated proxy and dispatcher.
  const TInfoInterfaceType* Interface = nullptr;
  // Our C++ value of the type (null: not marshalled from C++).
  const TTypeNatif* Natif = nullptr;
};

// One parameter of an interface method as declared. For an open array, Type
// is the element's type and NatifTableauOuvert the operations of our
// std::span<T>.
struct TInfoParametreType {
  const char* Nom = "";
  uint8_t Drapeaux = 0;
  const TInfoTypeService* Type = nullptr;
  const TTypeNatif* NatifTableauOuvert = nullptr;
};

// One method as declared: name, result type (null for a procedure),
// parameters in order, and the special rights it requires.
struct TInfoMethodeType {
  const char* Nom = "";
  const TInfoTypeService* Resultat = nullptr;
  std::span<const TInfoParametreType> Parametres{};
  int32_t AutorisationsSpeciales = 0;
};

// The methods of an interface from index 3 on (after QueryInterface, _AddRef
// and _Release), its generated proxy and its dispatcher.
struct TInfoInterfaceType {
  std::span<const TInfoMethodeType> Methodes{};
  // Builds the proxy that implements the interface by calling
  // hub->Invoquer(index, frame) for every method; destroyed with DetruireProxy.
  IInterface* (*CreerProxy)(TConcentrateurDInterface* hub) = nullptr;
  void (*DetruireProxy)(IInterface* proxy) = nullptr;
  // Replays a call described by a frame on `cible` (a pointer to this
  // interface, given as IInterface). Methods 0 to 2 are not replayed.
  void (*Dispatcher)(IInterface* cible, int32_t indice, TCadreAppel& cadre) = nullptr;
};

}  // namespace kc
