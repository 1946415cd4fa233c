/*
 * Links a curriculum to one module per record and carries that link between file, memory and SQL.
 * The struct is the stored form, made of idents; the TNet class resolves them to table numbers and
 * back. The instantiator supplies the declaration from which the converter is created for a base.
 */
#pragma once
// "RELATIONCURSUSMODULE": the modules of a curriculum, from file version
// 5.0.0.0 on.

#include <cstdint>

#include "model/Cursus.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationCursusModule {
  uint32_t Ident = 0;
  uint32_t IdentCursus = 0;
  uint32_t IdentModule = 0;
};
// Must name each field of the struct, because Boost.Describe reflects only the members listed
// here.
BOOST_DESCRIBE_STRUCT(TypeNetRelationCursusModule, (), (Ident, IdentCursus, IdentModule))

class TNetRelationCursusModule : public TNetXiKCType<TypeRelationCursusModule, TypeNetRelationCursusModule> {
  KC_CLASSE(TNetRelationCursusModule, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationCursusModule& f, TypeRelationCursusModule& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationCursusModule& a, TypeNetRelationCursusModule& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationCursusModule {
  static TDeclarationTable Declaration();
  // Builds a new declaration on each call. The kc:: prefix reaches the namespace function that
  // this static member hides.
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
