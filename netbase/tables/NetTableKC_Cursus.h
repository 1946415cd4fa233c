#pragma once
// "CURSUS": the curricula, in every file version.

#include <cstdint>
#include <string>

#include "model/Cursus.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetCursus {
  uint32_t Ident = 0;
  std::string Libelle;
  std::string Code;
  uint32_t IdentProprietaire = 0;  // a user copy
};
BOOST_DESCRIBE_STRUCT(TypeNetCursus, (), (Ident, Libelle, Code, IdentProprietaire))

class TNetCursus : public TNetXiKCType<TypeCursus, TypeNetCursus> {
  KC_CLASSE(TNetCursus, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // An owner that is 0 or unknown reads as none, without error.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetCursus& f, TypeCursus& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeCursus& a, TypeNetCursus& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurCursus {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
