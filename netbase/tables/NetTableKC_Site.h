#pragma once
// "SITE": the sites of the establishment, from file version 5.0.0.0 on
// (files older than 11.0.0 held the name in 30 characters). A base without
// a default site receives "Principal".

#include <cstdint>
#include <string>

#include "core/xi/ChaineCourte.h"
#include "model/SitesStatuts.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetSite {
  uint32_t Ident = 0;
  std::string Nom;
  TColor Couleur = 0;
  bool EstParDefaut = false;
};
BOOST_DESCRIBE_STRUCT(TypeNetSite, (), (Ident, Nom, Couleur, EstParDefaut))

struct TypeNetSiteAvant11_0_0 {
  uint32_t Ident = 0;
  TypeChaineCourte30 Nom;
  TColor Couleur = 0;
  bool EstParDefaut = false;
};
BOOST_DESCRIBE_STRUCT(TypeNetSiteAvant11_0_0, (), (Ident, Nom, Couleur, EstParDefaut))

class TNetSite : public TNetXiKCCopie<TypeSite, TypeNetSite> {
  KC_CLASSE(TNetSite, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetSiteAvant11_0_0 : public TNetXiKCTypeAncien<TypeSite, TypeNetSiteAvant11_0_0> {
  KC_CLASSE(TNetSiteAvant11_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetSiteAvant11_0_0& f, TypeSite& a, TypeNetCommande) override;
};

// The first site marked default; 0 when none.
uint32_t PremierSiteParDefaut(TXiSite& sites);

// No default site: "Principal", in the colour of button faces, made the
// default, created straight in the table.
class TGestionnaireArticlesInitiauxSite : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
};

struct TInstanciateurSite {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
