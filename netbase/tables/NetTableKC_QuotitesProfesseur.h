#pragma once
// "QUOTITEPROF": the weekly quotas of teachers, in every file version.
// Files older than 11.0.0 held them in hundredths of an hour; from 11.0.0
// on they are minutes.

#include <array>
#include <cstdint>

#include "model/Professeurs.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// The quota of weeks 1 to 52, week 1 first.
using TypeValeursHebdomadaires = std::array<int32_t, 52>;

struct TypeNetQuotitesProfesseur {
  uint32_t Ident = 0;
  uint32_t IdentProfesseur = 0;
  TypeValeursHebdomadaires Quotites{};
};
BOOST_DESCRIBE_STRUCT(TypeNetQuotitesProfesseur, (), (Ident, IdentProfesseur, Quotites))

class TNetQuotitesProfesseur : public TNetXiKCType<TypeQuotitesProfesseur, TypeNetQuotitesProfesseur> {
  KC_CLASSE(TNetQuotitesProfesseur, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetQuotitesProfesseur& f, TypeQuotitesProfesseur& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeQuotitesProfesseur& a, TypeNetQuotitesProfesseur& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// The same record, the quotas in hundredths of an hour.
class TNetQuotitesProfesseurAvant11_0_0 : public TNetXiKCTypeAncien<TypeQuotitesProfesseur, TypeNetQuotitesProfesseur> {
  KC_CLASSE(TNetQuotitesProfesseurAvant11_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetQuotitesProfesseur& f, TypeQuotitesProfesseur& a,
                                            TypeNetCommande) override;
};

struct TInstanciateurQuotitesProfesseur {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
