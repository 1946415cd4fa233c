// Two stores of the placement engine against plain anchors doing the same
// work.
// - The direct obstructions per place (TDomaineParIdParPlace): at every place
//   of a 5 x 48 grid, 300 obstructing courses recorded in random order, each
//   twice with random weeks (the second time merges), then the walk of each
//   place in ascending course order; beside one std::map<uint32_t,
//   TypeDomaine> per place doing the same unions and walk. The sorted list
//   is walked on each insertion, the tree is not.
// - The weeks sorted by value (the pair-to-list table): 52 weeks appended
//   under at most 5 pair keys with AddTo, then walked by key; beside a
//   std::map<std::pair<int, int>, std::vector<int>>.
// Both sides of a pair must give the same numbers, weeks and order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "bench/Ratios.h"
#include "placement/GrilleEvaluation.h"
#include "placement/MappingsMoteur.h"

namespace {
namespace banc_moteur_grille {

using kc::TypeCoordGrille;
using kc::TypeDomaine;

constexpr int kJours = 5;
constexpr int kHoraires = 48;
constexpr uint32_t kGenants = 300;

struct TypeAjout {
  uint32_t Id;
  TypeDomaine Domaine;
};

// Per place, the obstructions in the order they are recorded (fixed seed).
const std::vector<std::vector<TypeAjout>>& Ajouts() {
  static const std::vector<std::vector<TypeAjout>> ajouts = [] {
    std::mt19937 alea(20240917);
    std::vector<std::vector<TypeAjout>> r(kJours * kHoraires);
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < 2 * kGenants; ++i) ids.push_back(1000 + (i % kGenants) * 37);
    for (auto& place : r) {
      std::shuffle(ids.begin(), ids.end(), alea);
      for (uint32_t id : ids) place.push_back({id, TypeDomaine((uint64_t{alea()} << 32 | alea()) & kc::MasqueSemaines)});
    }
    return r;
  }();
  return ajouts;
}

TypeCoordGrille Coord(size_t place) {
  return kc::CoordGrille(static_cast<int32_t>(place / kHoraires), static_cast<int32_t>(place % kHoraires));
}

void VerifierGenants(benchmark::State& etat, const kc::bench::TEmpreinte& e) {
  kc::bench::VerifierResultat(etat, "gênants", e);
}

void Grille_GenantsParPlace(benchmark::State& etat) {
  kc::TypeGrille g;
  g.InitMaster(kJours, kHoraires);
  kc::bench::TEmpreinte e;
  for (auto _ : etat) {
    kc::TDomaineParIdParPlace store(g);
    e = {};
    for (size_t p = 0; p < Ajouts().size(); ++p) {
      const TypeCoordGrille c = Coord(p);
      for (const TypeAjout& a : Ajouts()[p]) benchmark::DoNotOptimize(store.AjouterDomaine(c, a.Id, a.Domaine));
      for (const kc::TypeNumeroEtDomaine& n : store.GetNumerosEtDomaines(c)) {
        e.Ajouter(n.Numero);
        e.Ajouter(n.Domaine.FValeur);
      }
    }
  }
  etat.SetItemsProcessed(etat.iterations() * static_cast<int64_t>(Ajouts().size() * 2 * kGenants));
  VerifierGenants(etat, e);
}
void Ancre_GenantsParPlace(benchmark::State& etat) {
  kc::bench::TEmpreinte e;
  for (auto _ : etat) {
    std::vector<std::map<uint32_t, TypeDomaine>> store(Ajouts().size());
    e = {};
    for (size_t p = 0; p < Ajouts().size(); ++p) {
      auto& m = store[p];
      for (const TypeAjout& a : Ajouts()[p]) {
        TypeDomaine& d = m[a.Id];
        d = d + a.Domaine;
        benchmark::DoNotOptimize(d);
      }
      for (const auto& [id, d] : m) {
        e.Ajouter(id);
        e.Ajouter(d.FValeur);
      }
    }
  }
  etat.SetItemsProcessed(etat.iterations() * static_cast<int64_t>(Ajouts().size() * 2 * kGenants));
  VerifierGenants(etat, e);
}

// The 52 weeks and the key each is filed under (at most 5 keys).
const std::vector<std::pair<std::pair<int, int>, int>>& Semaines() {
  static const std::vector<std::pair<std::pair<int, int>, int>> s = [] {
    std::mt19937 alea(52);
    std::pair<int, int> cles[5];
    for (auto& c : cles) c = {static_cast<int>(alea() % 7) - 3, static_cast<int>(alea() % 1000)};
    std::vector<std::pair<std::pair<int, int>, int>> r;
    for (int w = 1; w <= 52; ++w) r.push_back({cles[alea() % 5], w});
    return r;
  }();
  return s;
}

void Mapping_SemainesParValeur(benchmark::State& etat) {
  kc::bench::TEmpreinte e;
  for (auto _ : etat) {
    kc::TMappingDeuxIntegersListeInteger m;
    m.Init(false);
    for (const auto& [cle, w] : Semaines()) m.AddTo(kc::TypeDeuxIntegers{cle.first, cle.second}, w);
    e = {};
    auto cles = m.Keys(false, false);
    while (cles.MoveNext()) {
      const kc::TypeDeuxIntegers& k = cles.GetCurrent();
      e.Ajouter(k.X);
      e.Ajouter(k.Y);
      const kc::TypeListeInteger l = m.GetValue(k);
      for (int32_t i = 0; i < l.Count(); ++i) e.Ajouter(l[i]);
    }
  }
  etat.SetItemsProcessed(etat.iterations() * 52);
  kc::bench::VerifierResultat(etat, "semaines", e);
}
void Ancre_SemainesParValeur(benchmark::State& etat) {
  kc::bench::TEmpreinte e;
  for (auto _ : etat) {
    std::map<std::pair<int, int>, std::vector<int>> m;
    for (const auto& [cle, w] : Semaines()) m[cle].push_back(w);
    e = {};
    for (const auto& [k, l] : m) {
      e.Ajouter(static_cast<int32_t>(k.first));
      e.Ajouter(static_cast<int32_t>(k.second));
      for (int w : l) e.Ajouter(static_cast<int32_t>(w));
    }
  }
  etat.SetItemsProcessed(etat.iterations() * 52);
  kc::bench::VerifierResultat(etat, "semaines", e);
}

BENCHMARK(Grille_GenantsParPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_GenantsParPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(Mapping_SemainesParValeur)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_SemainesParValeur)->Unit(benchmark::kMicrosecond);

}  // namespace banc_moteur_grille
}  // namespace

KC_BENCHMARK_RATIOS({{"Grille_GenantsParPlace", "Ancre_GenantsParPlace"},
                     {"Mapping_SemainesParValeur", "Ancre_SemainesParValeur"}})
