#pragma once
// "LPA": the family links of a guardian to a student (father, mother, tutor...), from file version 8.0.0.0 on.

#include <cstdint>
#include <string>

#include "model/ListesLibelles.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetLienParente {
  uint32_t Ident = 0;
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeNetLienParente, (), (Ident, Libelle))

class TNetLienParente : public TNetXiKCCopie<TypeLienParente, TypeNetLienParente> {
  KC_CLASSE(TNetLienParente, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurLienParente {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
