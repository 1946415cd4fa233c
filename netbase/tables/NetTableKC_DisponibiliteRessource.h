/*
 * Binds the resource availability articles to the shared base TNetDisponibiliteArticle, so that
 * only the SQL names and the declaration are particular to resources. Instancier passes a newly
 * built declaration on with the base.
 */
#pragma once
// "DISPONIBILITERESSOURCE": the wishes and unavailable places of a resource, in every
// file version.

#include "model/DisponibilitesRessources.h"
#include "netbase/tables/NetHelperKC_Disponibilite.h"

namespace kc {

// The member pointer names the article field that refers to the owning TXiRessource.
class TNetDisponibiliteRessource
    : public TNetDisponibiliteArticle<TypeDisponibiliteRessource, TXiRessource, &TypeDisponibiliteRessource::NumeroRessource> {
  KC_CLASSE(TNetDisponibiliteRessource, TNetXiKC)

 public:
  using TNetDisponibiliteArticle::TNetDisponibiliteArticle;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurDisponibiliteRessource {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
