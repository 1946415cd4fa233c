#pragma once
// "RELATIONELEVESERVICENOTATION": a student's bonus or malus in a service
// for a period (the service-in-period relation), from file version
// 11.0.0.0 on.

#include <cstdint>

#include "model/LiensNotation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationEleveServiceNotation {
  uint32_t Ident = 0;
  uint32_t IdentEleve = 0;
  uint32_t IdentRelationPeriodeNotationService = 0;
  uint16_t Bonus = 0;  // a mark, the sign bit set for a malus
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationEleveServiceNotation, (),
                      (Ident, IdentEleve, IdentRelationPeriodeNotationService, Bonus))

class TNetRelationEleveServiceNotation
    : public TNetXiKCType<TypeRelationEleveServiceNotation, TypeNetRelationEleveServiceNotation> {
  KC_CLASSE(TNetRelationEleveServiceNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // The student and the relation are required.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationEleveServiceNotation& f,
                                            TypeRelationEleveServiceNotation& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationEleveServiceNotation& a,
                                            TypeNetRelationEleveServiceNotation& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // The bonus as a signed real.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationEleveServiceNotation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
