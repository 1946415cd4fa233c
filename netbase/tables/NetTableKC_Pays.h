/*
 * Defines the country record and its table class. The class adds just the SQL export methods:
 * reading and writing articles is left to its base, TNetXiKCCopie, as a country holds no reference
 * to resolve.
 */
#pragma once
// "PAYS": the countries.

#include <cstdint>
#include <string>

#include "model/ListesReference.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetPays {
  uint32_t Ident = 0;
  std::string Code;  // the country code
  std::string Nom;
  std::string Nationalite;  // the nationality it gives
};
BOOST_DESCRIBE_STRUCT(TypeNetPays, (), (Ident, Code, Nom, Nationalite))

class TNetPays : public TNetXiKCCopie<TypePays, TypeNetPays> {
  KC_CLASSE(TNetPays, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurPays {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
