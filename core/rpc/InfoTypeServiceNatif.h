#pragma once
// Type information of service parameters (TInfoTypeService) for value types
// declared in C++ rather than in an interface source: records described with
// BOOST_DESCRIBE_STRUCT, enumerations, sets, fixed and dynamic arrays, the
// fixed-capacity strings and the scrambled logins and passwords.
//
// InfoTypeServiceDe<T>() is a constant expression: the information is built
// at compile time, once per type, so that generated descriptions can point
// at it from their own constant tables. The 32-bit layout (sizes, field
// offsets) follows the rules of the interface sources (codegen/README.md):
// fields aligned on their size (at most 8), a record's size rounded to its
// largest alignment, strings, dynamic arrays and interfaces 4 bytes.
//
// A type of another kind gets its information from a specialisation of
// TTypeServiceNatif<T> giving its 32-bit size and alignment, whether it holds
// managed data, and its information:
//
//   template <> struct kc::TTypeServiceNatif<MonType> {
//     static constexpr int32_t Taille = 8, Alignement = 1;
//     static constexpr bool Gere = false;
//     static constexpr TInfoTypeService Info = ...;
//   };
//
// A type that is neither described nor specialised does not compile.

#include <array>
#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/EnumSet.h"
#include "core/base/Guid.h"
#include "core/crypto/LoginChiffre.h"
#include "core/rpc/InfoTypeInterface.h"
#include "core/rpc/InfoTypesDeBase.h"
#include "core/stream/Empreintes.h"
#include "core/xi/ChaineCourte.h"

namespace kc {

template <class T, class Enable = void>
struct TTypeServiceNatif;

// The information of T; a constant expression.
template <class T>
constexpr const TInfoTypeService* InfoTypeServiceDe() {
  return &TTypeServiceNatif<std::remove_cv_t<T>>::Info;
}

// Its alignment and size on the 32-bit platform, and whether its values hold
// managed data (strings, dynamic arrays, interfaces), directly or in their
// fields or elements.
template <class T>
constexpr int32_t AlignementServiceDe() {
  return TTypeServiceNatif<std::remove_cv_t<T>>::Alignement;
}
template <class T>
constexpr int32_t TailleServiceDe() {
  return TTypeServiceNatif<std::remove_cv_t<T>>::Taille;
}
template <class T>
constexpr bool GereServiceDe() {
  return TTypeServiceNatif<std::remove_cv_t<T>>::Gere;
}

namespace infonatif {

// The unqualified name of T ("TypeRessource", "EnumSet<...>"), from the
// compiler's text of this function's signature, held in static storage.
template <class T>
constexpr std::string_view NomBrut() {
  std::string_view s = __PRETTY_FUNCTION__;
  const std::string_view debut = "T = ";
  size_t i = s.find(debut);
  if (i == std::string_view::npos) return "?";
  s.remove_prefix(i + debut.size());
  size_t fin = s.find_first_of(";]");
  if (fin != std::string_view::npos) s = s.substr(0, fin);
  if (s.substr(0, 4) == "kc::") s.remove_prefix(4);
  return s;
}

template <class T>
struct Nom {
  static constexpr std::string_view Brut = NomBrut<T>();
  static constexpr auto Texte = [] {
    std::array<char, Brut.size() + 1> t{};
    for (size_t i = 0; i < Brut.size(); ++i) t[i] = Brut[i];
    return t;
  }();
};

template <class T>
constexpr const char* NomDe() {
  return Nom<T>::Texte.data();
}

constexpr TypeOrdinal OrdinalDe(size_t taille, bool signe) {
  if (taille == 1) return signe ? TypeOrdinal::OctetSigne : TypeOrdinal::Octet;
  if (taille == 2) return signe ? TypeOrdinal::MotSigne : TypeOrdinal::Mot;
  return signe ? TypeOrdinal::LongSigne : TypeOrdinal::LongNonSigne;
}

// int32_t, as the 32-bit descriptions hold bounds (Cardinal bounds wrap).
constexpr int32_t Borne(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

template <class T>
constexpr TInfoTypeService Predefini(const TInfoTypeService& modele) {
  TInfoTypeService t = modele;
  t.Natif = NatifDe<T>();
  return t;
}

// Bounds of an enumeration: its described values, else its underlying range
// (0..255 for one byte).
template <class E>
constexpr int64_t MinEnum() {
  if constexpr (boost::describe::has_describe_enumerators<E>::value) {
    int64_t m = INT64_MAX;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
      if (static_cast<int64_t>(d.value) < m) m = static_cast<int64_t>(d.value);
    });
    return m;
  } else {
    return 0;
  }
}
template <class E>
constexpr int64_t MaxEnum() {
  if constexpr (boost::describe::has_describe_enumerators<E>::value) {
    int64_t m = INT64_MIN;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
      if (static_cast<int64_t>(d.value) > m) m = static_cast<int64_t>(d.value);
    });
    return m;
  } else {
    return sizeof(E) >= 4 ? INT32_MAX : (int64_t{1} << (8 * sizeof(E))) - 1;
  }
}

// 32-bit layout of a described record.
struct Disposition {
  int32_t Taille = 0;
  int32_t Alignement = 1;
  bool Geres = false;
};

template <class T, class D>
void* AccesMembre(void* r) {
  return &(static_cast<T*>(r)->*D::pointer);
}

template <class T, class D>
using TypeMembre = std::remove_cvref_t<decltype(std::declval<T&>().*D::pointer)>;

template <class T, template <class...> class L, class... D>
constexpr std::array<TInfoChampType, sizeof...(D)> ChampsDe(L<D...>) {
  std::array<TInfoChampType, sizeof...(D)> champs{};
  const TInfoTypeService* types[] = {InfoTypeServiceDe<TypeMembre<T, D>>()..., nullptr};
  const int32_t tailles[] = {TailleServiceDe<TypeMembre<T, D>>()..., 0};
  const int32_t alignements[] = {AlignementServiceDe<TypeMembre<T, D>>()..., 1};
  const char* noms[] = {D::name..., nullptr};
  void* (*acces[])(void*) = {&AccesMembre<T, D>..., nullptr};
  int32_t offset = 0;
  for (size_t i = 0; i < sizeof...(D); ++i) {
    int32_t a = alignements[i] > 8 ? 8 : alignements[i];
    offset = (offset + a - 1) / a * a;
    champs[i] = TInfoChampType{noms[i], types[i], offset, acces[i]};
    offset += tailles[i];
  }
  return champs;
}

template <class T, template <class...> class L, class... D>
constexpr Disposition DispositionDe(L<D...>) {
  Disposition d;
  const int32_t tailles[] = {TailleServiceDe<TypeMembre<T, D>>()..., 0};
  const bool geres[] = {GereServiceDe<TypeMembre<T, D>>()..., false};
  const int32_t alignements[] = {AlignementServiceDe<TypeMembre<T, D>>()..., 1};
  int32_t offset = 0;
  for (size_t i = 0; i < sizeof...(D); ++i) {
    int32_t a = alignements[i] > 8 ? 8 : alignements[i];
    offset = (offset + a - 1) / a * a;
    offset += tailles[i];
    if (a > d.Alignement) d.Alignement = a;
    d.Geres = d.Geres || geres[i];
  }
  d.Taille = (offset + d.Alignement - 1) / d.Alignement * d.Alignement;
  return d;
}

template <class T>
using Membres = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;

}  // namespace infonatif

// --- predefined types

// The shared descriptions of InfoTypesDeBase.h.
#define KC_TYPE_SERVICE_PREDEFINI(TYPE, INFO, TAILLE, ALIGNEMENT, GERE)                          \
  template <>                                                                                    \
  struct TTypeServiceNatif<TYPE> {                                                               \
    static constexpr int32_t Taille = TAILLE;                                                    \
    static constexpr int32_t Alignement = ALIGNEMENT;                                            \
    static constexpr bool Gere = GERE;                                                           \
    static constexpr const TInfoTypeService& Info = infotype::INFO;                              \
  };
KC_TYPE_SERVICE_PREDEFINI(bool, Boolean, 1, 1, false)
KC_TYPE_SERVICE_PREDEFINI(int8_t, ShortInt, 1, 1, false)
KC_TYPE_SERVICE_PREDEFINI(uint8_t, Byte, 1, 1, false)
KC_TYPE_SERVICE_PREDEFINI(int16_t, SmallInt, 2, 2, false)
KC_TYPE_SERVICE_PREDEFINI(uint16_t, Word, 2, 2, false)
KC_TYPE_SERVICE_PREDEFINI(int32_t, Integer, 4, 4, false)
KC_TYPE_SERVICE_PREDEFINI(uint32_t, Cardinal, 4, 4, false)
KC_TYPE_SERVICE_PREDEFINI(int64_t, Int64, 8, 8, false)
KC_TYPE_SERVICE_PREDEFINI(uint64_t, UInt64, 8, 8, false)
KC_TYPE_SERVICE_PREDEFINI(float, Single, 4, 4, false)
KC_TYPE_SERVICE_PREDEFINI(double, Double, 8, 8, false)
KC_TYPE_SERVICE_PREDEFINI(TDateTime, DateTime, 8, 8, false)
KC_TYPE_SERVICE_PREDEFINI(char, AnsiChar, 1, 1, false)
KC_TYPE_SERVICE_PREDEFINI(char16_t, Char, 2, 2, false)
KC_TYPE_SERVICE_PREDEFINI(std::string, String, 4, 4, true)
KC_TYPE_SERVICE_PREDEFINI(std::u16string, WideString, 4, 4, true)
KC_TYPE_SERVICE_PREDEFINI(TGUID, Guid, 16, 4, false)
#undef KC_TYPE_SERVICE_PREDEFINI

// --- enumerations: 1, 2 or 4 bytes as their C++ type

template <class E>
struct TTypeServiceNatif<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr int32_t Taille = static_cast<int32_t>(sizeof(E));
  static constexpr int32_t Alignement = Taille;
  static constexpr bool Gere = false;
  static constexpr TInfoTypeService Info = [] {
    TInfoTypeService t;
    t.Genre = TypeGenre::Enumeration;
    t.Nom = infonatif::NomDe<E>();
    t.Taille = static_cast<int32_t>(sizeof(E));
    t.Ordinal = infonatif::OrdinalDe(sizeof(E), false);
    t.Min = infonatif::Borne(infonatif::MinEnum<E>());
    t.Max = infonatif::Borne(infonatif::MaxEnum<E>());
    t.Natif = NatifDe<E>();
    return t;
  }();
};

// --- sets: their stored bytes; a set of 3 takes 4 on the 32-bit platform

template <class E, int Min, int Max>
struct TTypeServiceNatif<EnumSet<E, Min, Max>> {
  using S = EnumSet<E, Min, Max>;
  static constexpr int32_t Taille = S::Taille == 3 ? 4 : static_cast<int32_t>(S::Taille);
  static constexpr int32_t Alignement = (Taille == 1 || Taille == 2 || Taille == 4) ? Taille : 1;
  static constexpr bool Gere = false;
  // The element type: the set's own bounds.
  static constexpr TInfoTypeService Element = [] {
    TInfoTypeService t;
    t.Genre = std::is_enum_v<E> ? TypeGenre::Enumeration : TypeGenre::Entier;
    t.Nom = infonatif::NomDe<E>();
    t.Taille = static_cast<int32_t>(sizeof(E));
    t.Ordinal = infonatif::OrdinalDe(sizeof(E), false);
    t.Min = Min;
    t.Max = Max;
    t.Natif = NatifDe<E>();
    return t;
  }();
  static constexpr TInfoTypeService Info = [] {
    TInfoTypeService t;
    t.Genre = TypeGenre::Ensemble;
    t.Nom = infonatif::NomDe<S>();
    t.Taille = Taille;
    t.Min = Min;
    t.Max = Max;
    t.Element = &Element;
    t.Natif = NatifDe<S>();
    return t;
  }();
};

// --- arrays

template <class T, size_t N>
struct TTypeServiceNatif<std::array<T, N>> {
  static constexpr int32_t Taille = static_cast<int32_t>(N) * TailleServiceDe<T>();
  static constexpr int32_t Alignement = AlignementServiceDe<T>();
  static constexpr bool Gere = GereServiceDe<T>();
  static constexpr TInfoTypeService Info = [] {
    TInfoTypeService t;
    t.Genre = TypeGenre::Tableau;
    t.Nom = "array";
    t.Taille = Taille;
    t.Element = InfoTypeServiceDe<T>();
    t.NombreElements = static_cast<int32_t>(N);
    t.Natif = NatifDe<std::array<T, N>>();
    return t;
  }();
};

template <class T>
struct TTypeServiceNatif<std::vector<T>, std::enable_if_t<!std::is_same_v<T, bool>>> {
  static constexpr int32_t Taille = 4;
  static constexpr int32_t Alignement = 4;
  static constexpr bool Gere = true;
  static constexpr TInfoTypeService Info = [] {
    TInfoTypeService t;
    t.Genre = TypeGenre::TableauDynamique;
    t.Nom = "array of";
    t.Taille = 4;
    t.Element = InfoTypeServiceDe<T>();
    t.Natif = NatifDe<std::vector<T>>();
    return t;
  }();
};

// --- records described with BOOST_DESCRIBE_STRUCT: inherited fields first

template <class T>
struct TTypeServiceNatif<T, std::enable_if_t<boost::describe::has_describe_members<T>::value && !std::is_enum_v<T>>> {
  static constexpr infonatif::Disposition Disposition = infonatif::DispositionDe<T>(infonatif::Membres<T>{});
  static constexpr auto Champs = infonatif::ChampsDe<T>(infonatif::Membres<T>{});
  static constexpr int32_t Taille = Disposition.Taille;
  static constexpr int32_t Alignement = Disposition.Alignement;
  static constexpr bool Gere = Disposition.Geres;
  static constexpr TInfoTypeService Info = [] {
    TInfoTypeService t;
    t.Genre = TypeGenre::Enregistrement;
    t.Nom = infonatif::NomDe<T>();
    t.Taille = Disposition.Taille;
    t.Champs = std::span<const TInfoChampType>(Champs.data(), Champs.size());
    t.ChampsGeres = Disposition.Geres;
    t.Natif = NatifDe<T>();
    return t;
  }();
};

// --- fixed-capacity strings: a 16-bit length and N UTF-16 characters, sent
// as their bytes

template <size_t N>
struct TTypeServiceNatif<TypeChaineCourte<N>> {
  static_assert(sizeof(TypeChaineCourte<N>) == 2 + 2 * N, "a fixed string is its stored bytes");
  static constexpr int32_t Taille = static_cast<int32_t>(2 + 2 * N);
  static constexpr int32_t Alignement = 2;
  static constexpr bool Gere = false;
  static constexpr TInfoTypeService Info = [] {
    TInfoTypeService t;
    t.Genre = TypeGenre::Tableau;
    t.Nom = infonatif::NomDe<TypeChaineCourte<N>>();
    t.Taille = Taille;
    t.NombreElements = static_cast<int32_t>(N + 1);
    t.Natif = NatifDe<TypeChaineCourte<N>>();
    return t;
  }();
};

// --- MD5 prints: their 16 bytes, as a GUID

template <>
struct TTypeServiceNatif<TypeEmpreinteMD5> {
  static_assert(sizeof(TypeEmpreinteMD5) == 16, "an MD5 print is its 16 bytes");
  static constexpr int32_t Taille = 16;
  static constexpr int32_t Alignement = 4;
  static constexpr bool Gere = false;
  static constexpr TInfoTypeService Info = [] {
    TInfoTypeService t;
    t.Genre = TypeGenre::Tableau;
    t.Nom = "TypeEmpreinteMD5";
    t.Taille = 16;
    t.NombreElements = 16;
    t.Natif = NatifDe<TypeEmpreinteMD5>();
    return t;
  }();
};

// --- scrambled login and password: the scrambled bytes (a dynamic array of
// bytes) and the comparison mode

namespace infonatif {

template <class T>
struct ValeurChiffree {
  static constexpr TInfoChampType Champs[] = {
      {"FValeurChiffree", InfoTypeServiceDe<std::vector<uint8_t>>(), 0,
       [](void* r) -> void* { return &static_cast<T*>(r)->FValeurChiffree; }},
      {"FModeComparaison", &infotype::Cardinal, 4,
       [](void* r) -> void* { return &static_cast<T*>(r)->FModeComparaison; }},
  };
  static constexpr TInfoTypeService Info = [] {
    TInfoTypeService t;
    t.Genre = TypeGenre::Enregistrement;
    t.Nom = NomDe<T>();
    t.Taille = 8;
    t.Champs = Champs;
    t.ChampsGeres = true;
    t.Natif = NatifDe<T>();
    return t;
  }();
};

}  // namespace infonatif

template <>
struct TTypeServiceNatif<TypeLoginChiffre> {
  static constexpr int32_t Taille = 8;
  static constexpr int32_t Alignement = 4;
  static constexpr bool Gere = true;
  static constexpr const TInfoTypeService& Info = infonatif::ValeurChiffree<TypeLoginChiffre>::Info;
};
template <>
struct TTypeServiceNatif<TypeMotDePasseChiffre> {
  static constexpr int32_t Taille = 8;
  static constexpr int32_t Alignement = 4;
  static constexpr bool Gere = true;
  static constexpr const TInfoTypeService& Info = infonatif::ValeurChiffree<TypeMotDePasseChiffre>::Info;
};

}  // namespace kc
