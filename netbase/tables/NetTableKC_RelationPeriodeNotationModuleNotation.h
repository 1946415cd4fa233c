/*
 * Carries the two roundings of a module in a period between the data-model article and a flat
 * stored record. Reading resolves the module and period idents into numbers, derives the calendar
 * from the period and checks both rounding bytes; writing turns the numbers back into idents and
 * the modes into bytes. The SQL side works from the stored record, not from the article.
 */
#pragma once
// "RELATIONPERIODENOTATIONMODULENOTATION": how a marking module's averages
// are rounded in a marking period, from file version 11.0.0.0 on.

#include <cstdint>
#include <string>

#include "model/LiensNotation.h"
#include "netbase/tables/NetTableKC_RelationPeriodeNotationServiceNotation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationPeriodeNotationModuleNotation {
  uint32_t Ident = 0;
  uint32_t IdentModuleNotation = 0;  // 0: none
  uint32_t IdentPeriodeNotation = 0;  // 0: none
  // Kept as a raw byte so that a value from a file can be checked before it is used as a mode.
  uint8_t ArrondiEleve = 0;  // TypeArrondi
  uint8_t ArrondiGeneral = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationPeriodeNotationModuleNotation, (),
                      (Ident, IdentModuleNotation, IdentPeriodeNotation, ArrondiEleve, ArrondiGeneral))

class TNetRelationPeriodeNotationModuleNotation
    : public TNetXiKCType<TypeRelationPeriodeNotationModuleNotation, TypeNetRelationPeriodeNotationModuleNotation> {
  KC_CLASSE(TNetRelationPeriodeNotationModuleNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // Reports through two channels: the returned result for references, an exception for a rounding
  // byte that is not a valid mode.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationPeriodeNotationModuleNotation& f,
                                            TypeRelationPeriodeNotationModuleNotation& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationPeriodeNotationModuleNotation& a,
                                            TypeNetRelationPeriodeNotationModuleNotation& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // Roundings as their texts.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationPeriodeNotationModuleNotation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
