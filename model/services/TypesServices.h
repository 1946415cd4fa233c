#pragma once
// What the business-service interfaces need of the data model's value types
// beyond their descriptions: the service type information of the week set,
// which travels as its 8 stored bytes (a set of the ordinals 0..63), of a
// file version, a record of one dynamic array of bytes (its parts), and of
// the arrays indexed by an enumeration, static arrays of its values' count.

#include "core/rpc/InfoTypeServiceNatif.h"
#include "core/settings/TypeVersion.h"
#include "core/xi/InfosChamps.h"
#include "model/Domaine.h"

namespace kc {

template <>
struct TTypeServiceNatif<TypeDomaine> {
  static_assert(sizeof(TypeDomaine) == 8, "a week set is its 8 stored bytes");
  static constexpr int32_t Taille = 8;
  static constexpr int32_t Alignement = 1;
  static constexpr bool Gere = false;
  static constexpr TInfoTypeService Element = [] {
    TInfoTypeService t;
    t.Genre = TypeGenre::Entier;
    t.Nom = "TypeSemaine";
    t.Taille = 1;
    t.Ordinal = TypeOrdinal::Octet;
    t.Min = 0;
    t.Max = 63;
    t.Natif = NatifDe<uint8_t>();
    return t;
  }();
  static constexpr TInfoTypeService Info = [] {
    TInfoTypeService t;
    t.Genre = TypeGenre::Ensemble;
    t.Nom = "TypeDomaine";
    t.Taille = 8;
    t.Min = 0;
    t.Max = 63;
    t.Element = &Element;
    t.Natif = NatifDe<TypeDomaine>();
    return t;
  }();
};

namespace infonatif {

struct Version {
  static constexpr TInfoChampType Champs[] = {
      {"Numeros", InfoTypeServiceDe<std::vector<uint8_t>>(), 0,
       [](void* r) -> void* { return &static_cast<TypeVersion*>(r)->Numeros; }},
  };
  static constexpr TInfoTypeService Info = [] {
    TInfoTypeService t;
    t.Genre = TypeGenre::Enregistrement;
    t.Nom = "TypeVersion";
    t.Taille = 4;
    t.Champs = Champs;
    t.ChampsGeres = true;
    t.Natif = NatifDe<TypeVersion>();
    return t;
  }();
};

}  // namespace infonatif

template <>
struct TTypeServiceNatif<TypeVersion> {
  static constexpr int32_t Taille = 4;
  static constexpr int32_t Alignement = 4;
  static constexpr bool Gere = true;
  static constexpr const TInfoTypeService& Info = infonatif::Version::Info;
};

template <class I, class V>
struct TTypeServiceNatif<TTableauParEnum<I, V>> {
  using T = TTableauParEnum<I, V>;
  static constexpr int32_t Taille = static_cast<int32_t>(T::N) * TailleServiceDe<V>();
  static constexpr int32_t Alignement = AlignementServiceDe<V>();
  static constexpr bool Gere = GereServiceDe<V>();
  // Our C++ operations, with the element access of a static array.
  static constexpr TTypeNatif Natif = [] {
    TTypeNatif n = natif::Construire<T>();
    n.Nombre = [](const void*) -> size_t { return T::N; };
    n.Element = [](void* p, size_t i) -> void* { return &static_cast<T*>(p)->FValeurs[i]; };
    return n;
  }();
  static constexpr TInfoTypeService Info = [] {
    TInfoTypeService t;
    t.Genre = TypeGenre::Tableau;
    t.Nom = "array";
    t.Taille = Taille;
    t.Element = InfoTypeServiceDe<V>();
    t.NombreElements = static_cast<int32_t>(T::N);
    t.Natif = &Natif;
    return t;
  }();
};

}  // namespace kc
