#pragma once
// "PONDERATION": the weightings of course hours, each a fraction Numerateur
// / Denominateur, in every file version. Files below 10.0.0 kept a value in
// 36000ths, read as that fraction reduced. Every base has the unit
// weighting 60/60 (unless it may receive no article); a new base also the
// twelve usual others.

#include <cstdint>

#include "model/MatieresPonderations.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetPonderation {
  uint32_t Ident = 0;
  int32_t Numerateur = 0;
  int32_t Denominateur = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetPonderation, (), (Ident, Numerateur, Denominateur))

struct TypeNetPonderationAvant10_0_0 {
  uint32_t Ident = 0;
  uint32_t Valeur = 0;  // in 36000ths
};
BOOST_DESCRIBE_STRUCT(TypeNetPonderationAvant10_0_0, (), (Ident, Valeur))

class TNetPonderation : public TNetXiKCCopie<TypePonderation, TypeNetPonderation> {
  KC_CLASSE(TNetPonderation, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Valeur / 36000 reduced (0 gives 0/1). A numerator still beyond the
// Integer range refuses the article with a read error.
class TNetPonderationAvant10_0_0 : public TNetXiKCTypeAncien<TypePonderation, TypeNetPonderationAvant10_0_0> {
  KC_CLASSE(TNetPonderationAvant10_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetPonderationAvant10_0_0& f, TypePonderation& a,
                                            TypeNetCommande) override;
};

class TGestionnaireArticlesInitiauxPonderation : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  // 60/60, created unless `sansCreation`, becomes the table's unit
  // weighting (0 when there is none).
  void CreerArticlesObligatoires(bool sansCreation) override;
  // An empty table: 0/60, 15/60 ... 120/60, in order.
  void CreerArticlesParDefaut(uint32_t nombreAvant) override;
  // The weighting of that fraction, else (unless `consultationSeule`) the
  // one the service creates; 0 when none (a refusal is ignored).
  uint32_t GetOuCreerPonderation(bool consultationSeule, int32_t numerateur, int32_t denominateur);
};

struct TInstanciateurPonderation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
