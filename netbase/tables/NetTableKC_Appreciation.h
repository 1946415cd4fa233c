#pragma once
// "APPRECIATION": a student's appraisal in a service for a period (the
// service-in-period relation), from file version 11.0.0.0 on. Files older
// than 12.0.0 also stored a kind of appraisal, dropped when read.

#include <cstdint>
#include <string>

#include "model/LiensNotation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetAppreciation {
  uint32_t Ident = 0;
  uint32_t IdentEleve = 0;
  std::string Intitule;
  uint32_t IdentRelationPeriodeNotationServiceNotation = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetAppreciation, (), (Ident, IdentEleve, Intitule, IdentRelationPeriodeNotationServiceNotation))

enum class TypeGenreAppreciationAvant12_0_0 : uint8_t { GAppr_GeneraleBulletin, GAppr_ServiceBulletin };
BOOST_DESCRIBE_ENUM(TypeGenreAppreciationAvant12_0_0, GAppr_GeneraleBulletin, GAppr_ServiceBulletin)

struct TypeNetAppreciationAvant12_0_0 {
  uint32_t Ident = 0;
  uint32_t IdentEleve = 0;
  std::string Intitule;
  // A TypeGenreAppreciationAvant12_0_0 on its byte, read as a plain byte:
  // the value is dropped, so none refuses the appraisal.
  uint8_t GenreAppreciation = 0;
  uint32_t IdentRelationPeriodeNotationServiceNotation = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetAppreciationAvant12_0_0, (),
                      (Ident, IdentEleve, Intitule, GenreAppreciation, IdentRelationPeriodeNotationServiceNotation))

class TNetAppreciation : public TNetXiKCType<TypeAppreciation, TypeNetAppreciation> {
  KC_CLASSE(TNetAppreciation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // The student and the relation are required.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetAppreciation& f, TypeAppreciation& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeAppreciation& a, TypeNetAppreciation& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetAppreciationAvant12_0_0 : public TNetXiKCTypeAncien<TypeAppreciation, TypeNetAppreciationAvant12_0_0> {
  KC_CLASSE(TNetAppreciationAvant12_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetAppreciationAvant12_0_0& f, TypeAppreciation& a,
                                            TypeNetCommande) override;
};

struct TInstanciateurAppreciation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
