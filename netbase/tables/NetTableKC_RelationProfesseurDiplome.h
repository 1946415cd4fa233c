/*
 * Stores which teacher goes with which diploma as a pair of resource idents, and converts that
 * pair to and from the resource numbers of the data-model article. Both ends are mandatory in both
 * directions. The SQL methods declare the table and then fill its columns from the stored record,
 * whose idents are copied as they are.
 */
#pragma once
// "RELPROFDIPLOME": the diplomas in which a teacher teaches, from file
// version 7.0.0.0 on.

#include <cstdint>

#include "model/Professeurs.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationProfesseurDiplome {
  uint32_t Ident = 0;
  uint32_t IdentNumeroProfesseur = 0;
  uint32_t IdentNumeroDiplome = 0;
};
// The list is what Boost.Describe reflects, in this order; a member left out of it is invisible to
// code that uses the description.
BOOST_DESCRIBE_STRUCT(TypeNetRelationProfesseurDiplome, (), (Ident, IdentNumeroProfesseur, IdentNumeroDiplome))

class TNetRelationProfesseurDiplome
    : public TNetXiKCType<TypeRelationProfesseurDiplome, TypeNetRelationProfesseurDiplome> {
  KC_CLASSE(TNetRelationProfesseurDiplome, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationProfesseurDiplome& f, TypeRelationProfesseurDiplome& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationProfesseurDiplome& a, TypeNetRelationProfesseurDiplome& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationProfesseurDiplome {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
