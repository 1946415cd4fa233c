#pragma once
// Run-time descriptions of record fields, built once per record type from its
// Boost.Describe declaration: a flat list of named fields (sub-records as
// "Adresse.Ville", arrays as "Notes[0]" or "Notes[Lundi]"), each with the
// comparer, serialiser and text form of its type, and comparators over
// several fields (the keys of indexes).
//
// Per-type behaviour comes from TTraitsChamp<T>. Adding a field type is one
// specialisation of it, for example:
//
//   template <> struct kc::TTraitsChamp<MonType> {
//     static constexpr TTypeKind Genre = TTypeKind::tkRecord;         // required
//     static int32_t Comparer(const MonType& a, const MonType& b);    // optional
//     static void Serialiser(int32_t mode, MonType& v, IFormatterTypesSimples& f);  // optional
//     static void ToStringRepr(const MonType& v, std::string& texte); // optional: its
//     static bool FromStrinRepr(MonType& v, std::string_view texte);  //   declared text form
//     static void Texte(const MonType& v, std::string& texte);        // optional: default text
//   };
//
// A specialisation decides everything for its type (a described record whose
// specialisation has the kind tkRecord still lists its members as sub-fields).
// Types without specialisation: records and enumerations declared with
// BOOST_DESCRIBE_STRUCT / BOOST_DESCRIBE_ENUM, arrays of one dimension
// (T[N], std::array, TTableauParEnum), and pointers to classes are described
// by the rules of this header; any other type has no information (no
// comparer, size -1).

#include <array>
#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/EnumSet.h"
#include "core/base/Exception.h"
#include "core/base/Guid.h"

namespace kc {

struct IFormatterTypesSimples;

// Kinds of types, as the field listings name them.
enum class TTypeKind : uint8_t {
  tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod, tkWChar,
  tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray, tkUString,
  tkClassRef, tkPointer, tkProcedure
};
BOOST_DESCRIBE_ENUM(TTypeKind, tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass,
                    tkMethod, tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64,
                    tkDynArray, tkUString, tkClassRef, tkPointer, tkProcedure)

std::string NomTypeKind(TTypeKind k);

// Negative when the value at a sorts first, 0 when equal, positive otherwise.
using TComparateur_ = int32_t (*)(const void* a, const void* b);
// Mode 0 writes the value to the formatter, any other mode reads it.
using TSerialiseur_ = void (*)(int32_t mode, void* valeur, IFormatterTypesSimples* formatter);
// The text form a type declares.
struct TStringRepr_ {
  void (*ToStringRepr)(const void* valeur, std::string& texte);
  bool (*FromStrinRepr)(void* valeur, std::string_view texte);
};
using TClassStringReprDecl = const TStringRepr_*;

struct TTypeInfo;
struct TMembreInfo {
  std::string Nom;
  size_t Offset;
  const TTypeInfo* Type;  // none when the member's type has no information
};

// What the program knows of one type.
struct TTypeInfo {
  std::string Nom;
  TTypeKind Genre = TTypeKind::tkUnknown;
  size_t Taille = 0;
  TComparateur_ Comparateur = nullptr;
  TSerialiseur_ Serialiseur = nullptr;
  TClassStringReprDecl StringRepr = nullptr;
  void (*Texte)(const void* valeur, std::string& texte) = nullptr;  // default text
  std::vector<TMembreInfo> Membres;                                 // records
  const TTypeInfo* Element = nullptr;                               // arrays of one dimension
  int32_t NbElements = 0;
  std::vector<std::string> NomsIndex;  // arrays indexed by an enumeration
  // Enumerations described with BOOST_DESCRIBE_ENUM: the least and greatest
  // values (AvecBornes false for other types).
  bool AvecBornes = false;
  int64_t ValeurMin = 0;
  int64_t ValeurMax = 0;
};

// The comparers of the basic types (-1, 0 or 1).
struct TBaseComparer {
  static int32_t ComparerAnsiChar(const void* a, const void* b);
  static int32_t ComparerBoolean(const void* a, const void* b);
  static int32_t ComparerByte(const void* a, const void* b);
  static int32_t ComparerCardinal(const void* a, const void* b);
  static int32_t ComparerWord(const void* a, const void* b);
  static int32_t ComparerChar(const void* a, const void* b);
  static int32_t ComparerInteger(const void* a, const void* b);
  static int32_t ComparerInt64(const void* a, const void* b);
  static int32_t ComparerDate(const void* a, const void* b);
  static int32_t ComparerReal(const void* a, const void* b);
  static int32_t ComparerTexte(const void* a, const void* b);  // std::string, case ignored
  static int32_t ComparerTObject(const void* a, const void* b);
  static int32_t ComparerTGUID(const void* a, const void* b);
  static int32_t ComparerBlob(const void* a, const void* b);  // std::vector<uint8_t>
};

// Per-type behaviour; see the header comment. No specialisation: no information.
template <class T, class Enable = void>
struct TTraitsChamp {};

// An array indexed by an enumeration (described with BOOST_DESCRIBE_ENUM):
// its element fields are named after the enumeration's values.
template <class I, class V>
struct TTableauParEnum {
  static constexpr int64_t Bas() {
    int64_t m = INT64_MAX;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<I>>([&](auto d) {
      if (static_cast<int64_t>(d.value) < m) m = static_cast<int64_t>(d.value);
    });
    return m;
  }
  static constexpr int64_t Haut() {
    int64_t m = INT64_MIN;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<I>>([&](auto d) {
      if (static_cast<int64_t>(d.value) > m) m = static_cast<int64_t>(d.value);
    });
    return m;
  }
  static constexpr size_t N = static_cast<size_t>(Haut() - Bas() + 1);

  V FValeurs[N]{};
  V& operator[](I i) { return FValeurs[static_cast<size_t>(static_cast<int64_t>(i) - Bas())]; }
  const V& operator[](I i) const { return FValeurs[static_cast<size_t>(static_cast<int64_t>(i) - Bas())]; }
  friend bool operator==(const TTableauParEnum&, const TTableauParEnum&) = default;
};

namespace detail {

template <class T>
concept AvecTraits = requires { TTraitsChamp<T>::Genre; };

template <class T>
struct EstStdArray : std::false_type {};
template <class E, size_t N>
struct EstStdArray<std::array<E, N>> : std::true_type {
  using Element = E;
  static constexpr size_t Taille = N;
};
template <class T>
struct EstTableauParEnum : std::false_type {};
template <class I, class V>
struct EstTableauParEnum<TTableauParEnum<I, V>> : std::true_type {
  using Index = I;
  using Element = V;
};

std::string NomDeType(const std::type_info& ti);
void TexteEntier(int64_t v, std::string& t);
void TexteNonSigne(uint64_t v, std::string& t);
void TexteReel(double v, std::string& t);
void TexteChar16(char16_t v, std::string& t);
const std::string& TexteIndefini();

template <class T>
const TTypeInfo* Construire();

}  // namespace detail

// The description of type T, built on first use; none for a type that has no
// information.
template <class T>
const TTypeInfo* InfoType() {
  using U = std::remove_cv_t<T>;
  if constexpr (detail::AvecTraits<U> || boost::describe::has_describe_members<U>::value ||
                boost::describe::has_describe_enumerators<U>::value || std::is_enum_v<U> ||
                std::is_array_v<U> || detail::EstStdArray<U>::value || detail::EstTableauParEnum<U>::value ||
                (std::is_pointer_v<U> && std::is_class_v<std::remove_pointer_t<U>>)) {
    static const TTypeInfo* info = detail::Construire<U>();
    return info;
  } else {
    return nullptr;
  }
}

namespace detail {

template <class T>
void AjouterMembres(TTypeInfo& ti) {
  static const T modele{};
  const char* base = reinterpret_cast<const char*>(&modele);
  using Membres = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;
  boost::mp11::mp_for_each<Membres>([&](auto d) {
    using M = std::remove_cvref_t<decltype(modele.*d.pointer)>;
    size_t offset = static_cast<size_t>(reinterpret_cast<const char*>(&(modele.*d.pointer)) - base);
    ti.Membres.push_back(TMembreInfo{d.name, offset, InfoType<M>()});
  });
}

template <class E>
void AjouterTableau(TTypeInfo& ti, size_t n) {
  ti.Genre = TTypeKind::tkArray;
  ti.Element = InfoType<E>();
  ti.NbElements = static_cast<int32_t>(n);
}

template <class T>
const TTypeInfo* Construire() {
  auto* ti = new TTypeInfo();  // lives as long as the process
  ti->Nom = NomDeType(typeid(T));
  ti->Taille = sizeof(T);
  if constexpr (AvecTraits<T>) {
    using Tr = TTraitsChamp<T>;
    ti->Genre = Tr::Genre;
    if constexpr (requires(const T& a) { Tr::Comparer(a, a); })
      ti->Comparateur = [](const void* a, const void* b) -> int32_t {
        return Tr::Comparer(*static_cast<const T*>(a), *static_cast<const T*>(b));
      };
    if constexpr (requires(T& a, IFormatterTypesSimples& f) { Tr::Serialiser(int32_t{0}, a, f); })
      ti->Serialiseur = [](int32_t mode, void* v, IFormatterTypesSimples* f) {
        Tr::Serialiser(mode, *static_cast<T*>(v), *f);
      };
    if constexpr (requires(const T& a, std::string& s) { Tr::ToStringRepr(a, s); }) {
      static const TStringRepr_ repr{
          [](const void* v, std::string& s) { Tr::ToStringRepr(*static_cast<const T*>(v), s); },
          [](void* v, std::string_view s) -> bool {
            if constexpr (requires(T& a, std::string_view t) { Tr::FromStrinRepr(a, t); })
              return Tr::FromStrinRepr(*static_cast<T*>(v), s);
            else
              return false;
          }};
      ti->StringRepr = &repr;
    }
    if constexpr (requires(const T& a, std::string& s) { Tr::Texte(a, s); })
      ti->Texte = [](const void* v, std::string& s) { Tr::Texte(*static_cast<const T*>(v), s); };
    if constexpr (boost::describe::has_describe_members<T>::value)
      if (ti->Genre == TTypeKind::tkRecord) AjouterMembres<T>(*ti);
    if constexpr (std::is_enum_v<T> && boost::describe::has_describe_enumerators<T>::value) {
      ti->AvecBornes = true;
      ti->ValeurMin = TTableauParEnum<T, char>::Bas();
      ti->ValeurMax = TTableauParEnum<T, char>::Haut();
    }
  } else if constexpr (boost::describe::has_describe_members<T>::value) {
    ti->Genre = TTypeKind::tkRecord;
    AjouterMembres<T>(*ti);
  } else if constexpr (std::is_enum_v<T>) {
    ti->Genre = TTypeKind::tkEnumeration;
    if constexpr (sizeof(T) == 1) ti->Comparateur = &TBaseComparer::ComparerByte;
    if constexpr (boost::describe::has_describe_enumerators<T>::value) {
      ti->AvecBornes = true;
      ti->ValeurMin = TTableauParEnum<T, char>::Bas();
      ti->ValeurMax = TTableauParEnum<T, char>::Haut();
    }
    ti->Texte = [](const void* v, std::string& s) {
      T e = *static_cast<const T*>(v);
      if constexpr (boost::describe::has_describe_enumerators<T>::value) {
        const char* nom = boost::describe::enum_to_string(e, nullptr);
        if (nom) {
          s = nom;
          return;
        }
      }
      TexteEntier(static_cast<int64_t>(e), s);
    };
  } else if constexpr (std::is_array_v<T>) {
    AjouterTableau<std::remove_extent_t<T>>(*ti, std::extent_v<T>);
  } else if constexpr (EstStdArray<T>::value) {
    AjouterTableau<typename EstStdArray<T>::Element>(*ti, EstStdArray<T>::Taille);
  } else if constexpr (EstTableauParEnum<T>::value) {
    using I = typename EstTableauParEnum<T>::Index;
    AjouterTableau<typename EstTableauParEnum<T>::Element>(*ti, T::N);
    ti->NomsIndex.resize(T::N);
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<I>>([&](auto d) {
      ti->NomsIndex[static_cast<size_t>(static_cast<int64_t>(d.value) - T::Bas())] = d.name;
    });
  } else if constexpr (std::is_pointer_v<T>) {
    ti->Genre = TTypeKind::tkClass;
    ti->Comparateur = &TBaseComparer::ComparerTObject;
  }
  return ti;
}

}  // namespace detail

// Basic types.
#define KC_TRAITS_CHAMP_SIMPLE(TYPE, GENRE, COMPARER, TEXTE)                                              \
  template <>                                                                                             \
  struct TTraitsChamp<TYPE> {                                                                             \
    static constexpr TTypeKind Genre = TTypeKind::GENRE;                                                  \
    static int32_t Comparer(const TYPE& a, const TYPE& b) { return TBaseComparer::COMPARER(&a, &b); }     \
    static void Texte(const TYPE& v, std::string& s) { TEXTE; }                                           \
    static void Serialiser(int32_t mode, TYPE& v, IFormatterTypesSimples& f);                             \
  };

KC_TRAITS_CHAMP_SIMPLE(uint32_t, tkInteger, ComparerCardinal, detail::TexteNonSigne(v, s))
KC_TRAITS_CHAMP_SIMPLE(int32_t, tkInteger, ComparerInteger, detail::TexteEntier(v, s))
KC_TRAITS_CHAMP_SIMPLE(uint16_t, tkInteger, ComparerWord, detail::TexteNonSigne(v, s))
KC_TRAITS_CHAMP_SIMPLE(bool, tkEnumeration, ComparerBoolean, s = v ? "True" : "False")
KC_TRAITS_CHAMP_SIMPLE(double, tkFloat, ComparerReal, detail::TexteReel(v, s))
KC_TRAITS_CHAMP_SIMPLE(char16_t, tkWChar, ComparerChar, detail::TexteChar16(v, s))
#undef KC_TRAITS_CHAMP_SIMPLE

template <>
struct TTraitsChamp<std::string> {
  static constexpr TTypeKind Genre = TTypeKind::tkUString;
  static int32_t Comparer(const std::string& a, const std::string& b) { return TBaseComparer::ComparerTexte(&a, &b); }
  static void Texte(const std::string& v, std::string& s) { s = v; }
  static void Serialiser(int32_t mode, std::string& v, IFormatterTypesSimples& f);
};
template <>
struct TTraitsChamp<TDateTime> {
  static constexpr TTypeKind Genre = TTypeKind::tkFloat;
  static int32_t Comparer(const TDateTime& a, const TDateTime& b) { return TBaseComparer::ComparerDate(&a, &b); }
  static void Texte(const TDateTime& v, std::string& s) { detail::TexteReel(v.Valeur(), s); }
  static void Serialiser(int32_t mode, TDateTime& v, IFormatterTypesSimples& f);
};
template <>
struct TTraitsChamp<char> {  // one-byte character
  static constexpr TTypeKind Genre = TTypeKind::tkChar;
  static int32_t Comparer(const char& a, const char& b) { return TBaseComparer::ComparerAnsiChar(&a, &b); }
  static void Texte(const char& v, std::string& s) { s.assign(1, v); }
};
template <>
struct TTraitsChamp<int64_t> {
  static constexpr TTypeKind Genre = TTypeKind::tkInt64;
  static int32_t Comparer(const int64_t& a, const int64_t& b) { return TBaseComparer::ComparerInt64(&a, &b); }
  static void Texte(const int64_t& v, std::string& s) { detail::TexteEntier(v, s); }
};
template <>
struct TTraitsChamp<uint64_t> {
  static constexpr TTypeKind Genre = TTypeKind::tkInt64;
  static void Texte(const uint64_t& v, std::string& s) { detail::TexteNonSigne(v, s); }
};
// Other integers compare by size, unsigned.
template <>
struct TTraitsChamp<uint8_t> {
  static constexpr TTypeKind Genre = TTypeKind::tkInteger;
  static int32_t Comparer(const uint8_t& a, const uint8_t& b) { return TBaseComparer::ComparerByte(&a, &b); }
  static void Texte(const uint8_t& v, std::string& s) { detail::TexteNonSigne(v, s); }
};
template <>
struct TTraitsChamp<int8_t> {
  static constexpr TTypeKind Genre = TTypeKind::tkInteger;
  static int32_t Comparer(const int8_t& a, const int8_t& b) { return TBaseComparer::ComparerByte(&a, &b); }
  static void Texte(const int8_t& v, std::string& s) { detail::TexteEntier(v, s); }
};
template <>
struct TTraitsChamp<int16_t> {
  static constexpr TTypeKind Genre = TTypeKind::tkInteger;
  static int32_t Comparer(const int16_t& a, const int16_t& b) { return TBaseComparer::ComparerWord(&a, &b); }
  static void Texte(const int16_t& v, std::string& s) { detail::TexteEntier(v, s); }
};
template <>
struct TTraitsChamp<TGUID> {
  static constexpr TTypeKind Genre = TTypeKind::tkRecord;
  static int32_t Comparer(const TGUID& a, const TGUID& b) { return TBaseComparer::ComparerTGUID(&a, &b); }
  static void Texte(const TGUID& v, std::string& s) { s = v.ToString(); }
};
template <>
struct TTraitsChamp<std::vector<uint8_t>> {
  static constexpr TTypeKind Genre = TTypeKind::tkDynArray;
  static int32_t Comparer(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    return TBaseComparer::ComparerBlob(&a, &b);
  }
};

// Sets of enumeration values: compared as the unsigned number their bytes
// make (last byte most significant); their text lists the members in
// ordinal order, by name when the enumeration is described, as "[a,b]".
// A set type that is stored in file records specialises TTraitsChamp from
// TTraitsChampEnsemble and adds its serialiser.
template <class E, int Min, int Max>
struct TTraitsChampEnsemble {
  using S = EnumSet<E, Min, Max>;
  static constexpr TTypeKind Genre = TTypeKind::tkSet;
  static int32_t Comparer(const S& a, const S& b) {
    for (size_t i = S::Taille; i-- > 0;)
      if (a.Octets()[i] != b.Octets()[i]) return a.Octets()[i] < b.Octets()[i] ? -1 : 1;
    return 0;
  }
  static void Texte(const S& v, std::string& s) {
    s.assign(1, '[');  // not s = "[": g++ 12 then warns wrongly of overlapping copies
    bool premier = true;
    for (int o = Min; o <= Max; ++o) {
      const E e = static_cast<E>(o);
      if (!v.Contient(e)) continue;
      if (!premier) s += ',';
      premier = false;
      const char* nom = nullptr;
      if constexpr (boost::describe::has_describe_enumerators<E>::value) nom = boost::describe::enum_to_string(e, nullptr);
      s += nom ? std::string(nom) : std::to_string(o);
    }
    s += ']';
  }
};
template <class E, int Min, int Max>
struct TTraitsChamp<EnumSet<E, Min, Max>> : TTraitsChampEnsemble<E, Min, Max> {};

// A one-byte enumeration stored in file records as its byte, read as it
// stands (what checks the value, such as a reference by genre, refuses a
// byte outside the enumeration). An enumeration's TTraitsChamp derives from
// it and defines Serialiser with SerialiserOctet.
template <class E>
struct TTraitsChampEnumereOctet {
  static_assert(sizeof(E) == 1);
  static constexpr TTypeKind Genre = TTypeKind::tkEnumeration;
  static int32_t Comparer(const E& a, const E& b) { return TBaseComparer::ComparerByte(&a, &b); }
  static void Texte(const E& v, std::string& s) {
    const char* nom = nullptr;
    if constexpr (boost::describe::has_describe_enumerators<E>::value) nom = boost::describe::enum_to_string(v, nullptr);
    s = nom ? std::string(nom) : std::to_string(static_cast<unsigned>(v));
  }
};
// Mode 0 writes the byte, any other mode reads it.
void SerialiserOctet(int32_t mode, uint8_t& v, IFormatterTypesSimples& f);

// Raised when an index names a field that does not exist or cannot be compared.
class EExceptionErreurCreationIndex : public Exception {
 public:
  using Exception::Exception;
};

// A buffer of texts, each written as its 32-bit UTF-8 byte count (little
// endian) followed by its bytes.
class TDebugStream {
 public:
  void AjouterChaine(std::string_view texte);
  const std::vector<uint8_t>& Octets() const { return FOctets; }

 private:
  std::vector<uint8_t> FOctets;
};

// One field of a record type.
class TInfoChamp {
 public:
  TInfoChamp(const TInfoChamp* parent, std::string nom, size_t offset, const TTypeInfo* type);

  const std::string& NomChamp() const { return FNomChamp; }
  const TInfoChamp* Parent() const { return FParent; }
  size_t Offset() const { return FOffset; }
  int32_t Size() const { return FSize; }
  const TTypeInfo* TypeInfo() const { return FTypeInfo; }
  TTypeKind TypeKind() const { return FTypeKind; }
  TComparateur_ Comparateur() const { return FComparateur; }
  TSerialiseur_ Serialiseur() const { return FSerialiseur; }
  TClassStringReprDecl StringRepr() const { return FStringRepr; }
  const std::vector<std::string>& ValeursEnum() const { return FValeursEnum; }

  const void* Adresse(const void* record) const { return static_cast<const char*>(record) + FOffset; }
  void* Adresse(void* record) const { return static_cast<char*>(record) + FOffset; }

  bool Parent_Has_Repr() const;
  // The value as text (its declared text form, else the default text); never
  // raises.
  void StrContenuChamp(const void* record, std::string& texte) const;
  // "Nom @offset : kind".
  std::string ToString() const;

 private:
  friend class TInfosChamps;
  std::string FNomChamp;
  const TInfoChamp* FParent;
  size_t FOffset;
  int32_t FSize;
  const TTypeInfo* FTypeInfo;
  TTypeKind FTypeKind;
  TComparateur_ FComparateur;
  TSerialiseur_ FSerialiseur;
  TClassStringReprDecl FStringRepr;
  std::vector<std::string> FValeursEnum;
};

// The value of a field of plain type T in a record (copied: a field need
// not be aligned).
template <class T>
T LireValeurChamp(const void* record, const TInfoChamp* c) {
  T v;
  std::memcpy(&v, c->Adresse(record), sizeof v);
  return v;
}

// The fields of one record type.
class TInfosChamps {
 public:
  explicit TInfosChamps(const TTypeInfo* typeRecord);
  template <class T>
  static std::unique_ptr<TInfosChamps> De() {
    return std::make_unique<TInfosChamps>(InfoType<T>());
  }
  TInfosChamps(const TInfosChamps&) = delete;
  TInfosChamps& operator=(const TInfosChamps&) = delete;

  // Case-insensitive; none when unknown.
  const TInfoChamp* GetInfoChamp(std::string_view nom) const;
  // "Notes[*]" stands for every element of the array Notes; any other name
  // designates its one field.
  std::vector<const TInfoChamp*> GetChamps(std::string_view nom) const;
  const std::vector<std::unique_ptr<TInfoChamp>>& Champs() const { return FChamps; }
  // Each field's text form followed by "; ".
  std::string ToString() const;
  // Gives one field another comparer (a table whose index compares a field
  // in its own way does it before declaring the index); false for an
  // unknown field.
  bool RemplacerComparateur(std::string_view nom, TComparateur_ comparateur);

  // Debug listings; filter 1 lists a record through its sub-fields unless it
  // has a text form, any other value lists every field.
  void AjouterNomsChamps(TDebugStream& s, int32_t filtre = 1) const;
  void AjouterStrContenu(TDebugStream& s, const void* record, int32_t filtre = 1) const;
  void AjouterContenuInexistant(TDebugStream& s, int32_t filtre = 1) const;

 private:
  void Ajouter(const TInfoChamp* parent, const std::string& prefixe, size_t offset, const TTypeInfo* type);
  void AjouterChamp(const TInfoChamp* parent, std::string nom, size_t offset, const TTypeInfo* type,
                    std::vector<std::string> valeursEnum = {});
  bool Liste(const TInfoChamp& c, int32_t filtre) const;

  std::unordered_map<std::string, const TInfoChamp*> FChampsParNom;
  std::vector<std::unique_ptr<TInfoChamp>> FChamps;
};

// One comparison step of a comparator.
struct TypeComparateur {
  const TInfoChamp* FField = nullptr;
  size_t FOffset = 0;
  TComparateur_ FComparateur = nullptr;
  bool FInverse = false;
};

// Compares records on several fields in order (the key of an index).
class TComparateurChamps {
 public:
  // One step per name; "!Nom" compares in reverse. Raises
  // EExceptionErreurCreationIndex for an unknown field or one without comparer.
  static std::unique_ptr<TComparateurChamps> CreerDepuisChamps(std::span<const std::string> noms,
                                                               const TInfosChamps& champs);
  // One step per field (none reversed); a missing field leaves its step empty.
  static std::unique_ptr<TComparateurChamps> CreerDepuisInfosChamps(std::span<const TInfoChamp* const> champs);

  // The first non-zero result over the first niveau steps (all when niveau <= 0).
  int32_t ComparerArticles(const void* a, const void* b, int32_t niveau = 0) const {
    size_t n = FComparateurs.size();
    if (niveau > 0 && static_cast<size_t>(niveau) < n) n = static_cast<size_t>(niveau);
    for (size_t i = 0; i < n; ++i) {
      const TypeComparateur& c = FComparateurs[i];
      if (!c.FComparateur) continue;
      int32_t r = c.FComparateur(static_cast<const char*>(a) + c.FOffset, static_cast<const char*>(b) + c.FOffset);
      if (r != 0) return c.FInverse ? -r : r;
    }
    return 0;
  }
  std::vector<const TInfoChamp*> GetChamps() const;
  const std::vector<TypeComparateur>& Comparateurs() const { return FComparateurs; }
  int32_t NbChamps() const { return static_cast<int32_t>(FComparateurs.size()); }
  // "[Nom, !Autre, (nil)]".
  std::string ToString() const;

 private:
  std::vector<TypeComparateur> FComparateurs;
};

}  // namespace kc
