// The where-used check before deleting 1,000 resources, each used by a
// course (and, for some, by a cancelled course and a display panel), beside a
// plain anchor: the same EstReferencePar calls over the eleven blocking
// tables and the warning table, written by hand.
#include <set>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Absences.h"
#include "model/DemandesReservation.h"
#include "model/Devoirs.h"
#include "model/LiensNotation.h"
#include "model/RelationsDemandesReservation.h"
#include "model/ServicesNotation.h"
#include "model/Stages.h"
#include "model/PanneauxLumineux.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "placement/SuppressionAvecTableReferencante.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_suppression_references {

using namespace kc;

// A single set of data, built on first use, serves both measures, which only query it and so can
// run in either order. Each sorts the same resource numbers into those that may be deleted and
// those held by a blocking table, and notes whether a warning arose. The outcome is reduced to one
// list and two flags, a form that both the service's texts and the anchor's table sets can be
// brought to.
constexpr int kNb = 1000;

struct TJeu {
  TJeu() : Racine(essai_placement::NouvelleRacine()) {
    // These references are created once and named by every course and cancelled course below.
    const auto refs = essai_placement::CreerReferencesCours(*Racine);
    TypePanneauLumineux panneau;
    Racine->XiPanneauLumineux()->InitialiserArticle(panneau);
    panneau.Nom = "Hall";
    const uint32_t numeroPanneau = Racine->XiPanneauLumineux()->Creer(panneau);
    for (int i = 0; i < kNb; ++i) {
      TypeRessource r;
      Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Professeur);
      r.Nom = "Prof " + std::to_string(i);
      const uint32_t n = Racine->XiRessource()->Creer(r);
      Numeros.push_back(n);
      TypeCours c;
      Racine->XiCours()->InitialiserArticle(c);
      essai_placement::NommerReferencesCours(refs, c);
      TypeRelationCours rc;
      // Each resource gets a course of its own, created here so that its number can go into the
      // relation that ties the two.
      rc.NumeroCours = Racine->XiCours()->Creer(c);
      rc.NumeroRessource = n;
      Racine->XiRelationCours()->Creer(rc);
      // Holds for i = 0, 3, ... 999, so 334 resources also have a cancelled course.
      if (i % 3 == 0) {
        TypeAnnulationCours a;
        Racine->XiAnnulationCours()->InitialiserArticle(a);
        essai_placement::NommerReferencesCours(refs, a);
        TypeRelationAnnulationCoursRessource ra;
        ra.NumeroAnnulationCours = Racine->XiAnnulationCours()->Creer(a);
        ra.NumeroRessource = n;
        Racine->XiRelationAnnulationCoursRessource()->Creer(ra);
      }
      // Holds for i = 0, 5, ... 995, so 200 resources are on the one panel; 67 of them, the
      // multiples of 15, have a cancelled course as well.
      if (i % 5 == 0) {
        TypeRelationPanneauLumineuxRessource rp;
        rp.NumeroRessource = n;
        rp.NumeroPanneauLumineux = numeroPanneau;
        Racine->XiRelationPanneauLumineuxRessource()->Creer(rp);
      }
    }
  }
  TPossede<TBaseXiKC> Racine;
  std::vector<uint32_t> Numeros;
};

TJeu& Jeu() {
  // Built at the first call, which both measures make before their loop, so the construction is
  // not timed.
  static TJeu j;
  return j;
}

void BM_ListerReferencesAvantSuppression(benchmark::State& state) {
  TJeu& j = Jeu();
  // Kept outside the loop and cleared in each pass, so the results checked at the end are those of
  // the last pass alone.
  std::string bloquant, avertissement;
  std::vector<uint32_t> supprimables;
  for (auto _ : state) {
    bloquant.clear();
    avertissement.clear();
    supprimables.clear();
    ListerReferencesAvantSuppression(j.Numeros, j.Racine->XiRessource(), bloquant, avertissement, supprimables);
    benchmark::DoNotOptimize(bloquant.data());
  }
  // The resources that may go, in order; whether some are held, some warned of.
  bench::VerifierResultat(state, "références",
                          std::tuple(supprimables, !bloquant.empty(), !avertissement.empty()));
}
BENCHMARK(BM_ListerReferencesAvantSuppression);

void BM_EstReferenceParALaMain(benchmark::State& state) {
  TJeu& j = Jeu();
  TBaseXiKC& b = *j.Racine;
  // The tables whose reference to a resource forbids its deletion; a table added to the service's
  // check must be added here for the two to stay comparable.
  TXiClientServeur_* bloquantes[] = {
      b.XiRelationCours(), b.XiRelationDemandeReservationHistoriqueCoursRessource(), b.XiModuleNotation(),
      b.XiRelationDevoirRessourcePeriodeNotation(), b.XiRelationRessourceServiceNotation(), b.XiAnnulationCours(),
      b.XiRelationAnnulationCoursRessource(), b.XiStage(), b.XiDemandeReservation(), b.XiCours(),
      b.XiAbsenceEleve()};
  TXiClientServeur_* avertissement = b.XiRelationPanneauLumineuxRessource();
  TXiRessource* ressources = b.XiRessource();
  std::vector<uint32_t> supprimables;
  // Sets of tables, so a table that holds many resources is noted once.
  std::set<TXiClientServeur_*> bloquants, avertis;
  for (auto _ : state) {
    supprimables.clear();
    bloquants.clear();
    avertis.clear();
    for (uint32_t n : j.Numeros) {
      bool bloque = false;
      // The loop does not stop at the first hit, so every table holding the resource is noted: for
      // i = 0, both the course relation and the cancelled course relation. That makes 11 questions
      // per resource, 11,000 per pass.
      for (TXiClientServeur_* t : bloquantes)
        if (ressources->EstReferencePar(n, t)) {
          bloquants.insert(t);
          bloque = true;
        }
      // The warning table is asked only about resources that no blocking table holds.
      if (!bloque) {
        supprimables.push_back(n);
        if (ressources->EstReferencePar(n, avertissement)) avertis.insert(avertissement);
      }
    }
    benchmark::DoNotOptimize(supprimables.data());
  }
  // The same label and the same tuple of types as in the other measure, with the sets reduced to
  // whether they hold anything.
  bench::VerifierResultat(state, "références", std::tuple(supprimables, !bloquants.empty(), !avertis.empty()));
}
BENCHMARK(BM_EstReferenceParALaMain);

}  // namespace banc_suppression_references
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_ListerReferencesAvantSuppression", "BM_EstReferenceParALaMain"}})
