#pragma once
// TInfoType: the description of a value's type that the formatters use to
// write and read a value given by its address (EcrireValeur / LireValeur):
// integers, floats, strings, class references, enumerations, sets and dynamic
// arrays (std::vector). Descriptions are built once, as constants:
//
//   InfoTypeDe<int32_t>()
//   static constexpr TInfoType kInfoMonEnum = FaireInfoTypeEnumeration<TMonEnum>("TMonEnum", 0, 3);
//   static constexpr TInfoType kInfoJours = FaireInfoTypeEnsemble("TJours", 1, 7);
//   static constexpr TInfoType kInfoTab = FaireInfoTypeTableau<int32_t>("TTab", &InfoTypeDe<int32_t>());

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/base/DateTime.h"
#include "core/object/Objet.h"

namespace kc {

enum class TGenreType {
  Entier,           // integers up to 32 bits (TTypeOrdinal gives the width and sign)
  Caractere,        // a 16-bit character
  Enumeration,      // ordinal of 1, 2 or 4 bytes in memory, bounds Min..Max
  Flottant,         // TTypeFlottant gives the width
  Chaine,           // std::string (UTF-8)
  Ensemble,         // a set of the elements Min..Max (bits in memory)
  Classe,           // a class reference (TClasse)
  Int64,            // a signed 64-bit integer
  TableauDynamique, // std::vector of Element
  Enregistrement,   // a record: not written by the formatters
  Variant,          // a variant: not written by the formatters
  Interface,        // an interface reference: not written by the formatters
};

enum class TTypeOrdinal { SByte, UByte, SWord, UWord, SLong, ULong };
enum class TTypeFlottant { Single, Double, Extended, Comp, Currency };

struct TInfoType {
  TGenreType Genre;
  const char* Nom;
  TTypeOrdinal TypeOrdinal = TTypeOrdinal::SLong;  // Entier, Enumeration (memory size)
  TTypeFlottant TypeFlottant = TTypeFlottant::Double;
  int64_t Min = 0, Max = 0;  // Entier, Enumeration; Ensemble: the bounds of the element type
  // TableauDynamique: the element type (null when the elements carry no
  // description) and the operations on the vector.
  const TInfoType* Element = nullptr;
  size_t TailleElement = 0;
  size_t (*Longueur)(const void* tableau) = nullptr;
  void (*SetLongueur)(void* tableau, size_t n) = nullptr;
  void* (*Donnees)(void* tableau) = nullptr;
  // Enumeration: the names of the values Min..Max (null when not known);
  // the text formatters write an enumeration by name.
  const char* const* Noms = nullptr;

  // Bytes of an ordinal in memory (1, 2 or 4).
  size_t TailleOrdinal() const {
    switch (TypeOrdinal) {
      case TTypeOrdinal::SByte:
      case TTypeOrdinal::UByte: return 1;
      case TTypeOrdinal::SWord:
      case TTypeOrdinal::UWord: return 2;
      default: return 4;
    }
  }
  // Bytes of a set in memory and in the stream: (Max div 8) - (Min div 8) + 1.
  size_t TailleEnsemble() const { return static_cast<size_t>(Max / 8 - Min / 8 + 1); }
  const char* NomGenre() const;
};

inline const char* TInfoType::NomGenre() const {
  switch (Genre) {
    case TGenreType::Entier: return "Entier";
    case TGenreType::Caractere: return "Caractere";
    case TGenreType::Enumeration: return "Enumeration";
    case TGenreType::Flottant: return "Flottant";
    case TGenreType::Chaine: return "Chaine";
    case TGenreType::Ensemble: return "Ensemble";
    case TGenreType::Classe: return "Classe";
    case TGenreType::Int64: return "Int64";
    case TGenreType::TableauDynamique: return "TableauDynamique";
    case TGenreType::Enregistrement: return "Enregistrement";
    case TGenreType::Variant: return "Variant";
    case TGenreType::Interface: return "Interface";
  }
  return "?";
}

namespace detail {
template <class T>
constexpr TTypeOrdinal TypeOrdinalDe() {
  if constexpr (sizeof(T) == 1) return std::is_signed_v<T> ? TTypeOrdinal::SByte : TTypeOrdinal::UByte;
  else if constexpr (sizeof(T) == 2) return std::is_signed_v<T> ? TTypeOrdinal::SWord : TTypeOrdinal::UWord;
  else return std::is_signed_v<T> ? TTypeOrdinal::SLong : TTypeOrdinal::ULong;
}
}  // namespace detail

// The description of a type of the table above.
template <class T>
constexpr TInfoType FaireInfoTypeDe() {
  if constexpr (std::is_same_v<T, bool>) {
    return TInfoType{TGenreType::Enumeration, "Boolean", TTypeOrdinal::UByte, TTypeFlottant::Double, 0, 1};
  } else if constexpr (std::is_same_v<T, char16_t>) {
    return TInfoType{TGenreType::Caractere, "Char", TTypeOrdinal::UWord};
  } else if constexpr (std::is_same_v<T, int64_t>) {
    return TInfoType{TGenreType::Int64, "Int64"};
  } else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) {
    return TInfoType{TGenreType::Entier, "Integer", detail::TypeOrdinalDe<T>()};
  } else if constexpr (std::is_same_v<T, float>) {
    return TInfoType{TGenreType::Flottant, "Single", TTypeOrdinal::SLong, TTypeFlottant::Single};
  } else if constexpr (std::is_same_v<T, double>) {
    return TInfoType{TGenreType::Flottant, "Double", TTypeOrdinal::SLong, TTypeFlottant::Double};
  } else if constexpr (std::is_same_v<T, long double>) {
    return TInfoType{TGenreType::Flottant, "Extended", TTypeOrdinal::SLong, TTypeFlottant::Extended};
  } else if constexpr (std::is_same_v<T, TDateTime>) {
    static_assert(sizeof(TDateTime) == sizeof(double));
    return TInfoType{TGenreType::Flottant, "TDateTime", TTypeOrdinal::SLong, TTypeFlottant::Double};
  } else if constexpr (std::is_same_v<T, std::string>) {
    return TInfoType{TGenreType::Chaine, "string"};
  } else if constexpr (std::is_same_v<T, TClasse>) {
    return TInfoType{TGenreType::Classe, "TClass"};
  } else {
    static_assert(sizeof(T) == 0, "no type description for this type");
  }
}

template <class T>
inline constexpr TInfoType kInfoTypeDe = FaireInfoTypeDe<T>();

template <class T>
constexpr const TInfoType& InfoTypeDe() {
  return kInfoTypeDe<T>;
}

// An enumeration of bounds min..max, stored in memory as E, with the names
// of its values (noms[i] for the value min + i).
template <class E>
constexpr TInfoType FaireInfoTypeEnumerationNommee(const char* nom, int64_t min, int64_t max, const char* const* noms) {
  static_assert(std::is_enum_v<E> && (sizeof(E) == 1 || sizeof(E) == 2 || sizeof(E) == 4));
  using U = std::make_unsigned_t<std::underlying_type_t<E>>;
  TInfoType t{TGenreType::Enumeration, nom, detail::TypeOrdinalDe<U>(), TTypeFlottant::Double, min, max};
  t.Noms = noms;
  return t;
}

// An enumeration of bounds min..max, stored in memory as E.
template <class E>
constexpr TInfoType FaireInfoTypeEnumeration(const char* nom, int64_t min, int64_t max) {
  static_assert(std::is_enum_v<E> && (sizeof(E) == 1 || sizeof(E) == 2 || sizeof(E) == 4));
  using U = std::make_unsigned_t<std::underlying_type_t<E>>;
  return TInfoType{TGenreType::Enumeration, nom, detail::TypeOrdinalDe<U>(), TTypeFlottant::Double, min, max};
}

// A set whose element type has the bounds min..max.
constexpr TInfoType FaireInfoTypeEnsemble(const char* nom, int64_t min, int64_t max) {
  return TInfoType{TGenreType::Ensemble, nom, TTypeOrdinal::UByte, TTypeFlottant::Double, min, max};
}

// A std::vector<T> whose elements are described by `element` (or carry no
// description when element is null).
template <class T>
constexpr TInfoType FaireInfoTypeTableau(const char* nom, const TInfoType* element) {
  TInfoType info{TGenreType::TableauDynamique, nom};
  info.Element = element;
  info.TailleElement = sizeof(T);
  info.Longueur = [](const void* t) { return static_cast<const std::vector<T>*>(t)->size(); };
  info.SetLongueur = [](void* t, size_t n) { static_cast<std::vector<T>*>(t)->resize(n); };
  info.Donnees = [](void* t) -> void* { return static_cast<std::vector<T>*>(t)->data(); };
  return info;
}

}  // namespace kc
