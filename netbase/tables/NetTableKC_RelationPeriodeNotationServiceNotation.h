#pragma once
// "RELATIONPERIODENOTATIONSERVICENOTATION": how a mark service is run in a
// marking period (active or not, coefficients, roundings), from file version
// 11.0.0.0 on; files below 12.0.0 add a flag that is no longer kept.
//
// The three per-period tables (services, modules, resources) store a
// rounding as its ordinal byte, checked when an article is read; the
// period's calendar of their data-model record is not stored, it is taken
// from the period read.

#include <cstdint>
#include <string>

#include "model/LiensNotation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// A stored rounding mode; a value beyond the last mode refuses the article
// with a read error naming the field and the value.
TypeArrondi ArrondiStockeLu(uint8_t stocke, const char* champ);
// The rounding's SQL text (its low seven bits); empty beyond the last mode.
std::string TexteArrondi(uint8_t stocke);

struct TypeNetRelationPeriodeNotationServiceNotation {
  uint32_t Ident = 0;
  uint32_t IdentServiceNotation = 0;  // required
  uint32_t IdentPeriodeNotation = 0;  // 0: none
  bool PeriodeActive = false;
  bool MoyenneParSousMatiere = false;
  bool AvecBonus = false;
  uint16_t CoefficientService = 0;  // fixed-point coefficients
  uint16_t CoefficientNoteBasse = 0;
  uint16_t CoefficientNoteHaute = 0;
  uint8_t Arrondi = 0;  // TypeArrondi
  uint8_t ArrondiMoyClasseGroupe = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationPeriodeNotationServiceNotation, (),
                      (Ident, IdentServiceNotation, IdentPeriodeNotation, PeriodeActive, MoyenneParSousMatiere,
                       AvecBonus, CoefficientService, CoefficientNoteBasse, CoefficientNoteHaute, Arrondi,
                       ArrondiMoyClasseGroupe))

// Files below 12.0.0: the flag UniquementNotesSupA10, dropped when read.
struct TypeNetRelationPeriodeNotationServiceNotationAvant12_0_0 {
  uint32_t Ident = 0;
  uint32_t IdentServiceNotation = 0;
  uint32_t IdentPeriodeNotation = 0;
  bool PeriodeActive = false;
  bool MoyenneParSousMatiere = false;
  bool AvecBonus = false;
  bool UniquementNotesSupA10 = false;
  uint16_t CoefficientService = 0;
  uint16_t CoefficientNoteBasse = 0;
  uint16_t CoefficientNoteHaute = 0;
  uint8_t Arrondi = 0;
  uint8_t ArrondiMoyClasseGroupe = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationPeriodeNotationServiceNotationAvant12_0_0, (),
                      (Ident, IdentServiceNotation, IdentPeriodeNotation, PeriodeActive, MoyenneParSousMatiere,
                       AvecBonus, UniquementNotesSupA10, CoefficientService, CoefficientNoteBasse,
                       CoefficientNoteHaute, Arrondi, ArrondiMoyClasseGroupe))

class TNetRelationPeriodeNotationServiceNotation
    : public TNetXiKCType<TypeRelationPeriodeNotationServiceNotation, TypeNetRelationPeriodeNotationServiceNotation> {
  KC_CLASSE(TNetRelationPeriodeNotationServiceNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationPeriodeNotationServiceNotation& f,
                                            TypeRelationPeriodeNotationServiceNotation& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationPeriodeNotationServiceNotation& a,
                                            TypeNetRelationPeriodeNotationServiceNotation& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // Coefficients as reals, roundings as their texts.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetRelationPeriodeNotationServiceNotationAvant12_0_0
    : public TNetXiKCTypeAncien<TypeRelationPeriodeNotationServiceNotation,
                                TypeNetRelationPeriodeNotationServiceNotationAvant12_0_0> {
  KC_CLASSE(TNetRelationPeriodeNotationServiceNotationAvant12_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationPeriodeNotationServiceNotationAvant12_0_0& f,
                                            TypeRelationPeriodeNotationServiceNotation& a, TypeNetCommande) override;
};

struct TInstanciateurRelationPeriodeNotationServiceNotation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
