// The evaluation of a course among many placed courses against a plain
// anchor. A base of 5 days x 40 slots over 52 weeks; a course of 3 slots,
// not placed, with 8 resources (3 teachers, 3 classes, 2 rooms); 300 placed
// courses, each with one or two of those resources, at a random place, for
// 1 to 4 slots, on a random run of weeks (fixed seed).
// - Ours: the course evaluated with the superposition kinds only
//   (TEvaluateurCours::CreateSuperposition): master context, cousin search,
//   constraints, then the best place with the forbidden weeks of every start
//   place, as EvaluerCours does it. Beside it, EvaluerCours itself (every
//   registered kind, the table of places), its forbidden weeks read from the
//   table of places.
// - The anchor: per resource, a 64-bit week mask per place built from the
//   same courses, or-ed over the course's duration at every start place.
// All three must give the same forbidden weeks at every start place, and
// both of ours the same best place.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/Ratios.h"
#include "placement/EvaluateurCours.h"
#include "placement/EvaluationCours.h"
#include "tests/model/BaseEssai.h"

namespace {
namespace banc_evaluateur_cours {

using kc::TypeDomaine;

constexpr int kJours = 5;
constexpr int kHoraires = 40;
constexpr int kPlaces = kJours * kHoraires;
constexpr int kRessources = 8;
constexpr int kCousins = 300;
constexpr int kDuree = 3;  // of the evaluated course
const TypeDomaine kToutes(kc::MasqueSemaines);

// A placed course as the anchor sees it.
struct TypeCousin {
  std::vector<int> Ressources;  // indices among the course's 8
  int Jour = 0, Horaire = 0, Duree = 0;
  uint64_t Semaines = 0;  // bit w for week w
};

// (start place, forbidden weeks) at every start place, in place order.
using TypeInterdites = std::vector<std::pair<int32_t, uint64_t>>;

struct TBaseBanc : ::essai::TBaseEssai {
  std::array<uint32_t, kRessources> ressources{};
  std::vector<TypeCousin> cousins;
  uint32_t cours = 0;

  TBaseBanc() {
    kc::TypeDescriptionGrille g;
    g.PremiereDate = temps.GetPremiereDate();
    g.Jours = kc::TJourKC::CardinalEnEnsembleJoursKC(62);  // Monday to Friday
    g.PlacesParHeure = 4;
    g.HeuresParJour = kHoraires / 4;
    temps.InitialiserDepuisGrille(g);

    const G genres[kRessources] = {G::Professeur, G::Professeur, G::Professeur, G::Classe,
                                   G::Classe,     G::Classe,     G::Salle,      G::Salle};
    for (int r = 0; r < kRessources; ++r) ressources[r] = Ressource(genres[r], "R" + std::to_string(r));

    cours = Cours();
    ModifierCours(cours, [](kc::TypeCours& c) {
      c.Etat = kc::TypeEtatCours::APoser;
      c.Duree = kDuree;
      c.Place = kPlaces;
      c.DomainePotentiel = kToutes;
      c.NombreSemaines = 52;
    });
    for (int r = 0; r < kRessources; ++r) Lier(cours, ressources[r], kToutes, r + 1);

    std::mt19937 alea(8120);
    for (int i = 0; i < kCousins; ++i) {
      TypeCousin k;
      k.Duree = 1 + static_cast<int>(alea() % 4);
      k.Jour = static_cast<int>(alea() % kJours);
      k.Horaire = static_cast<int>(alea() % (kHoraires - k.Duree + 1));
      const int debut = 1 + static_cast<int>(alea() % 52);
      const int fin = std::min(52, debut + 1 + static_cast<int>(alea() % 10));
      const TypeDomaine semaines = ::essai::Semaines(debut, fin);
      k.Semaines = semaines.Masque();
      k.Ressources.push_back(static_cast<int>(alea() % kRessources));
      if (alea() % 2 == 0) {
        const int autre = static_cast<int>(alea() % kRessources);
        if (autre != k.Ressources[0]) k.Ressources.push_back(autre);
      }
      const uint32_t numero = CoursPlace(k.Jour * kHoraires + k.Horaire, k.Duree, semaines);
      for (size_t j = 0; j < k.Ressources.size(); ++j)
        Lier(numero, ressources[static_cast<size_t>(k.Ressources[j])], semaines, static_cast<int32_t>(j + 1));
      cousins.push_back(std::move(k));
    }
  }
};

TBaseBanc& Base() {
  static TBaseBanc base;
  return base;
}

// The forbidden weeks of every place of the evaluation grid, read by `lire`.
template <class Lire>
TypeInterdites Interdites(const kc::TEvaluation& AEvaluation, Lire lire) {
  TypeInterdites r;
  kc::TypeIterateurGrille it;
  it.Init(AEvaluation.Contexte()->FGrilleEval);
  while (it.MoveNext()) {
    const kc::TypeCoordGrille c = it.Courante();
    r.emplace_back(c.Jour * kHoraires + c.Horaire, lire(c).Masque());
  }
  return r;
}

void Superposition_EvaluerCours(benchmark::State& etat) {
  TBaseBanc& b = Base();
  TypeInterdites interdites;
  int32_t meilleurePlace = -1;
  for (auto _ : etat) {
    auto master = std::make_unique<kc::TContexteMasterKC>(b.racine.get(), kJours, kHoraires, kToutes,
                                                          kc::PonderationsParDefaut);
    auto evaluateur =
        kc::TEvaluateurCours::CreateSuperposition(b.racine.get(), kc::OptionsContrainte(true, false, false));
    std::unique_ptr<kc::TEvaluation> e = evaluateur->CreerEvaluation(b.cours, std::move(master), 0, TypeDomaine());
    auto& evaluation = static_cast<kc::TEvaluationCours&>(*e);
    const kc::TypeGrille& grille = evaluation.Contexte()->FGrilleEval;
    kc::TypeDomaineParPlace parCoord, impossibles;
    kc::TypeCategorieSymptomeParPlace categories;
    parCoord.Init(grille);
    impossibles.Init(grille);
    categories.Init(grille);
    kc::TypeCoordGrille coord;
    TypeDomaine meilleur;
    evaluation.MeilleurePlaceCours(kToutes, 52, false, kc::TypeEnsembleCardinal(), coord, meilleur, parCoord,
                                   impossibles, categories, nullptr);
    meilleurePlace = evaluation.Contexte()->ContexteMaster()->CoordEnPlace(coord);
    interdites = Interdites(evaluation, [&](const kc::TypeCoordGrille& c) { return impossibles.GetVal(c); });
    benchmark::DoNotOptimize(interdites.data());
  }
  etat.SetItemsProcessed(etat.iterations());
  kc::bench::VerifierResultat(etat, "semaines interdites", interdites);
  kc::bench::VerifierResultat(etat, "meilleure place", meilleurePlace);
}

void Complet_EvaluerCours(benchmark::State& etat) {
  TBaseBanc& b = Base();
  TypeInterdites interdites;
  int32_t meilleurePlace = -1;
  kc::TValPlaces valPlaces(kPlaces);
  for (auto _ : etat) {
    kc::TypeEvaluationCours resultat;
    std::unique_ptr<kc::TEvaluationCours> evaluation;
    kc::EvaluerCours(b.racine.get(), b.cours, kToutes, resultat, kc::PonderationsParDefaut, TypeDomaine(), false,
                     false, false, 1, evaluation, nullptr, &valPlaces);
    meilleurePlace = resultat.MeilleurePlace;
    interdites = Interdites(*evaluation, [&](const kc::TypeCoordGrille& c) {
      return valPlaces.DomaineImpossible(c.Jour * kHoraires + c.Horaire);
    });
    benchmark::DoNotOptimize(interdites.data());
  }
  etat.SetItemsProcessed(etat.iterations());
  kc::bench::VerifierResultat(etat, "semaines interdites", interdites);
  kc::bench::VerifierResultat(etat, "meilleure place", meilleurePlace);
}

void Ancre_EvaluerCours(benchmark::State& etat) {
  const TBaseBanc& b = Base();
  TypeInterdites interdites;
  for (auto _ : etat) {
    std::vector<std::array<uint64_t, kPlaces>> masques(kRessources);
    for (auto& m : masques) m.fill(0);
    for (const TypeCousin& k : b.cousins)
      for (int r : k.Ressources)
        for (int s = 0; s < k.Duree; ++s)
          masques[static_cast<size_t>(r)][static_cast<size_t>(k.Jour * kHoraires + k.Horaire + s)] |= k.Semaines;
    interdites.clear();
    for (int j = 0; j < kJours; ++j)
      for (int h = 0; h + kDuree <= kHoraires; ++h) {
        uint64_t m = 0;
        for (const auto& parPlace : masques)
          for (int s = 0; s < kDuree; ++s) m |= parPlace[static_cast<size_t>(j * kHoraires + h + s)];
        interdites.emplace_back(j * kHoraires + h, m);
      }
    benchmark::DoNotOptimize(interdites.data());
  }
  etat.SetItemsProcessed(etat.iterations());
  kc::bench::VerifierResultat(etat, "semaines interdites", interdites);
}

BENCHMARK(Superposition_EvaluerCours)->Unit(benchmark::kMicrosecond);
BENCHMARK(Complet_EvaluerCours)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_EvaluerCours)->Unit(benchmark::kMicrosecond);

}  // namespace banc_evaluateur_cours
}  // namespace

KC_BENCHMARK_RATIOS({{"Superposition_EvaluerCours", "Ancre_EvaluerCours"},
                     {"Complet_EvaluerCours", "Ancre_EvaluerCours"}})
