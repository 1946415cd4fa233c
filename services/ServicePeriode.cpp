/*
 * Applies changes to calendar periods and course typologies, one article at a time or over an
 * array. Single changes run the article checks where required, then write to the table; the array
 * operations call the single ones for each element and gather the outcome in a result. The order
 * of the periods is the delicate part: it is unique within a calendar, so moving a period is an
 * exchange in three writes, and deletion uses a chain of such exchanges to close the gap.
 * Typologies have no order, but their deletion first looks for references from other tables.
 */
#include "services/ServicePeriode.h"

#include "model/BaseXiKC.h"
#include "model/ListesReference.h"
#include "model/MatieresPonderations.h"
#include "model/Periodes.h"
#include "model/RequetesMatieres.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/SuppressionAvecTableReferencante.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// The most periods a calendar holds.
constexpr int32_t kNombreMaxPeriodes = 50;
// The order a period holds for the time of an exchange.
constexpr uint32_t kOrdreEchange = 0xFFFFFFFEu;

}  // namespace

// --- periods

void TServicePeriode::DeclarerService() {
  DeclarerServiceMetier<IServicePeriode>([this](IInfoServiceInvocable& info) {
    TXiPeriode* periodes = BaseXiKC()->XiPeriode();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCalendrier", BaseXiKC()->XiCalendrier());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", periodes);
    // These operations share the parameter name ANumeroPeriode, so one loop declares them; an
    // operation with another parameter name needs its own line.
    for (const char* operation : {"ModifierLibelle", "ModifierDomaine", "ModifierOrdre", "ModifierCouleur", "Supprimer"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroPeriode", periodes);
    DefinirSerialisateurNumeroArticle(info, "ModifierCouleurTableau", "ATableauPeriodes.Elements", periodes);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauPeriodes.Elements", periodes);
  });
}

void TServicePeriode::Creer(const std::string& ALibelle, uint32_t ANumeroCalendrier, const TypeDomaine& ADomaine,
                            uint32_t AOrdre, uint32_t& ANumeroCree) {
  // Stays 0 when the calendar is full, which is the caller's only sign that nothing was created.
  ANumeroCree = 0;
  TXiPeriode* periodes = BaseXiKC()->XiPeriode();
  TypePeriode p;
  periodes->InitialiserArticle(p);
  BaseXiKC()->XiCalendrier()->VerifierArticleExiste(ANumeroCalendrier, true);
  // With 49 periods the creation goes on and makes the 50th; with 50 it stops here. The calendar
  // was checked just before, so an unknown one raises instead of being counted.
  if (BaseXiKC()->RequetesCalendrier()->NombrePeriodes(ANumeroCalendrier, true) >= kNombreMaxPeriodes) return;
  p.Libelle = ALibelle;
  p.NumeroCalendrier = ANumeroCalendrier;
  p.Domaine = ADomaine;
  // The caller chooses the order. It must be free in the calendar, because calendar and order form
  // a unique key.
  p.Ordre = AOrdre;
  ANumeroCree = periodes->Creer(p);
}

void TServicePeriode::ModifierLibelle(uint32_t ANumeroPeriode, const std::string& ALibelle) {
  // The true asks for the article check before the write.
  ModifierArticle(*BaseXiKC()->XiPeriode(), ANumeroPeriode, true, [&](TypePeriode& p) { p.Libelle = ALibelle; });
}

void TServicePeriode::ModifierDomaine(uint32_t ANumeroPeriode, const TypeDomaine& ADomaine) {
  ModifierArticle(*BaseXiKC()->XiPeriode(), ANumeroPeriode, true, [&](TypePeriode& p) { p.Domaine = ADomaine; });
}

void TServicePeriode::ModifierOrdre(uint32_t ANumeroPeriode, uint32_t AOrdre) {
  TXiPeriode* periodes = BaseXiKC()->XiPeriode();
  // The check is made on the period being moved; the one it changes places with is written without
  // a check of its own.
  VerifierModificationArticle(*periodes, ANumeroPeriode);
  TypePeriode p;
  periodes->LireArticleExistant(ANumeroPeriode, p);
  // Already in place: no write is made.
  if (p.Ordre == AOrdre) return;
  const uint32_t autre = periodes->GetPeriodeParOrdre(p.NumeroCalendrier, AOrdre);
  if (autre == 0) return;
  // The other period steps aside, so that the unique key (calendar, order)
  // holds at every write.
  TypePeriode q;
  periodes->LireArticleExistant(autre, q);
  const uint32_t ancien = p.Ordre;
  // Example with p at 2 and q at 5: q goes to the exchange value, p to 5, then q to 2. Writing p
  // directly at 5 would put two periods at the same order for a moment.
  q.Ordre = kOrdreEchange;
  periodes->Modifier(autre, q);
  p.Ordre = AOrdre;
  periodes->Modifier(ANumeroPeriode, p);
  q.Ordre = ancien;
  periodes->Modifier(autre, q);
}

void TServicePeriode::ModifierCouleur(uint32_t ANumeroPeriode, int32_t ACouleur) {
  ModifierArticle(*BaseXiKC()->XiPeriode(), ANumeroPeriode, true, [&](TypePeriode& p) { p.Couleur = ACouleur; });
}

Intf<IResultat> TServicePeriode::ModifierCouleurTableau(std::span<const uint32_t> ATableauPeriodes, int32_t ACouleur,
                                                        TypeOptionOperationTableau AOption) {
  // Each period passes through ModifierCouleur, and so through its article check.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiPeriode(), ATableauPeriodes,
                                  AOption, [&](uint32_t n) { ModifierCouleur(n, ACouleur); });
}

void TServicePeriode::Supprimer(uint32_t ANumeroPeriode) {
  ExecuterEnTransaction([&] {
    TXiPeriode* periodes = BaseXiKC()->XiPeriode();
    // The deletion check comes before any exchange. A period that is not last also needs the
    // modification check, which ModifierOrdre runs at each step.
    VerifierSuppressionArticle(*periodes, ANumeroPeriode);
    TypePeriode p;
    periodes->LireArticleExistant(ANumeroPeriode, p);
    const int32_t n = BaseXiKC()->RequetesCalendrier()->NombrePeriodes(p.NumeroCalendrier, true);
    // Relies on orders running from 1 to n without a gap. Deleting B from A1 B2 C3 D4 gives n = 4:
    // k = 3 brings C to 2, k = 4 brings D to 3, and B leaves from 4. For the last period the loop
    // does not run. The 64-bit counter keeps the addition from wrapping and the comparison with n
    // signed.
    for (int64_t k = int64_t{p.Ordre} + 1; k <= n; ++k) ModifierOrdre(ANumeroPeriode, static_cast<uint32_t>(k));
    periodes->SupprimerArticle(ANumeroPeriode);
  });
}

Intf<IResultat> TServicePeriode::SupprimerTableau(std::span<const uint32_t> ATableauPeriodes,
                                                  TypeOptionOperationTableau AOption) {
  // Each call reads the period and the count again, so it works with the orders left by the
  // deletions before it.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiPeriode(), ATableauPeriodes,
                                  AOption, [&](uint32_t n) { Supprimer(n); });
}

// --- course typologies

bool TypologieCoursSupprimable(TBaseXiKC* ABaseXi, uint32_t ANumeroTypologieCours) {
  TXiTypologieCours* typologies = ABaseXi->XiTypologieCours();
  // The built-in typology is refused whether or not anything refers to it, so the search for
  // references is spared.
  if (typologies->EstTypologieAucun(ANumeroTypologieCours)) return false;
  std::string bloquant, avertissement;
  std::vector<uint32_t> supprimables;
  const uint32_t articles[1] = {ANumeroTypologieCours};
  // The search takes a list and sorts out the articles that can be deleted. Only one is passed, so
  // a size of 1 means that this one may go; the two texts are required by the call but not used
  // here.
  ListerReferencesAvantSuppression(articles, typologies, bloquant, avertissement, supprimables);
  return supprimables.size() == 1;
}

void TServiceTypologieCours::DeclarerService() {
  DeclarerServiceMetier<IServiceTypologieCours>([this](IInfoServiceInvocable& info) {
    TXiTypologieCours* typologies = BaseXiKC()->XiTypologieCours();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", typologies);
    for (const char* operation : {"ModifierNom", "ModifierCouleur", "Supprimer"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroTypologieCours", typologies);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauTypologieCours.Elements", typologies);
  });
}

void TServiceTypologieCours::Creer(const std::string& ANom, uint32_t& ANumeroCree) {
  ExecuterEnTransaction([&] {
    // Raised before the article is prepared, so an empty name never reaches the table.
    if (ANom.empty()) LeverResultat<TResultatBaseContexteIncorrect>();
    TXiTypologieCours* typologies = BaseXiKC()->XiTypologieCours();
    TypeTypologieCours t;
    typologies->InitialiserArticle(t);
    t.Nom = ANom;
    ANumeroCree = typologies->Creer(t);
  });
}

void TServiceTypologieCours::ModifierNom(uint32_t ANumeroTypologieCours, const std::string& ANom) {
  ModifierArticle(*BaseXiKC()->XiTypologieCours(), ANumeroTypologieCours, true,
                  [&](TypeTypologieCours& t) { t.Nom = ANom; });
}

// Without the article check.
void TServiceTypologieCours::ModifierCouleur(uint32_t ANumeroTypologieCours, int32_t ACouleur) {
  ModifierArticle(*BaseXiKC()->XiTypologieCours(), ANumeroTypologieCours, false,
                  [&](TypeTypologieCours& t) { t.Couleur = ACouleur; });
}

void TServiceTypologieCours::Supprimer(uint32_t ANumeroTypologieCours) {
  TXiTypologieCours* typologies = BaseXiKC()->XiTypologieCours();
  // The user's right to delete is settled first; only then is the typology's use examined.
  VerifierSuppressionArticle(*typologies, ANumeroTypologieCours);
  if (!TypologieCoursSupprimable(BaseXiKC(), ANumeroTypologieCours))
    LeverResultat<TResultatBaseAnnulationElementAffecteAAutreElement>();
  typologies->SupprimerArticle(ANumeroTypologieCours);
}

Intf<IResultat> TServiceTypologieCours::SupprimerTableau(std::span<const uint32_t> ATableauTypologieCours,
                                                         TypeOptionOperationTableau AOption) {
  // Typologies are tested one by one in Supprimer, so one still in use is refused on its own
  // account.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiTypologieCours(),
                                  ATableauTypologieCours, AOption, [&](uint32_t n) { Supprimer(n); });
}

}  // namespace kc
