#pragma once
// "RELATIONELEVERESSOURCEPERIODENOTATION": a student's general result for a
// resource and marking period (decision, general observation, corrected
// average), from file version 12.0.0.0 on. No SQL structure.

#include <cstdint>
#include <string>

#include "model/LiensNotation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationEleveRessourcePeriodeNotation {
  uint32_t Ident = 0;
  uint32_t IdentEleve = 0;
  uint32_t IdentRessource = 0;
  uint32_t IdentPeriodeNotation = 0;
  uint32_t IdentDecision = 0;  // 0: none
  std::string ObservationGenerale;
  uint16_t Correction = 0;  // a mark
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationEleveRessourcePeriodeNotation, (),
                      (Ident, IdentEleve, IdentRessource, IdentPeriodeNotation, IdentDecision, ObservationGenerale,
                       Correction))

class TNetRelationEleveRessourcePeriodeNotation
    : public TNetXiKCType<TypeRelationEleveRessourcePeriodeNotation, TypeNetRelationEleveRessourcePeriodeNotation> {
  KC_CLASSE(TNetRelationEleveRessourcePeriodeNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // Student, resource and period required, the decision optional.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationEleveRessourcePeriodeNotation& f,
                                            TypeRelationEleveRessourcePeriodeNotation& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationEleveRessourcePeriodeNotation& a,
                                            TypeNetRelationEleveRessourcePeriodeNotation& f, TypeNetCommande,
                                            uint32_t) override;
};

struct TInstanciateurRelationEleveRessourcePeriodeNotation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
