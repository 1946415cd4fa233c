/*
 * Stores which staff member looks after which room, one record for each pair, and also exposes the
 * link as an SQL table. The class converts records to and from articles for the file, and a second
 * pair of methods describes the SQL columns and fills them from a stored record, not from an
 * article.
 */
#pragma once
// "RELATIONLOGISTICIENSALLE": the rooms a staff member looks after, from
// file version 10.0.0.0 on.

#include <cstdint>

#include "model/Personnels.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// The Idents refer to a row of the staff table and a row of the resource table, in that order.
struct TypeNetRelationLogisticienSalle {
  uint32_t Ident = 0;
  uint32_t IdentLogisticien = 0;
  uint32_t IdentSalle = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationLogisticienSalle, (), (Ident, IdentLogisticien, IdentSalle))

class TNetRelationLogisticienSalle
    : public TNetXiKCType<TypeRelationLogisticienSalle, TypeNetRelationLogisticienSalle> {
  KC_CLASSE(TNetRelationLogisticienSalle, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationLogisticienSalle& f, TypeRelationLogisticienSalle& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationLogisticienSalle& a, TypeNetRelationLogisticienSalle& f,
                                            TypeNetCommande, uint32_t) override;
  // Describes the columns that RemplirStructureSQL later fills by name.
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationLogisticienSalle {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
