#pragma once
// "CIVILITE": the civilities printed before a name. Files older than 10.0.2
// held the name in a short string of 5 characters. A new base receives
// "M.", "Mlle" and "Mme".

#include <cstdint>
#include <string>

#include "core/xi/ChaineCourte.h"
#include "model/ListesReference.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetCivilite {
  uint32_t Ident = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeNetCivilite, (), (Ident, Nom))

struct TypeNetCiviliteAvant10_0_2 {
  uint32_t Ident = 0;
  TypeChaineCourte5 Nom;
};
BOOST_DESCRIBE_STRUCT(TypeNetCiviliteAvant10_0_2, (), (Ident, Nom))

class TNetCivilite : public TNetXiKCCopie<TypeCivilite, TypeNetCivilite> {
  KC_CLASSE(TNetCivilite, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetCiviliteAvant10_0_2 : public TNetXiKCTypeAncien<TypeCivilite, TypeNetCiviliteAvant10_0_2> {
  KC_CLASSE(TNetCiviliteAvant10_0_2, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  // A stored length above 5 raises the short-string exception.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetCiviliteAvant10_0_2& f, TypeCivilite& a,
                                            TypeNetCommande) override;
};

// An empty table receives "M.", "Mlle" and "Mme", in this order, through the
// civility service (a name found is kept, a refusal skipped).
class TGestionnaireArticlesInitiauxCivilite : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesParDefaut(uint32_t nombreAvant) override;
};

struct TInstanciateurCivilite {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
