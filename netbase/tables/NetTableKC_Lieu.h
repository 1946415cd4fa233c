/*
 * Stores places with an optional link to a country. Unlike the plain label tables, it cannot copy
 * records field by field, because the file holds the country's identifier and the model its
 * number, so both conversions are written out.
 */
#pragma once
// "LIEU": the named places of a country, in every file version.

#include <cstdint>
#include <string>

#include "model/ListesReference.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetLieu {
  uint32_t Ident = 0;
  // Identifier of the country in the file, translated on reading and on writing.
  uint32_t IdentPays = 0;
  std::string Libelle;
};
// The fields are described in their declared order; keep the two lists in step.
BOOST_DESCRIBE_STRUCT(TypeNetLieu, (), (Ident, IdentPays, Libelle))

class TNetLieu : public TNetXiKCType<TypeLieu, TypeNetLieu> {
  KC_CLASSE(TNetLieu, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetLieu& f, TypeLieu& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeLieu& a, TypeNetLieu& f, TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurLieu {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
