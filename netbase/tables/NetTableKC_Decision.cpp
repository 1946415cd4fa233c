// "DECISION".
#include "netbase/tables/NetTableKC_Decision.h"

#include "app/langue/ChainesRessources.h"
#include "model/services/ModuleNotation_idl.h"

namespace kc {

namespace {
const TDescriptionSQL kSQLDecision{"KAL_DECISION",
                                   {{"IDENT", TypeColonneSQL::Cardinal, 0, true}, {"LIBELLE", TypeColonneSQL::Chaine, 80, true}},
                                   "PK_KAL_DECISION",
                                   {},
                                   {}};
}  // namespace

bool TNetDecision::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLDecision, structures, s);
}

void TNetDecision::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetDecision*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
}

// Looking the label up before creating makes a repeated call harmless: the second one finds the
// decision made by the first and returns its number.
uint32_t TGestionnaireArticlesInitiauxDecision::GetOuCreerDecision(bool consultationSeule, const std::string& libelle) {
  auto* decisions = TableKC<TXiDecision>(FBaseXiKC);
  uint32_t numero = decisions ? decisions->GetDecisionParLibelle(libelle) : 0;
  if (numero != 0 || consultationSeule) return numero;
  try {
    // Creer hands the new number back through numero. Without a service nothing is called and
    // numero is still 0 from the failed lookup.
    if (Intf<IServiceDecision> service = ServiceBase<IServiceDecision>(FBaseXiKC)) service->Creer(libelle, numero);
  } catch (const std::exception&) {
    // Creer may have written numero before throwing, so it is set back to 0, the value that tells
    // the caller there is no decision.
    numero = 0;
  }
  return numero;
}

void TGestionnaireArticlesInitiauxDecision::CreerArticlesParDefaut(uint32_t nombreAvant) {
  // A table that already holds even one decision is left alone, so a default label that was
  // deleted or renamed does not come back.
  if (nombreAvant != 0) return;
  GetOuCreerDecision(false, rs::NetDecision_RS_ArticleDefaut1());
  GetOuCreerDecision(false, rs::NetDecision_RS_ArticleDefaut2());
}

TDeclarationTable TInstanciateurDecision::Declaration() {
  TDeclarationTable d;
  d.Tag = "DECISION";
  d.ClasseXi = &typeid(TXiDecision);
  d.Courant = FabriqueNetXi<TNetDecision>();
  d.PremiereVersion = TypeVersion{12, 0, 0, 0};
  // The manager is built on demand for the base it is given, since it looks up both the table and
  // the service there.
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxDecision>(b));
  };
  return d;
}

}  // namespace kc
