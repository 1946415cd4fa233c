#pragma once
// "RELATIONSERVICENOTATION": a sub-service and its parent service, from file
// version 11.0.0.0 on. The file holds the parent first, the data-model
// record the child first.

#include <cstdint>

#include "model/ServicesNotation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationServiceNotation {
  uint32_t Ident = 0;
  uint32_t IdentPere = 0;
  uint32_t IdentFils = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationServiceNotation, (), (Ident, IdentPere, IdentFils))

class TNetRelationServiceNotation
    : public TNetXiKCType<TypeRelationServicesNotation, TypeNetRelationServiceNotation> {
  KC_CLASSE(TNetRelationServiceNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationServiceNotation& f, TypeRelationServicesNotation& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationServicesNotation& a, TypeNetRelationServiceNotation& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Named after the Xi table.
struct TInstanciateurRelationServicesNotation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
