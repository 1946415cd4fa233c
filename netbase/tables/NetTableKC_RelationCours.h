#pragma once
// "RELATIONCOURS": a resource taking part in a course in a set of weeks.
// Files older than 12.0.0 had no rank: their relations are numbered in
// reading order per resource and course.

#include <cstdint>

#include "model/RelationsCours.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// The courses table of a base (none without a base), which the relations
// between courses refer to.
TXiClientServeur_* TableCoursDe(TBaseXi* base);

struct TypeNetRelationCours {
  uint32_t Ident = 0;
  uint32_t IdentRessource = 0;
  uint32_t IdentCours = 0;
  int32_t NumeroOrdre = 0;  // among the relations of the same resource and course
  TypeDomaine DomaineRelation;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationCours, (), (Ident, IdentRessource, IdentCours, NumeroOrdre, DomaineRelation))

struct TypeNetRelationCoursAvant12_0_0 {
  uint32_t Ident = 0;
  uint32_t IdentRessource = 0;
  uint32_t IdentCours = 0;
  TypeDomaine DomaineRelation;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationCoursAvant12_0_0, (), (Ident, IdentRessource, IdentCours, DomaineRelation))

class TNetRelationCours : public TNetXiKCType<TypeRelationCours, TypeNetRelationCours> {
  KC_CLASSE(TNetRelationCours, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationCours& f, TypeRelationCours& a,
                                            TypeNetCommande) override;
  // A local relation is not written ("Relation cours locale").
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationCours& a, TypeNetRelationCours& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetRelationCoursAvant12_0_0 : public TNetXiKCTypeAncien<TypeRelationCours, TypeNetRelationCoursAvant12_0_0> {
  KC_CLASSE(TNetRelationCoursAvant12_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  // The rank: the relations of the pair already read, plus 1.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationCoursAvant12_0_0& f, TypeRelationCours& a,
                                            TypeNetCommande) override;
};

struct TInstanciateurRelationCours {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
