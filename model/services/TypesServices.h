#pragma once
// What the business-service interfaces need of the data model's value types
// beyond their descriptions: the service type information of the week set,
// which travels as its 8 stored bytes (a set of the ordinals 0..63).

#include "core/rpc/InfoTypeServiceNatif.h"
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

}  // namespace kc
