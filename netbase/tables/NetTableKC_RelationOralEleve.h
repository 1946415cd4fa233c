#pragma once
// "RELATIONORALELEVE": the students of an oral with their rank of passage,
// from file version 12.0.0.0 on. No SQL structure.

#include <cstdint>

#include "model/Oraux.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationOralEleve {
  uint32_t Ident = 0;
  uint32_t IdentOral = 0;  // 0: none
  uint32_t IdentEleve = 0;
  int32_t NumeroOrdreOral = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationOralEleve, (), (Ident, IdentOral, IdentEleve, NumeroOrdreOral))

class TNetRelationOralEleve : public TNetXiKCType<TypeRelationOralEleve, TypeNetRelationOralEleve> {
  KC_CLASSE(TNetRelationOralEleve, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // The oral optional, the student required.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationOralEleve& f, TypeRelationOralEleve& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationOralEleve& a, TypeNetRelationOralEleve& f,
                                            TypeNetCommande, uint32_t) override;
};

struct TInstanciateurRelationOralEleve {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
