#pragma once
// "ORAL": the oral examinations attached to a course, from file version
// 12.0.0.0 on. No SQL structure.

#include <cstdint>

#include "model/Oraux.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetOral {
  uint32_t Ident = 0;
  uint32_t IdentCours = 0;       // 0: none
  uint32_t IdentLettreType = 0;  // 0: none
  int32_t DureeOralParEleve = 0;
  // A TypeRepartitionOral on its byte, checked when read: a value beyond
  // the last refuses the oral.
  uint8_t Repartition = 0;
  bool EstPublie = false;
};
BOOST_DESCRIBE_STRUCT(TypeNetOral, (), (Ident, IdentCours, IdentLettreType, DureeOralParEleve, Repartition, EstPublie))

class TNetOral : public TNetXiKCType<TypeOral, TypeNetOral> {
  KC_CLASSE(TNetOral, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // The course and the letter template are optional.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetOral& f, TypeOral& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeOral& a, TypeNetOral& f, TypeNetCommande, uint32_t) override;
};

struct TInstanciateurOral {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
