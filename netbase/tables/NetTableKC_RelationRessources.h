#pragma once
// "RELATIONRESSOURCES": pairs of related resources (a class and its groups,
// a group and its parts), in every file version. Files older than 10.0.0
// stored an `Obligatoire` flag, read and dropped. The genre, code and name
// of each resource are taken from the resource when it can be read.

#include <cstdint>

#include "model/Partitions.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationRessources {
  uint32_t Ident = 0;
  uint32_t IdentRessource1 = 0;
  uint32_t IdentRessource2 = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationRessources, (), (Ident, IdentRessource1, IdentRessource2))

struct TypeNetRelationRessourcesAvant10_0_0 : TypeNetRelationRessources {
  bool Obligatoire = false;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationRessourcesAvant10_0_0, (TypeNetRelationRessources), (Obligatoire))

// Both readers. A created article (C) is not extracted and is visible; a
// modified one (M) keeps both flags of the article it modifies.
template <class F, class Base>
class TNetRelationRessources_Base : public Base {
 public:
  using Base::Base;
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeRelationRessources& a, TypeNetCommande commande) override;
};

class TNetRelationRessources
    : public TNetRelationRessources_Base<TypeNetRelationRessources,
                                         TNetXiKCType<TypeRelationRessources, TypeNetRelationRessources>> {
  KC_CLASSE(TNetRelationRessources, TNetXiKC)

 public:
  using TNetRelationRessources_Base::TNetRelationRessources_Base;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationRessources& a, TypeNetRelationRessources& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetRelationRessourcesAvant10_0_0
    : public TNetRelationRessources_Base<
          TypeNetRelationRessourcesAvant10_0_0,
          TNetXiKCTypeAncien<TypeRelationRessources, TypeNetRelationRessourcesAvant10_0_0>> {
  KC_CLASSE(TNetRelationRessourcesAvant10_0_0, TNetXiKC)

 public:
  using TNetRelationRessources_Base::TNetRelationRessources_Base;
};

struct TInstanciateurRelationRessources {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
