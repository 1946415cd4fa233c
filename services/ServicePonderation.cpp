// The weighting service.
#include "services/ServicePonderation.h"

#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/MatieresPonderations.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

constexpr int32_t kTermeMax = 999999;
constexpr double kQuotientMax = 10.0;

// The values a weighting may take. A denominator of 0 gives no quotient: it
// is refused as a quotient out of range.
void VerifierValeurs(int32_t numerateur, int32_t denominateur) {
  // The test for 0 must come before the division: 0 / 0 in floating point is not a number, and
  // comparing it with the limit would be false. Dividing as doubles keeps the fraction: 21 / 2 is
  // 10.5 and is refused, where an integer division would give 10 and pass.
  if (numerateur > kTermeMax || denominateur > kTermeMax || denominateur == 0 ||
      static_cast<double>(numerateur) / static_cast<double>(denominateur) > kQuotientMax)
    LeverResultat<TResultatBaseAnnulationTraitementAvecErreur>();
}

}  // namespace

// Each number parameter is tied to the weighting table by operation and parameter name, so the
// strings must follow the method signatures. ".Elements" designates the numbers inside an array
// parameter.
void TServicePonderation::DeclarerService() {
  DeclarerServiceMetier<IServicePonderation>([this](IInfoServiceInvocable& info) {
    TXiPonderation* ponderations = BaseXiKC()->XiPonderation();
    DefinirSerialisateurNumeroArticle(info, "CreerPonderation", "ANumeroCree", ponderations);
    DefinirSerialisateurNumeroArticle(info, "ModifierPonderation", "ANumeroPonderation", ponderations);
    DefinirSerialisateurNumeroArticle(info, "SupprimerPonderation", "ANumeroPonderation", ponderations);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableauPonderations", "ATableauPonderations.Elements",
                                      ponderations);
  });
}

bool TServicePonderation::PossedeDroit() { return PeutModifierCours(); }

void TServicePonderation::ExigerDroitSiExterieur(std::string_view operation) {
  if (AppelExterieur(operation) && !PossedeDroit()) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

void TServicePonderation::CreerPonderation(int32_t ANumerateur, int32_t ADenominateur, uint32_t& ANumeroCree) {
  // Set before the checks, so a refused creation leaves 0 and not the caller's old value.
  ANumeroCree = 0;
  ExigerDroitSiExterieur("CreerPonderation");
  VerifierValeurs(ANumerateur, ADenominateur);
  TXiPonderation* ponderations = BaseXiKC()->XiPonderation();
  TypePonderation p;
  // Must precede the two assignments, as it prepares the whole record and they then fill in the
  // fraction.
  ponderations->InitialiserArticle(p);
  p.Numerateur = ANumerateur;
  p.Denominateur = ADenominateur;
  ANumeroCree = ponderations->Creer(p);
}

void TServicePonderation::ModifierPonderation(uint32_t ANumeroPonderation, int32_t ANumerateur,
                                              int32_t ADenominateur) {
  ExigerDroitSiExterieur("ModifierPonderation");
  VerifierValeurs(ANumerateur, ADenominateur);
  // Only the two terms are assigned; the record's other fields are left as they were read.
  ModifierArticle(*BaseXiKC()->XiPonderation(), ANumeroPonderation, true, [&](TypePonderation& p) {
    p.Numerateur = ANumerateur;
    p.Denominateur = ADenominateur;
  });
}

void TServicePonderation::SupprimerPonderation(uint32_t ANumeroPonderation) {
  ExigerDroitSiExterieur("SupprimerPonderation");
  TBaseXiKC* b = BaseXiKC();
  TXiPonderation* ponderations = b->XiPonderation();
  VerifierSuppressionArticle(*ponderations, ANumeroPonderation);
  // A course can refer to a weighting through three separate fields, each with its own index. One
  // course found in one of them is enough to refuse; a new weighting field in courses would need
  // its own test here.
  TXiCours* cours = b->XiCours();
  if (!cours->FIndexPonderationAvantApport->ListeNumerosDe(&TypeCours::NumeroPonderationAvantApport,
                                                            ANumeroPonderation)
           .empty() ||
      !cours->FIndexPonderationApresApport->ListeNumerosDe(&TypeCours::NumeroPonderationApresApport,
                                                            ANumeroPonderation)
           .empty() ||
      !cours->FIndexPonderationT2->ListeNumerosDe(&TypeCours::NumeroPonderationT2, ANumeroPonderation).empty())
    LeverResultat<TResultatBaseAnnulationElementAffecteAAutreElement>();
  ponderations->SupprimerArticle(ANumeroPonderation);
}

Intf<IResultat> TServicePonderation::SupprimerTableauPonderations(std::span<const uint32_t> ATableauPonderations,
                                                                  TypeOptionOperationTableau AOption) {
  // The right is asked under this operation's own name, as the check inside SupprimerPonderation
  // asks about another one. Each element then goes through SupprimerPonderation and so gets the
  // same usage tests as a single deletion.
  ExigerDroitSiExterieur("SupprimerTableauPonderations");
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiPonderation(),
                                  ATableauPonderations, AOption,
                                  [&](uint32_t n) { SupprimerPonderation(n); });
}

}  // namespace kc
