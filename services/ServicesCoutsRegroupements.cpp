// The hourly-cost and course-grouping services.
#include "services/ServicesCoutsRegroupements.h"

#include <cmath>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ListesReference.h"
#include "model/MatieresPonderations.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

// --- hourly costs

void TServiceCoutHoraire::DeclarerService() {
  // Only parameters holding article numbers are tied to the table; the cost value itself needs no
  // such declaration. The names are plain strings and must follow the interface by hand.
  DeclarerServiceMetier<IServiceCoutHoraire>([this](IInfoServiceInvocable& info) {
    TXiCoutHoraire* couts = BaseXiKC()->XiCoutHoraire();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", couts);
    DefinirSerialisateurNumeroArticle(info, "Modifier", "ANumeroCoutHoraire", couts);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroCoutHoraire", couts);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauCoutsHoraires.Elements", couts);
  });
}

bool TServiceCoutHoraire::PossedeDroit(TypeDroitCoutHoraire ADroit) {
  // ModifierSalles asks for the room-cost right, and any other value for the general one. Neither
  // implies the other here, so a caller that accepts both must ask twice, as Creer does.
  return ADroit == TypeDroitCoutHoraire::ModifierSalles ? PeutModifierCoutHoraireSalles() : PeutModifierCoutHoraire();
}

namespace {

// The table's unique key on the value could not order NaN (neither below,
// above nor equal to anything) nor the infinities (equal to each other
// within the key's relative tolerance, though one is below every value and
// the other above).
void VerifierValeur(double valeur) {
  // Zero and negative values are finite and pass; NaN and both infinities are refused.
  if (!std::isfinite(valeur)) LeverResultat<TResultatBaseContexteIncorrect>();
}

}  // namespace

void TServiceCoutHoraire::Creer(double AValeur, uint32_t& ANumeroCree) {
  // Either right is enough to create a cost, whereas changing or deleting one needs the general
  // right. A user with only the room right can therefore add a value but not alter an existing
  // one.
  if (AppelExterieur("Creer") && !PossedeDroit(TypeDroitCoutHoraire::Modifier) &&
      !PossedeDroit(TypeDroitCoutHoraire::ModifierSalles))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
  VerifierValeur(AValeur);
  TXiCoutHoraire* couts = BaseXiKC()->XiCoutHoraire();
  TypeCoutHoraire c;
  couts->InitialiserArticle(c);
  c.Valeur = AValeur;
  // The number is written only once the creation has succeeded; a refusal leaves the caller's
  // variable as it was.
  ANumeroCree = couts->Creer(c);
}

void TServiceCoutHoraire::Modifier(uint32_t ANumeroCoutHoraire, double AValeur) {
  if (AppelExterieur("Modifier") && !PossedeDroit(TypeDroitCoutHoraire::Modifier))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
  // Checked after the rights: an outside caller without them who sends NaN gets the rights error,
  // not the context one.
  VerifierValeur(AValeur);
  ModifierArticle(*BaseXiKC()->XiCoutHoraire(), ANumeroCoutHoraire, true,
                  [&](TypeCoutHoraire& c) { c.Valeur = AValeur; });
}

void TServiceCoutHoraire::Supprimer(uint32_t ANumeroCoutHoraire) {
  if (AppelExterieur("Supprimer") && !PossedeDroit(TypeDroitCoutHoraire::Modifier))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
  TXiCoutHoraire* couts = BaseXiKC()->XiCoutHoraire();
  // The table's own deletion check refuses a cost in use as if it were a
  // default article: the deletion says why instead.
  couts->VerifierArticleExiste(ANumeroCoutHoraire);
  couts->SupprimerArticle(ANumeroCoutHoraire);
}

Intf<IResultat> TServiceCoutHoraire::SupprimerTableau(std::span<const uint32_t> ATableauCoutsHoraires,
                                                      TypeOptionOperationTableau AOption) {
  // Checked once for the whole array, so a caller without the right is refused before any element
  // is handled. Supprimer then applies its own checks to each number.
  if (AppelExterieur("SupprimerTableau") && !PossedeDroit(TypeDroitCoutHoraire::Modifier))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiCoutHoraire(),
                                  ATableauCoutsHoraires, AOption, [&](uint32_t n) { Supprimer(n); });
}

// --- course groupings

void TServiceRegroupementCours::DeclarerService() {
  DeclarerServiceMetier<IServiceRegroupementCours>([this](IInfoServiceInvocable& info) {
    TXiRegroupementCours* regroupements = BaseXiKC()->XiRegroupementCours();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", regroupements);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroRegroupementCours", regroupements);
  });
}

// Groupings have no right of their own: whoever may modify courses may create and delete them.
// Both operations ask here.
bool TServiceRegroupementCours::PossedeDroit() { return PeutModifierCours(); }

void TServiceRegroupementCours::Creer(const std::string& ANom, uint32_t& ANumeroCree) {
  if (AppelExterieur("Creer") && !PossedeDroit()) LeverResultat<TResultatBaseDroitsInsuffisants>();
  TXiRegroupementCours* regroupements = BaseXiKC()->XiRegroupementCours();
  TypeRegroupementCours r;
  // Defaults first, then the name, so that initialising cannot erase it.
  regroupements->InitialiserArticle(r);
  r.Nom = ANom;
  ANumeroCree = regroupements->Creer(r);
}

void TServiceRegroupementCours::Supprimer(uint32_t ANumeroRegroupementCours) {
  if (AppelExterieur("Supprimer") && !PossedeDroit()) LeverResultat<TResultatBaseDroitsInsuffisants>();
  TBaseXiKC* b = BaseXiKC();
  TXiRegroupementCours* regroupements = b->XiRegroupementCours();
  // Must precede the search for courses: a number that does not exist would simply have no courses
  // and look free to delete.
  regroupements->VerifierArticleExiste(ANumeroRegroupementCours);
  // A grouping goes only when it is empty. If course 31 belongs to grouping 8, deleting 8 is
  // refused and the course keeps its grouping; the courses have to be taken out first, as nothing
  // here detaches them.
  if (!b->XiCours()->GetCoursDuRegroupement(ANumeroRegroupementCours).empty())
    LeverResultat<TResultatBaseElementAffecteAAutreElement>();
  regroupements->SupprimerArticle(ANumeroRegroupementCours);
}

}  // namespace kc
