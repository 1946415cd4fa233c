// Week sets over a million domains: the operators (+, -, *, =), the count of
// weeks, the n-th week and the text form, each beside a plain anchor doing the
// same work on bare 64-bit integers (ns per operation in the report).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "model/Domaine.h"

namespace {

using kc::TypeDomaine;

constexpr size_t kNb = 1000000;
constexpr uint64_t kMasque = 0x001FFFFFFFFFFFFEull;

const std::vector<uint64_t>& Valeurs() {
  static const std::vector<uint64_t> v = [] {
    std::mt19937_64 g(42);
    std::vector<uint64_t> r(kNb);
    for (auto& x : r) x = g();
    return r;
  }();
  return v;
}

void BM_Operateurs(benchmark::State& state) {
  const auto& v = Valeurs();
  for (auto _ : state) {
    uint64_t acc = 0;
    for (size_t i = 0; i + 1 < kNb; ++i) {
      TypeDomaine a(v[i]), b(v[i + 1]);
      TypeDomaine c = (a + b) - (a * b);
      acc += c.FValeur + (a == b);
    }
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * (kNb - 1)));
}
void BM_Operateurs_Ancre(benchmark::State& state) {
  const auto& v = Valeurs();
  for (auto _ : state) {
    uint64_t acc = 0;
    for (size_t i = 0; i + 1 < kNb; ++i) {
      uint64_t a = v[i], b = v[i + 1];
      uint64_t c = ((a | b) & kMasque) & ~((a & b) & kMasque) & kMasque;
      acc += c + (((a ^ b) & kMasque) == 0);
    }
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * (kNb - 1)));
}

void BM_NombreSemaines(benchmark::State& state) {
  const auto& v = Valeurs();
  for (auto _ : state) {
    int64_t n = 0;
    for (uint64_t x : v) n += TypeDomaine(x).NombreSemaines();
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kNb));
}
void BM_NombreSemaines_Ancre(benchmark::State& state) {
  const auto& v = Valeurs();
  for (auto _ : state) {
    int64_t n = 0;
    for (uint64_t x : v) n += __builtin_popcountll(x & kMasque);
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kNb));
}

void BM_SemaineDeRang(benchmark::State& state) {
  const auto& v = Valeurs();
  for (auto _ : state) {
    int64_t n = 0;
    for (size_t i = 0; i < kNb; ++i) n += TypeDomaine(v[i]).SemaineDeRang(static_cast<int>(i % 30) + 1);
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kNb));
}
// The anchor scans the bits one by one, as a plain loop would.
void BM_SemaineDeRang_Ancre(benchmark::State& state) {
  const auto& v = Valeurs();
  for (auto _ : state) {
    int64_t n = 0;
    for (size_t i = 0; i < kNb; ++i) {
      int rang = static_cast<int>(i % 30) + 1, trouve = 0;
      for (int w = 1; w <= 55; ++w)
        if ((v[i] >> w) & 1 && --rang == 0) {
          trouve = w;
          break;
        }
      n += trouve;
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kNb));
}

void BM_ToString(benchmark::State& state) {
  const auto& v = Valeurs();
  for (auto _ : state) {
    size_t n = 0;
    for (uint64_t x : v) n += TypeDomaine(x).ToString().size();
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kNb));
}
// The anchor writes every set week as a number, without runs.
void BM_ToString_Ancre(benchmark::State& state) {
  const auto& v = Valeurs();
  for (auto _ : state) {
    size_t n = 0;
    for (uint64_t x : v) {
      std::string t = "[";
      for (int w = 1; w <= 52; ++w)
        if ((x >> w) & 1) {
          t += std::to_string(w);
          t += ',';
        }
      t += ']';
      n += t.size();
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kNb));
}

BENCHMARK(BM_Operateurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Operateurs_Ancre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NombreSemaines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NombreSemaines_Ancre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SemaineDeRang)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SemaineDeRang_Ancre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToString_Ancre)->Unit(benchmark::kMillisecond);

}  // namespace

KC_BENCHMARK_MAIN_AVEC_RATIOS({{"BM_Operateurs", "BM_Operateurs_Ancre"},
                               {"BM_NombreSemaines", "BM_NombreSemaines_Ancre"},
                               {"BM_SemaineDeRang", "BM_SemaineDeRang_Ancre"},
                               {"BM_ToString", "BM_ToString_Ancre"}})
