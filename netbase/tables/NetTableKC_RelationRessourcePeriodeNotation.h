/*
 * Converts the data of a resource in a marking period between the flat record kept in the file and
 * the article used in memory. Reading goes through EnregistrementVersArticle and writing through
 * ArticleVersEnregistrement. The SQL side is separate: DeclarerStructureSQL describes the table,
 * and RemplirStructureSQL fills a row from the file record, not from the article.
 * TInstanciateurRelationRessourcePeriodeNotation ties the class to the base by passing its table
 * declaration to the shared factory.
 */
#pragma once
// "RELATIONRESSOURCEPERIODENOTATION": a resource in a marking period (its
// own dates, closing, publication dates, coefficient and rounding), from
// file version 11.0.0.0 on.

#include <cstdint>
#include <string>

#include "core/base/DateTime.h"
#include "model/LiensNotation.h"
#include "netbase/tables/NetTableKC_RelationPeriodeNotationServiceNotation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationRessourcePeriodeNotation {
  uint32_t Ident = 0;
  uint32_t IdentRessource = 0;  // 0: none
  uint32_t IdentPeriodeNotation = 0;  // 0: none
  TDateTime DateDebut;
  TDateTime DateFin;
  bool EstCloture = false;
  bool EstClotureAuto = false;
  TDateTime DatePublicationReleve;
  TDateTime DatePublicationBulletin;
  uint16_t Coefficient = 0;  // fixed-point
  uint8_t Arrondi = 0;  // TypeArrondi
};
// Boost.Describe sees only the members named here. A field added to the struct but not to this
// list stays invisible to any code that walks the record by description.
BOOST_DESCRIBE_STRUCT(TypeNetRelationRessourcePeriodeNotation, (),
                      (Ident, IdentRessource, IdentPeriodeNotation, DateDebut, DateFin, EstCloture, EstClotureAuto,
                       DatePublicationReleve, DatePublicationBulletin, Coefficient, Arrondi))

class TNetRelationRessourcePeriodeNotation
    : public TNetXiKCType<TypeRelationRessourcePeriodeNotation, TypeNetRelationRessourcePeriodeNotation> {
  KC_CLASSE(TNetRelationRessourcePeriodeNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationRessourcePeriodeNotation& f,
                                            TypeRelationRessourcePeriodeNotation& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationRessourcePeriodeNotation& a,
                                            TypeNetRelationRessourcePeriodeNotation& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // The coefficient as a real, the rounding as its text.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationRessourcePeriodeNotation {
  static TDeclarationTable Declaration();
  // The kc:: prefix is needed: inside this struct the bare name would find this member, which
  // takes one argument, and hide the free function.
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
