#pragma once
// "RESSOURCECURSUS": the curricula a resource follows, for the whole year or
// one period, from file version 8.0.0.0 on. Files older than 11.0.0 named
// the period by its calendar and its rank there.

#include <cstdint>

#include "model/Cursus.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRessourceCursus {
  uint32_t Ident = 0;
  uint32_t IdentRessource = 0;
  uint32_t IdentCursus = 0;
  uint32_t IdentPeriodeCalendrier = 0;  // 0: the whole year
};
BOOST_DESCRIBE_STRUCT(TypeNetRessourceCursus, (), (Ident, IdentRessource, IdentCursus, IdentPeriodeCalendrier))

struct TypeNetRessourceCursusAvant11_0_0 {
  uint32_t Ident = 0;
  uint32_t IdentRessource = 0;
  uint32_t IdentCursus = 0;
  uint32_t IdentCalendrier = 0;
  uint32_t PeriodeCalendrier = 0;  // rank of the period in the calendar, 0: none
};
BOOST_DESCRIBE_STRUCT(TypeNetRessourceCursusAvant11_0_0, (),
                      (Ident, IdentRessource, IdentCursus, IdentCalendrier, PeriodeCalendrier))

class TNetRessourceCursus : public TNetXiKCType<TypeRessourceCursus, TypeNetRessourceCursus> {
  KC_CLASSE(TNetRessourceCursus, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRessourceCursus& f, TypeRessourceCursus& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRessourceCursus& a, TypeNetRessourceCursus& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// The period is the calendar's period of that rank; 0 for rank 0, or when
// the calendar has none of that rank.
class TNetRessourceCursusAvant11_0_0
    : public TNetXiKCTypeAncien<TypeRessourceCursus, TypeNetRessourceCursusAvant11_0_0> {
  KC_CLASSE(TNetRessourceCursusAvant11_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRessourceCursusAvant11_0_0& f, TypeRessourceCursus& a,
                                            TypeNetCommande) override;
};

struct TInstanciateurRessourceCursus {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
