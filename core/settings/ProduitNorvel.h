#pragma once
// The maker's products (one byte) and their texts.

#include <cstdint>
#include <string>

#include <boost/describe/enum.hpp>

#include "core/base/EnumSet.h"
#include "core/stream/InfoType.h"

namespace kc {

enum TypeProduitNorvel : uint8_t {
  PNV_NONASSIGNE = 0,
  PNV_OSTRANE = 1,
  PNV_VESPRA = 2,
  PNV_CARNELIS = 3,
  PNV_KC = 4,
  PNV_BASEUTILISATEUR = 5,
  PNV_ZADEVI = 6,
  PNV_OUTIL = 8,
};
// The names of the values, as host announcements write them.
BOOST_DESCRIBE_ENUM(TypeProduitNorvel, PNV_NONASSIGNE, PNV_OSTRANE, PNV_VESPRA, PNV_CARNELIS, PNV_KC, PNV_BASEUTILISATEUR,
                    PNV_ZADEVI, PNV_OUTIL)

// The products that send messages: PNV_OSTRANE to PNV_KC.
using TypeProduitMessage = TypeProduitNorvel;

// Sets of products: two bytes (ordinals 0..8) and one byte (1..4).
using TypeProduitsNorvel = EnumSet<TypeProduitNorvel, PNV_NONASSIGNE, PNV_OUTIL>;
using TypeProduitsMessage = EnumSet<TypeProduitMessage, PNV_OSTRANE, PNV_KC>;
inline constexpr TInfoType kInfoTypeProduitsNorvel = FaireInfoTypeEnsemble("TypeProduitsNorvel", PNV_NONASSIGNE, PNV_OUTIL);
inline constexpr TInfoType kInfoTypeProduitsMessage = FaireInfoTypeEnsemble("TypeProduitsMessage", PNV_OSTRANE, PNV_KC);

// The product text; empty for PNV_NONASSIGNE and any ordinal without product.
std::string LibelleProduit(uint8_t produit);
// "VESPRA", "CARNELIS" or "KALEIDOCHRONE" for ordinals 2, 3 and 4; else empty.
std::string LibelleProduitEnvoyeur(uint8_t produit);

}  // namespace kc
