/*
 * Carries the links that place mark services in modules between the file, the model and an SQL
 * table. On reading, the idents of the service, the module and the optional parent are resolved to
 * article numbers; on writing, the numbers are turned back into idents. The SQL row is filled
 * straight from the file record. One class covers all of this, as the record has a single layout.
 */
#pragma once
// "RELATIONSERVICENOTATIONMODULENOTATION": the place of a mark service in a
// module, under a parent service or at the top level, from file version
// 11.0.0.0 on.

#include <cstdint>

#include "model/ServicesNotation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationServiceNotationModuleNotation {
  uint32_t Ident = 0;
  uint32_t IdentServiceNotation = 0;
  uint32_t IdentModuleNotation = 0;
  uint32_t IdentServicePere = 0;  // 0: the top level
  // Copied as it is in both directions; nothing here checks that it is unique or without gaps.
  uint32_t Ordre = 0;
};
// A member missing from this list is not seen by code that goes through Boost.Describe, so the
// struct and the list change together.
BOOST_DESCRIBE_STRUCT(TypeNetRelationServiceNotationModuleNotation, (),
                      (Ident, IdentServiceNotation, IdentModuleNotation, IdentServicePere, Ordre))

class TNetRelationServiceNotationModuleNotation
    : public TNetXiKCType<TypeRelationServiceNotationModuleNotation, TypeNetRelationServiceNotationModuleNotation> {
  KC_CLASSE(TNetRelationServiceNotationModuleNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationServiceNotationModuleNotation& f,
                                            TypeRelationServiceNotationModuleNotation& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationServiceNotationModuleNotation& a,
                                            TypeNetRelationServiceNotationModuleNotation& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationServiceNotationModuleNotation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
