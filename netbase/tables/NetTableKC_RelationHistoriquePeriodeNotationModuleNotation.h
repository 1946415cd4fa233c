/*
 * Carries one link between an archived module, period and calendar between its stored record and
 * the article held in memory. The table class takes the generic record handling from TNetXiKCType
 * and supplies the two conversions, one for each direction. Declaration ties the tag to the table
 * class and the article class, and Instancier uses that declaration to get a table for a given
 * base.
 */
#pragma once
// "RELATIONHISTORIQUEPERIODENOTATIONMODULENOTATION": how an archived
// module's averages were rounded in an archived period (its calendar
// stored), from file version 12.0.0.0 on.

#include <cstdint>

#include "netbase/tables/NetHelperKC_HistoriqueNotes.h"

namespace kc {

struct TypeNetRelationHistoriquePeriodeNotationModuleNotation {
  uint32_t Ident = 0;
  int32_t Annee = 0;
  uint32_t IdentModuleNotationHistorique = 0;      // 0: none
  uint32_t IdentPeriodeNotationHistorique = 0;     // 0: none
  uint32_t IdentCalendrierNotationHistorique = 0;  // 0: none
  uint8_t ArrondiEleve = 0;                        // TypeArrondi
  uint8_t ArrondiGeneral = 0;
};
// Lists the members for Boost.Describe. A field added to the struct but not here stays invisible
// to code that walks the described members, and such a walk follows the order of this list.
BOOST_DESCRIBE_STRUCT(TypeNetRelationHistoriquePeriodeNotationModuleNotation, (),
                      (Ident, Annee, IdentModuleNotationHistorique, IdentPeriodeNotationHistorique,
                       IdentCalendrierNotationHistorique, ArrondiEleve, ArrondiGeneral))

class TNetRelationHistoriquePeriodeNotationModuleNotation
    : public TNetXiKCType<TypeRelationHistoriquePeriodeNotationModuleNotation,
                          TypeNetRelationHistoriquePeriodeNotationModuleNotation> {
  KC_CLASSE(TNetRelationHistoriquePeriodeNotationModuleNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // A rounding beyond the last mode refuses the article.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationHistoriquePeriodeNotationModuleNotation& f,
                                            TypeRelationHistoriquePeriodeNotationModuleNotation& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationHistoriquePeriodeNotationModuleNotation& a,
                                            TypeNetRelationHistoriquePeriodeNotationModuleNotation& f,
                                            TypeNetCommande, uint32_t) override;
};

struct TInstanciateurRelationHistoriquePeriodeNotationModuleNotation {
  static TDeclarationTable Declaration() {
    return DeclarationHistorique<TNetRelationHistoriquePeriodeNotationModuleNotation,
                                 TXiRelationHistoriquePeriodeNotationModuleNotation>(
        "RELATIONHISTORIQUEPERIODENOTATIONMODULENOTATION");
  }
  // The kc:: is needed: inside the struct the plain name finds this one-argument member, which
  // hides the namespace function taking a base and a declaration.
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
