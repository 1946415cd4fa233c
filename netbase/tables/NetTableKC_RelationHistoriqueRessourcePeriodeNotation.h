#pragma once
// "RELATIONHISTORIQUERESSOURCEPERIODENOTATION": an archived resource in an
// archived period (coefficient and rounding), the resource named by a genre
// and an Ident in the table of that genre (only year groups are resolved),
// from file version 12.0.0.0 on.

#include <cstdint>

#include "netbase/tables/NetHelperKC_HistoriqueNotes.h"

namespace kc {

struct TypeNetRelationHistoriqueRessourcePeriodeNotation {
  uint32_t Ident = 0;
  uint8_t GenreRessourceHistorique = 0;  // TypeGenreTableHistorique
  uint32_t IdentRessource = 0;
  uint32_t IdentPeriodeNotationHistorique = 0;     // required
  uint32_t IdentCalendrierNotationHistorique = 0;  // 0: none
  uint16_t Coefficient = 0;
  uint8_t Arrondi = 0;  // TypeArrondi
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationHistoriqueRessourcePeriodeNotation, (),
                      (Ident, GenreRessourceHistorique, IdentRessource, IdentPeriodeNotationHistorique,
                       IdentCalendrierNotationHistorique, Coefficient, Arrondi))

class TNetRelationHistoriqueRessourcePeriodeNotation
    : public TNetXiKCType<TypeRelationHistoriqueRessourcePeriodeNotation,
                          TypeNetRelationHistoriqueRessourcePeriodeNotation> {
  KC_CLASSE(TNetRelationHistoriqueRessourcePeriodeNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // A genre or a rounding beyond its last value refuses the article.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationHistoriqueRessourcePeriodeNotation& f,
                                            TypeRelationHistoriqueRessourcePeriodeNotation& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationHistoriqueRessourcePeriodeNotation& a,
                                            TypeNetRelationHistoriqueRessourcePeriodeNotation& f, TypeNetCommande,
                                            uint32_t) override;
};

struct TInstanciateurRelationHistoriqueRessourcePeriodeNotation {
  static TDeclarationTable Declaration() {
    return DeclarationHistorique<TNetRelationHistoriqueRessourcePeriodeNotation,
                                 TXiRelationHistoriqueRessourcePeriodeNotation>(
        "RELATIONHISTORIQUERESSOURCEPERIODENOTATION");
  }
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
