/*
 * Stores the link between a teacher, a promotion and a cost, and converts it between file and
 * memory. The record struct holds file idents; the TNet class turns them into table numbers on
 * reading and back on writing, and can also describe and fill the matching SQL row. The
 * instantiator ties the record's tag to that class and builds it for a given base.
 */
#pragma once
// "RELATIONCOUTPROFESSEUR": the hourly cost of a teacher, per promotion
// (none: every promotion), from file version 10.0.0.0 on.

#include <cstdint>

#include "model/Professeurs.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationCoutProfesseur {
  uint32_t Ident = 0;
  uint32_t IdentProfesseur = 0;
  uint32_t IdentPromotion = 0;
  uint32_t IdentCout = 0;
};
// Lists the members for Boost.Describe reflection; a field left out of this list is invisible to
// code that walks the record through it.
BOOST_DESCRIBE_STRUCT(TypeNetRelationCoutProfesseur, (), (Ident, IdentProfesseur, IdentPromotion, IdentCout))

class TNetRelationCoutProfesseur : public TNetXiKCType<TypeRelationCoutProfesseur, TypeNetRelationCoutProfesseur> {
  KC_CLASSE(TNetRelationCoutProfesseur, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationCoutProfesseur& f, TypeRelationCoutProfesseur& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationCoutProfesseur& a, TypeNetRelationCoutProfesseur& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationCoutProfesseur {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
