#pragma once
// "TRAJETSITE": the travel times between two sites (directed: A to B and B
// to A are two articles), from file version 5.0.0.0 on. Every site other
// than the default one receives a journey from and to the default site.

#include <cstdint>

#include "model/TrajetsSites.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetTrajetSite {
  uint32_t Ident = 0;
  uint32_t IdentSiteA = 0;  // left
  uint32_t IdentSiteB = 0;  // reached
  int32_t DureeTrajet = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetTrajetSite, (), (Ident, IdentSiteA, IdentSiteB, DureeTrajet))

class TNetTrajetSite : public TNetXiKCType<TypeTrajetSite, TypeNetTrajetSite> {
  KC_CLASSE(TNetTrajetSite, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetTrajetSite& f, TypeTrajetSite& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeTrajetSite& a, TypeNetTrajetSite& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Journeys of duration 0 from the default site to every other site and
// back, where missing, created straight in the table (a refusal ends the
// step). Nothing without a default site.
class TGestionnaireArticlesInitiauxTrajetSite : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
};

struct TInstanciateurTrajetSite {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
