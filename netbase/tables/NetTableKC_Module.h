#pragma once
// "MODULE": the teaching modules, from file version 5.0.0.0 on.

#include <cstdint>
#include <string>

#include "model/Cursus.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetModule {
  uint32_t Ident = 0;
  std::string Libelle;
  std::string Code;
  uint32_t IdentProprietaire = 0;  // a user copy
};
BOOST_DESCRIBE_STRUCT(TypeNetModule, (), (Ident, Libelle, Code, IdentProprietaire))

class TNetModule : public TNetXiKCType<TypeModule, TypeNetModule> {
  KC_CLASSE(TNetModule, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // The owner: zero looked up, 0 when absent or not found (no error).
  Intf<IResultat> EnregistrementVersArticle(const TypeNetModule& f, TypeModule& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeModule& a, TypeNetModule& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurModule {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
