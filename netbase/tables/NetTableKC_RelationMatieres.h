#pragma once
// "RELATIONMATIERE": the pairs of related subjects, in every file version.
// A subject not found is a read error; the pair is still inserted.

#include <cstdint>

#include "model/RelationsMatieres.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationMatieres {
  uint32_t Ident = 0;
  uint32_t IdentMatiere1 = 0;
  uint32_t IdentMatiere2 = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationMatieres, (), (Ident, IdentMatiere1, IdentMatiere2))

class TNetRelationMatieres : public TNetXiKCType<TypeRelationMatieres, TypeNetRelationMatieres> {
  KC_CLASSE(TNetRelationMatieres, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // Both subjects required, in both directions.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationMatieres& f, TypeRelationMatieres& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationMatieres& a, TypeNetRelationMatieres& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationMatieres {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
