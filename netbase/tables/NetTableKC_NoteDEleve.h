#pragma once
// "NOTEDELEVE": a student's mark in an assignment, from file version
// 11.0.0.0 on. The mark is stored as it is, special codes included.

#include <cstdint>

#include "model/Devoirs.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetNoteDEleve {
  uint32_t Ident = 0;
  uint16_t Note = 0;  // a mark or a code
  uint32_t IdentEleve = 0;
  uint32_t IdentDevoir = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetNoteDEleve, (), (Ident, Note, IdentEleve, IdentDevoir))

class TNetNoteDEleve : public TNetXiKCType<TypeNoteDEleve, TypeNetNoteDEleve> {
  KC_CLASSE(TNetNoteDEleve, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // The student and the assignment are required.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetNoteDEleve& f, TypeNoteDEleve& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeNoteDEleve& a, TypeNetNoteDEleve& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // The mark as a real; a code as 0.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurNoteDEleve {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
