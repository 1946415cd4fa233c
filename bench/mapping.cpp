// The ordered association table against a plain anchor (std::map) doing the
// same work: SetValue of 100,000 keys in random order, then GetValue of each.
// The insertion shifts the key index (linear per insertion), the anchor's tree
// does not: the ratio printed at the end says what that costs. Both sides must
// hold the same keys in the same order, and find the same values.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/Mapping.h"
#include "bench/Ratios.h"

namespace {
namespace banc_mapping {

constexpr int kNb = 100000;

// Distinct values for the keys (addresses never followed).
kc::TObjet* Valeur(size_t i) {
  static std::vector<char> cibles(kNb);
  return reinterpret_cast<kc::TObjet*>(&cibles[i]);
}

// The count and the keys in order, as a digest.
template <class C>
void VerifierCles(benchmark::State& etat, int nombre, C cles) {
  kc::bench::TEmpreinte e;
  e.Ajouter(nombre);
  for (const std::string& k : cles) e.Ajouter(k);
  kc::bench::VerifierResultat(etat, "clés", e);
}

const std::vector<std::string>& Cles() {
  static const std::vector<std::string> cles = [] {
    std::vector<std::string> c;
    for (int i = 0; i < kNb; ++i) c.push_back("cle-" + std::to_string(i * 7919 % 1000003));
    std::shuffle(c.begin(), c.end(), std::mt19937(42));
    return c;
  }();
  return cles;
}

void Mapping_SetValue(benchmark::State& etat) {
  kc::TMappingStringObject m;
  for (auto _ : etat) {
    m = kc::TMappingStringObject();
    m.Init(false);
    for (size_t i = 0; i < Cles().size(); ++i) m.SetValue(Cles()[i], Valeur(i));
    benchmark::DoNotOptimize(m.Count());
  }
  etat.SetItemsProcessed(etat.iterations() * kNb);
  VerifierCles(etat, m.Count(), m.Keys());
}
void Ancre_SetValue(benchmark::State& etat) {
  std::map<std::string, kc::TObjet*> m;
  for (auto _ : etat) {
    m = {};
    for (size_t i = 0; i < Cles().size(); ++i) m[Cles()[i]] = Valeur(i);
    benchmark::DoNotOptimize(m.size());
  }
  etat.SetItemsProcessed(etat.iterations() * kNb);
  std::vector<std::string> cles;
  for (const auto& [k, v] : m) cles.push_back(k);
  VerifierCles(etat, static_cast<int>(m.size()), cles);
}

void Mapping_GetValue(benchmark::State& etat) {
  kc::TMappingStringObject m;
  m.Init(false);
  for (size_t i = 0; i < Cles().size(); ++i) m.SetValue(Cles()[i], Valeur(i));
  std::vector<kc::TObjet*> trouvees(Cles().size());
  for (auto _ : etat) {
    for (size_t i = 0; i < Cles().size(); ++i) trouvees[i] = m.GetValue(Cles()[i]);
    benchmark::DoNotOptimize(trouvees.data());
  }
  etat.SetItemsProcessed(etat.iterations() * kNb);
  kc::bench::VerifierResultat(etat, "valeurs", trouvees);
}
void Ancre_GetValue(benchmark::State& etat) {
  std::map<std::string, kc::TObjet*> m;
  for (size_t i = 0; i < Cles().size(); ++i) m[Cles()[i]] = Valeur(i);
  std::vector<kc::TObjet*> trouvees(Cles().size());
  for (auto _ : etat) {
    for (size_t i = 0; i < Cles().size(); ++i) {
      auto it = m.find(Cles()[i]);
      trouvees[i] = it == m.end() ? nullptr : it->second;
    }
    benchmark::DoNotOptimize(trouvees.data());
  }
  etat.SetItemsProcessed(etat.iterations() * kNb);
  kc::bench::VerifierResultat(etat, "valeurs", trouvees);
}

BENCHMARK(Mapping_SetValue)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_SetValue)->Unit(benchmark::kMillisecond);
BENCHMARK(Mapping_GetValue)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_GetValue)->Unit(benchmark::kMillisecond);

}  // namespace banc_mapping
}  // namespace

KC_BENCHMARK_RATIOS({{"Mapping_SetValue", "Ancre_SetValue"}, {"Mapping_GetValue", "Ancre_GetValue"}})
