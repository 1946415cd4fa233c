#pragma once
// "RELATIONCOURSCURSUS": the curriculum, and the module of it, a course
// belongs to, from file version 8.0.4.0 on. Files older than 11.0.0 had no
// module: it is worked out from the course's subject.

#include <cstdint>

#include "model/Cursus.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationCoursCursus {
  uint32_t Ident = 0;
  uint32_t IdentCours = 0;
  uint32_t IdentCursus = 0;
  uint32_t IdentModule = 0;  // 0: the curriculum itself
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationCoursCursus, (), (Ident, IdentCours, IdentCursus, IdentModule))

struct TypeNetRelationCoursCursusAvant11_0_0 {
  uint32_t Ident = 0;
  uint32_t IdentCours = 0;
  uint32_t IdentCursus = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationCoursCursusAvant11_0_0, (), (Ident, IdentCours, IdentCursus))

class TNetRelationCoursCursus : public TNetXiKCType<TypeRelationCoursCursus, TypeNetRelationCoursCursus> {
  KC_CLASSE(TNetRelationCoursCursus, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationCoursCursus& f, TypeRelationCoursCursus& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationCoursCursus& a, TypeNetRelationCoursCursus& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// The module is the highest of the curriculum's modules that bring the
// course's subject (read before: the courses, the subject links and the
// curricula's modules); 0 when none, or when the course is unknown.
class TNetRelationCoursCursusAvant11_0_0
    : public TNetXiKCTypeAncien<TypeRelationCoursCursus, TypeNetRelationCoursCursusAvant11_0_0> {
  KC_CLASSE(TNetRelationCoursCursusAvant11_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationCoursCursusAvant11_0_0& f,
                                            TypeRelationCoursCursus& a, TypeNetCommande) override;
};

struct TInstanciateurRelationCoursCursus {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
