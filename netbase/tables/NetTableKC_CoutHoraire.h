/*
 * Carries the hourly costs between the base and its stored records. The table class leaves the
 * conversion to its parent TNetXiKCCopie and adds the SQL export, while Instancier builds the
 * table from the declaration.
 */
#pragma once
// "COUTHORAIRE": the hourly costs, from file version 10.0.0.0 on.

#include <cstdint>
#include <string>

#include "model/ListesReference.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetCoutHoraire {
  uint32_t Ident = 0;
  double Valeur = 0;  // the cost of one hour
};
// A new field must be listed here too, or Boost.Describe will not see it.
BOOST_DESCRIBE_STRUCT(TypeNetCoutHoraire, (), (Ident, Valeur))

class TNetCoutHoraire : public TNetXiKCCopie<TypeCoutHoraire, TypeNetCoutHoraire> {
  KC_CLASSE(TNetCoutHoraire, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurCoutHoraire {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
