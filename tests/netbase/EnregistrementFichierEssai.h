#pragma once
// A file record with a field of every kind the codec handles, shared by the
// codec's tests, its fuzz target and its benchmark.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/EnumSet.h"
#include "core/base/Guid.h"
#include "core/stream/Empreintes.h"
#include "core/xi/ChaineCourte.h"
#include "model/Couleur.h"
#include "model/services/TypesServices.h"
#include "netbase/CodecEnregistrement.h"

namespace essai_codec {

using namespace kc;

enum class TypeTeinteEssai : uint8_t { TE_Rouge, TE_Vert, TE_Bleu };
BOOST_DESCRIBE_ENUM(TypeTeinteEssai, TE_Rouge, TE_Vert, TE_Bleu)

// An enumeration of more than 256 values: two bytes.
enum class TypeGrandeEnumEssai : uint16_t {};

using TypeEnsembleEssai = EnumSet<uint8_t, 3, 10>;     // 2 bytes
using TypeEnsembleLargeEssai = EnumSet<uint8_t, 0, 20>;  // 3 bytes, 4 on file

struct TypeNetSousEssai {
  uint16_t Code = 0;
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeNetSousEssai, (), (Code, Libelle))

struct TypeNetEssai {
  uint32_t Ident = 0;
  TypeTeinteEssai Teinte = TypeTeinteEssai::TE_Rouge;
  TypeGrandeEnumEssai Grande{};
  bool Actif = false;
  uint16_t Mot = 0;
  int32_t Entier = 0;
  uint32_t Cardinal = 0;
  TColor Couleur = 0;
  int64_t Grand = 0;
  double Reel = 0;
  TDateTime Date;
  TypeEnsembleEssai Ensemble;
  TypeEnsembleLargeEssai EnsembleLarge;
  TypeDomaine Domaine;
  TGUID Guid;
  TypeEmpreinteMD5 Empreinte;
  TypeChaineCourte8 Court;
  std::string Texte;
  std::array<uint16_t, 2> Fixe{};
  std::vector<int32_t> Liste;
  TypeNetSousEssai Sous;
  uint32_t IdentReference = 0;  // an article of another table
};
BOOST_DESCRIBE_STRUCT(TypeNetEssai, (),
                      (Ident, Teinte, Grande, Actif, Mot, Entier, Cardinal, Couleur, Grand, Reel, Date, Ensemble,
                       EnsembleLarge, Domaine, Guid, Empreinte, Court, Texte, Fixe, Liste, Sous, IdentReference))

}  // namespace essai_codec
