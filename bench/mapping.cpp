// The ordered association table against a plain anchor (std::map) doing the
// same work: SetValue of 100,000 keys in random order, then GetValue of each.
// The insertion shifts the key index (linear per insertion), the anchor's tree
// does not: the ratio printed at the end says what that costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/Mapping.h"

namespace {

constexpr int kNb = 100000;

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
  for (auto _ : etat) {
    kc::TMappingStringObject m;
    m.Init(false);
    for (const std::string& k : Cles()) m.SetValue(k, nullptr);
    benchmark::DoNotOptimize(m.Count());
  }
  etat.SetItemsProcessed(etat.iterations() * kNb);
}
void Ancre_SetValue(benchmark::State& etat) {
  for (auto _ : etat) {
    std::map<std::string, kc::TObjet*> m;
    for (const std::string& k : Cles()) m[k] = nullptr;
    benchmark::DoNotOptimize(m.size());
  }
  etat.SetItemsProcessed(etat.iterations() * kNb);
}

void Mapping_GetValue(benchmark::State& etat) {
  kc::TMappingStringObject m;
  m.Init(false);
  for (const std::string& k : Cles()) m.SetValue(k, nullptr);
  for (auto _ : etat)
    for (const std::string& k : Cles()) benchmark::DoNotOptimize(m.GetValue(k));
  etat.SetItemsProcessed(etat.iterations() * kNb);
}
void Ancre_GetValue(benchmark::State& etat) {
  std::map<std::string, kc::TObjet*> m;
  for (const std::string& k : Cles()) m[k] = nullptr;
  for (auto _ : etat)
    for (const std::string& k : Cles()) benchmark::DoNotOptimize(m.find(k));
  etat.SetItemsProcessed(etat.iterations() * kNb);
}

BENCHMARK(Mapping_SetValue)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_SetValue)->Unit(benchmark::kMillisecond);
BENCHMARK(Mapping_GetValue)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_GetValue)->Unit(benchmark::kMillisecond);

}  // namespace

#include "bench/Ratios.h"
KC_BENCHMARK_MAIN_AVEC_RATIOS({{"Mapping_SetValue", "Ancre_SetValue"}, {"Mapping_GetValue", "Ancre_GetValue"}})
