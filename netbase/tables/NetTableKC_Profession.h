/*
 * Describes how a profession, an ident with its label, is stored in the base file and exported to
 * SQL; record and article are matched by the copying base class, so only the SQL side is
 * overridden.
 */
#pragma once
// "PON": the professions, from file version 8.0.0.0 on.

#include <cstdint>
#include <string>

#include "model/ListesLibelles.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetProfession {
  uint32_t Ident = 0;
  std::string Libelle;
};
// A new field must be listed here as well, or code that walks the description will not see it.
BOOST_DESCRIBE_STRUCT(TypeNetProfession, (), (Ident, Libelle))

class TNetProfession : public TNetXiKCCopie<TypeProfession, TypeNetProfession> {
  KC_CLASSE(TNetProfession, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurProfession {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
