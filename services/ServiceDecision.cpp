// The decision service.
#include "services/ServiceDecision.h"

#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "netbase/SerialisateursArticles.h"
#include "services/OperationTableau.h"

namespace kc {

// The operation and parameter names given here are plain strings, so they must match the interface
// exactly. The path ending in Elements points at the members of an array instead of a single
// number.
void TServiceDecision::DeclarerService() {
  DeclarerServiceMetier<IServiceDecision>([this](IInfoServiceInvocable& info) {
    TXiDecision* decisions = BaseXiKC()->XiDecision();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", decisions);
    DefinirSerialisateurNumeroArticle(info, "ModifierLibelle", "ANumeroDecision", decisions);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroDecision", decisions);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauDecisions.Elements", decisions);
  });
}

// The number is zeroed first, so a refusal by the table leaves 0 with the caller.
// InitialiserArticle comes before the label is set, since it would otherwise overwrite it.
void TServiceDecision::Creer(const std::string& ALibelle, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TXiDecision* decisions = BaseXiKC()->XiDecision();
  TypeDecision d;
  decisions->InitialiserArticle(d);
  d.Libelle = ALibelle;
  ANumeroCree = decisions->Creer(d);
}

void TServiceDecision::ModifierLibelle(uint32_t ANumeroDecision, const std::string& ALibelle) {
  ModifierArticle(*BaseXiKC()->XiDecision(), ANumeroDecision, true, [&](TypeDecision& d) { d.Libelle = ALibelle; });
}

void TServiceDecision::Supprimer(uint32_t ANumeroDecision) {
  TXiDecision* decisions = BaseXiKC()->XiDecision();
  // The check comes before the deletion, so a refusal leaves the decision in place.
  VerifierSuppressionArticle(*decisions, ANumeroDecision);
  decisions->SupprimerArticle(ANumeroDecision);
}

Intf<IResultat> TServiceDecision::SupprimerTableau(std::span<const uint32_t> ATableauDecisions,
                                                   TypeOptionOperationTableau AOption) {
  // The lambda goes through Supprimer, so an array deletion applies the same check to its elements
  // as a single one.
  return ExecuterOperationTableauToutOuRien(*this, TypeGenreOperationTableau::Suppression, BaseXiKC()->XiDecision(),
                                            ATableauDecisions, AOption, [&](uint32_t n) { Supprimer(n); });
}

}  // namespace kc
