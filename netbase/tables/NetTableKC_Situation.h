/*
 * Pairs a two-field stored record with a table class that leaves the conversion to and from the
 * article to TNetXiKCCopie and overrides only the SQL export, and builds the table for a base from
 * its declaration.
 */
#pragma once
// "SIT": the family situations, from file version 8.0.0.0 on.

#include <cstdint>
#include <string>

#include "model/ListesLibelles.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetSituation {
  uint32_t Ident = 0;
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeNetSituation, (), (Ident, Libelle))

class TNetSituation : public TNetXiKCCopie<TypeSituation, TypeNetSituation> {
  KC_CLASSE(TNetSituation, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurSituation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
