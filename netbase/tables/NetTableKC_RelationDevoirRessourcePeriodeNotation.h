/*
 * Stores which resource and marking period an assignment is linked to, one combination per record.
 * The TNet class converts the record's idents to table numbers on reading and back on writing, and
 * produces the SQL description and values. Reading also derives one article field from the
 * resolved period, so the period table must be loaded before this one. The instantiator supplies
 * the tag, first version and factory used to create the converter.
 */
#pragma once
// "RELATIONDEVOIRRESSOURCEPERIODENOTATION": the resources and marking
// periods an assignment counts for, from file version 11.0.0.0 on. The
// period's calendar is set when reading, never stored.

#include <cstdint>

#include "model/Devoirs.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationDevoirRessourcePeriodeNotation {
  uint32_t Ident = 0;
  uint32_t IdentDevoir = 0;
  uint32_t IdentRessource = 0;
  uint32_t IdentPeriodeNotation = 0;
};
// The list must follow the struct: Boost.Describe knows only the fields named here.
BOOST_DESCRIBE_STRUCT(TypeNetRelationDevoirRessourcePeriodeNotation, (),
                      (Ident, IdentDevoir, IdentRessource, IdentPeriodeNotation))

class TNetRelationDevoirRessourcePeriodeNotation
    : public TNetXiKCType<TypeRelationDevoirRessourcePeriodeNotation, TypeNetRelationDevoirRessourcePeriodeNotation> {
  KC_CLASSE(TNetRelationDevoirRessourcePeriodeNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // The three references are required.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationDevoirRessourcePeriodeNotation& f,
                                            TypeRelationDevoirRessourcePeriodeNotation& a, TypeNetCommande) override;
  // Takes the same three references as required, and leaves the calendar out because the record
  // has no field for it.
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationDevoirRessourcePeriodeNotation& a,
                                            TypeNetRelationDevoirRessourcePeriodeNotation& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationDevoirRessourcePeriodeNotation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
