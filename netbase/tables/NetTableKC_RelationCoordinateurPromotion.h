/*
 * Declares the storage of links between a coordinator and a promotion. A record holds idents,
 * while the article holds numbers in the resources table, and the conversion class translates
 * between them in both directions. The instantiator builds the declaration and creates the table's
 * handler from it.
 */
#pragma once
// "RELATIONCOORDINATEURPROMOTION": the coordinators of promotions, from
// file version 12.0.0.0 on; no SQL structure.

#include <cstdint>

#include "model/Devoirs.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// An ident of 0 is what a record holds until it is filled; both references are requested as
// required when converted.
struct TypeNetRelationCoordinateurPromotion {
  uint32_t Ident = 0;
  uint32_t IdentCoordinateur = 0;
  uint32_t IdentPromotion = 0;
};
// Must list the same fields as the struct, in step with any change to it.
BOOST_DESCRIBE_STRUCT(TypeNetRelationCoordinateurPromotion, (), (Ident, IdentCoordinateur, IdentPromotion))

class TNetRelationCoordinateurPromotion
    : public TNetXiKCType<TypeRelationCoordinateurPromotion, TypeNetRelationCoordinateurPromotion> {
  KC_CLASSE(TNetRelationCoordinateurPromotion, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationCoordinateurPromotion& f,
                                            TypeRelationCoordinateurPromotion& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationCoordinateurPromotion& a,
                                            TypeNetRelationCoordinateurPromotion& f, TypeNetCommande,
                                            uint32_t) override;
};

struct TInstanciateurRelationCoordinateurPromotion {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
