#pragma once
// "DECISION": the decisions given to a student for a period, from file
// version 12.0.0.0 on. A new base receives "Année validée" and "Semestre
// validé" through the decision service.

#include <cstdint>
#include <string>

#include "model/Devoirs.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetDecision {
  uint32_t Ident = 0;
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeNetDecision, (), (Ident, Libelle))

class TNetDecision : public TNetXiKCCopie<TypeDecision, TypeNetDecision> {
  KC_CLASSE(TNetDecision, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TGestionnaireArticlesInitiauxDecision : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  // An empty table: the two standard decisions, in order.
  void CreerArticlesParDefaut(uint32_t nombreAvant) override;
  // The decision of that label, else (unless `consultationSeule`) the one
  // the service creates; 0 when none (a refusal of the service is ignored).
  uint32_t GetOuCreerDecision(bool consultationSeule, const std::string& libelle);
};

struct TInstanciateurDecision {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
