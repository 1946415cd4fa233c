/*
 * Converts provinces between their stored record and the model, and exports them to SQL. The
 * record is an ident and a name with no reference to another table, so TNetProvince inherits its
 * conversions from TNetXiKCCopie and overrides just the two SQL methods.
 */
#pragma once
// "PROVINCE": the provinces, from file version 8.0.5.0 on.

#include <cstdint>
#include <string>

#include "model/ListesReference.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetProvince {
  uint32_t Ident = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeNetProvince, (), (Ident, Nom))

class TNetProvince : public TNetXiKCCopie<TypeProvince, TypeNetProvince> {
  KC_CLASSE(TNetProvince, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Declaration carries the first file version as well as the class, and Instancier passes both on.
struct TInstanciateurProvince {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
