#pragma once
// "CALENDRIERNOTATION": the mark calendars, from file version 11.0.0.0 on.
// Files older than 12.0.0 gave a calendar no owner: the period table's
// converter gives it the owner of its first period once the periods are
// read.

#include <cstdint>
#include <string>

#include "model/PeriodesNotation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetCalendrierNotation {
  uint32_t Ident = 0;
  uint32_t IdentProprietaire = 0;  // a user copy, 0: none
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeNetCalendrierNotation, (), (Ident, IdentProprietaire, Libelle))

struct TypeNetCalendrierNotationAvant12_0_0 {
  uint32_t Ident = 0;
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeNetCalendrierNotationAvant12_0_0, (), (Ident, Libelle))

class TNetCalendrierNotation : public TNetXiKCType<TypeCalendrierNotation, TypeNetCalendrierNotation> {
  KC_CLASSE(TNetCalendrierNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetCalendrierNotation& f, TypeCalendrierNotation& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeCalendrierNotation& a, TypeNetCalendrierNotation& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Without owner: the period table's converter fills it.
class TNetCalendrierNotationAvant12_0_0
    : public TNetXiKCTypeAncien<TypeCalendrierNotation, TypeNetCalendrierNotationAvant12_0_0> {
  KC_CLASSE(TNetCalendrierNotationAvant12_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetCalendrierNotationAvant12_0_0& f, TypeCalendrierNotation& a,
                                            TypeNetCommande) override;
};

struct TInstanciateurCalendrierNotation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
