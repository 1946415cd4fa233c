/*
 * Binds the course availability articles to the shared base TNetDisponibiliteArticle, adding only
 * the SQL export here. Instancier builds a fresh declaration at each call and passes it on with
 * the base.
 */
#pragma once
// "DISPONIBILITECOURS": the wishes and unavailable places of a course, in every
// file version.

#include "model/DemandesReservation.h"
#include "netbase/tables/NetHelperKC_Disponibilite.h"

namespace kc {

// The member pointer names the article field that refers to the owning TXiCours.
class TNetDisponibiliteCours
    : public TNetDisponibiliteArticle<TypeDisponibiliteCours, TXiCours, &TypeDisponibiliteCours::NumeroCours> {
  KC_CLASSE(TNetDisponibiliteCours, TNetXiKC)

 public:
  using TNetDisponibiliteArticle::TNetDisponibiliteArticle;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurDisponibiliteCours {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
