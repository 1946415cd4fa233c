/*
 * Describes how the link from an archived mark service to a period and calendar is stored, and the
 * table class that converts it. The record holds Idents, while the article holds the numbers of
 * the linked rows, so both conversions go through the tables of the base. Declaration supplies the
 * tag and the two classes that Instancier needs.
 */
#pragma once
// "RELATIONHISTORIQUEPERIODENOTATIONSERVICENOTATION": an archived mark
// service in an archived period and calendar, from file version 12.0.0.0
// on.

#include <cstdint>

#include "netbase/tables/NetHelperKC_HistoriqueNotes.h"

namespace kc {

struct TypeNetRelationHistoriquePeriodeNotationServiceNotation {
  uint32_t Ident = 0;
  uint32_t IdentServiceNotationHistorique = 0;     // required
  uint32_t IdentPeriodeNotationHistorique = 0;     // 0: none
  uint32_t IdentCalendrierNotationHistorique = 0;  // 0: none
};
// The described members must keep up with the struct: reflection sees what is named here, not what
// the struct declares.
BOOST_DESCRIBE_STRUCT(TypeNetRelationHistoriquePeriodeNotationServiceNotation, (),
                      (Ident, IdentServiceNotationHistorique, IdentPeriodeNotationHistorique,
                       IdentCalendrierNotationHistorique))

class TNetRelationHistoriquePeriodeNotationServiceNotation
    : public TNetXiKCType<TypeRelationHistoriquePeriodeNotationServiceNotation,
                          TypeNetRelationHistoriquePeriodeNotationServiceNotation> {
  KC_CLASSE(TNetRelationHistoriquePeriodeNotationServiceNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // Fills a from f. The service is resolved as required, the period as optional.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationHistoriquePeriodeNotationServiceNotation& f,
                                            TypeRelationHistoriquePeriodeNotationServiceNotation& a,
                                            TypeNetCommande) override;
  // Fills f from a, with the same required and optional references as the read. The command and
  // the last argument play no part in the result.
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationHistoriquePeriodeNotationServiceNotation& a,
                                            TypeNetRelationHistoriquePeriodeNotationServiceNotation& f,
                                            TypeNetCommande, uint32_t) override;
};

struct TInstanciateurRelationHistoriquePeriodeNotationServiceNotation {
  static TDeclarationTable Declaration() {
    return DeclarationHistorique<TNetRelationHistoriquePeriodeNotationServiceNotation,
                                 TXiRelationHistoriquePeriodeNotationServiceNotation>(
        "RELATIONHISTORIQUEPERIODENOTATIONSERVICENOTATION");
  }
  // Calls Declaration() afresh each time, so no declaration is kept between calls.
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
