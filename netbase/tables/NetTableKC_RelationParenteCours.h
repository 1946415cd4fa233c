/*
 * Links a parent course to a child course through a stored record that names both by ident, with
 * conversions to and from the data-model article and an SQL form filled from the record.
 */
#pragma once
// "RELATIONPARENTECOURS": a child course and its parent course.

#include <cstdint>

#include "model/RelationsCours.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationParenteCours {
  uint32_t Ident = 0;
  uint32_t IdentCoursPere = 0;
  uint32_t IdentCoursFils = 0;
};
// Boost.Describe exposes only the members listed here, so a field added to the struct must also be
// added to this list to be seen by code that walks the description.
BOOST_DESCRIBE_STRUCT(TypeNetRelationParenteCours, (), (Ident, IdentCoursPere, IdentCoursFils))

class TNetRelationParenteCours : public TNetXiKCType<TypeRelationParenteCours, TypeNetRelationParenteCours> {
  KC_CLASSE(TNetRelationParenteCours, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // Both courses required, in both directions.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationParenteCours& f, TypeRelationParenteCours& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationParenteCours& a, TypeNetRelationParenteCours& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationParenteCours {
  static TDeclarationTable Declaration();
  // The kc:: qualifier is needed: unqualified, the name would find this one-argument member, which
  // hides the namespace function.
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
