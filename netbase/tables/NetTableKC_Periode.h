/*
 * Defines the record of a calendar's period and the table class that converts it. The calendar is
 * held as a file identifier, which the class resolves to and from the article's calendar number;
 * the other fields pass unchanged. The SQL export is filled from the same record.
 */
#pragma once
// "PERIODE": the periods of a calendar, a table of their own from file
// version 11.0.0.0 on.

#include <cstdint>
#include <string>

#include "model/Periodes.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetPeriode {
  uint32_t Ident = 0;
  std::string Libelle;
  uint32_t IdentCalendrier = 0;
  TypeDomaine Domaine;
  uint32_t Ordre = 0;  // rank in its calendar, from 1
  TColor Couleur = 0;
};
// Lists the record's fields for code that walks them through Boost.Describe; keep it in step with
// the struct.
BOOST_DESCRIBE_STRUCT(TypeNetPeriode, (), (Ident, Libelle, IdentCalendrier, Domaine, Ordre, Couleur))

class TNetPeriode : public TNetXiKCType<TypePeriode, TypeNetPeriode> {
  KC_CLASSE(TNetPeriode, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetPeriode& f, TypePeriode& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypePeriode& a, TypeNetPeriode& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurPeriode {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
