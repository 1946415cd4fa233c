#pragma once
// "RELATIONMODELECOURSFAMILLE": the sub-families of a course model, from
// file version 8.0.0.0 on. The sub-families have no stored table yet: their
// idents are written, and another process reads the links without them
// (reported as unresolved).

#include <cstdint>

#include "model/RelationsMatieres.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationModeleCoursFamille {
  uint32_t Ident = 0;
  uint32_t IdentModeleCours = 0;
  uint32_t IdentSousFamille = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationModeleCoursFamille, (), (Ident, IdentModeleCours, IdentSousFamille))

// The model and the sub-family required, no default.
class TNetRelationModeleCoursFamille
    : public TNetXiKCType<TypeRelationModeleCoursFamille, TypeNetRelationModeleCoursFamille> {
  KC_CLASSE(TNetRelationModeleCoursFamille, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationModeleCoursFamille& f,
                                            TypeRelationModeleCoursFamille& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationModeleCoursFamille& a,
                                            TypeNetRelationModeleCoursFamille& f, TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationModeleCoursFamille {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
