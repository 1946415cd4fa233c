#pragma once
// "APPORTCURSUS": the minutes a course typology brings to a curriculum
// subject, from file version 8.0.0.0 on. Files older than 11.0.0 stored
// hundredths of an hour.

#include <cstdint>

#include "model/Cursus.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetApportCursus {
  uint32_t Ident = 0;
  uint32_t IdentMatiereCursus = 0;
  uint32_t IdentType = 0;  // a course typology
  int32_t QuotiteMatiere = 0;  // minutes (hundredths of an hour before 11.0.0)
};
BOOST_DESCRIBE_STRUCT(TypeNetApportCursus, (), (Ident, IdentMatiereCursus, IdentType, QuotiteMatiere))

// A typology that is 0 or unknown reads and writes as 0, without error.
class TNetApportCursus : public TNetXiKCType<TypeApportCursus, TypeNetApportCursus> {
  KC_CLASSE(TNetApportCursus, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetApportCursus& f, TypeApportCursus& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeApportCursus& a, TypeNetApportCursus& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// The same record, its quota in hundredths of an hour: read as minutes
// rounded half up, sign kept (150 gives 90).
class TNetApportCursusAvant11_0_0 : public TNetApportCursus {
  KC_CLASSE(TNetApportCursusAvant11_0_0, TNetXiKC)

 public:
  using TNetApportCursus::TNetApportCursus;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetApportCursus& f, TypeApportCursus& a,
                                            TypeNetCommande commande) override;
};

struct TInstanciateurApportCursus {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
