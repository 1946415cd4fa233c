// Week sets over a million domains: the operators (+, -, *, =), the count of
// weeks, the n-th week and the text form, each beside a plain anchor doing the
// same work on bare 64-bit integers (ns per operation in the report). Each
// pair checks the same sums, and for the text form the same texts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "model/Domaine.h"

namespace {
namespace banc_domaines {

using kc::TypeDomaine;

constexpr size_t kNb = 1000000;
// Bits 1 to 52 are set, bit w standing for week w. Bit 0 and bits 53 to 63 belong to no week and
// are cut off.
constexpr uint64_t kMasque = 0x001FFFFFFFFFFFFEull;

// Built on the first call and shared afterwards. Each benchmark fetches it before its loop, so the
// generation is not timed. The fixed seed gives both sides of a pair the same values, and these
// fill all 64 bits, including those outside the weeks.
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
  uint64_t acc = 0;
  for (auto _ : state) {
    // Restarted at each pass, so the checked sum is that of one pass and does not depend on the
    // number of iterations.
    acc = 0;
    for (size_t i = 0; i + 1 < kNb; ++i) {
      TypeDomaine a(v[i]), b(v[i + 1]);
      // Union less intersection leaves the weeks held by just one of the two: weeks {1, 2} and {2,
      // 3} give {1, 3}.
      TypeDomaine c = (a + b) - (a * b);
      // The sum may pass 64 bits. Unsigned arithmetic wraps, and it does so identically in the
      // anchor.
      acc += c.FValeur + (a == b);
    }
    benchmark::DoNotOptimize(acc);
  }
  // Neighbouring values are paired, so a pass handles kNb - 1 items, not kNb.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * (kNb - 1)));
  kc::bench::VerifierResultat(state, "opérateurs", acc);
}
void BM_Operateurs_Ancre(benchmark::State& state) {
  const auto& v = Valeurs();
  uint64_t acc = 0;
  for (auto _ : state) {
    acc = 0;
    for (size_t i = 0; i + 1 < kNb; ++i) {
      uint64_t a = v[i], b = v[i + 1];
      // One mask for each of the three operators. With a = 6 (weeks 1 and 2) and b = 12 (weeks 2
      // and 3), the union is 14, the intersection 4 and the result 10, which is weeks 1 and 3.
      uint64_t c = ((a | b) & kMasque) & ~((a & b) & kMasque) & kMasque;
      // Equality looks at the weeks only: two values that differ just in bit 0 or above bit 52
      // count as equal and add 1.
      acc += c + (((a ^ b) & kMasque) == 0);
    }
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * (kNb - 1)));
  kc::bench::VerifierResultat(state, "opérateurs", acc);
}

void BM_NombreSemaines(benchmark::State& state) {
  const auto& v = Valeurs();
  int64_t n = 0;
  for (auto _ : state) {
    n = 0;
    for (uint64_t x : v) n += TypeDomaine(x).NombreSemaines();
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kNb));
  kc::bench::VerifierResultat(state, "nombre", n);
}
void BM_NombreSemaines_Ancre(benchmark::State& state) {
  const auto& v = Valeurs();
  int64_t n = 0;
  for (auto _ : state) {
    n = 0;
    // Without the mask, bits that are no week would be counted. A value with all 64 bits set must
    // give 52.
    for (uint64_t x : v) n += __builtin_popcountll(x & kMasque);
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kNb));
  kc::bench::VerifierResultat(state, "nombre", n);
}

void BM_SemaineDeRang(benchmark::State& state) {
  const auto& v = Valeurs();
  int64_t n = 0;
  for (auto _ : state) {
    n = 0;
    // The ranks asked for cycle from 1 to 30. A domain often holds fewer weeks than the higher
    // ranks, so the case of a rank that does not exist is measured as well.
    for (size_t i = 0; i < kNb; ++i) n += TypeDomaine(v[i]).SemaineDeRang(static_cast<int>(i % 30) + 1);
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kNb));
  kc::bench::VerifierResultat(state, "rang", n);
}
// The anchor scans the bits one by one, as a plain loop would.
void BM_SemaineDeRang_Ancre(benchmark::State& state) {
  const auto& v = Valeurs();
  int64_t n = 0;
  for (auto _ : state) {
    n = 0;
    for (size_t i = 0; i < kNb; ++i) {
      // The rank is counted down on set bits only, since && skips the decrement on a clear one.
      // With weeks 2, 5 and 9 and rank 2, week 2 brings it to 1 and week 5 to 0, so trouve is 5.
      // If the weeks run out first, trouve stays 0 and adds nothing.
      int rang = static_cast<int>(i % 30) + 1, trouve = 0;
      // Unlike the other anchors, this one reads the raw value up to bit 55, so a rank may fall on
      // 53 to 55. Stopping at 52 would change the sum.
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
  kc::bench::VerifierResultat(state, "rang", n);
}

// The texts of the last pass, in order, checked through their digest.
void VerifierTextes(benchmark::State& state, const std::vector<std::string>& textes) {
  kc::bench::TEmpreinte e;
  for (const std::string& t : textes) e.Ajouter(t);
  kc::bench::VerifierResultat(state, "texte", e);
}

void BM_ToString(benchmark::State& state) {
  const auto& v = Valeurs();
  // Allocated before the loop and overwritten by each pass, so only the texts themselves cost time
  // there.
  std::vector<std::string> textes(kNb);
  for (auto _ : state) {
    for (size_t i = 0; i < kNb; ++i) textes[i] = TypeDomaine(v[i]).ToString();
    benchmark::DoNotOptimize(textes.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kNb));
  // The digest is computed after the loop, outside the measured time.
  VerifierTextes(state, textes);
}
// The anchor walks the weeks 1..52 and writes each run of consecutive weeks
// as "first..last" (a single week as its number), as a plain loop would.
void BM_ToString_Ancre(benchmark::State& state) {
  const auto& v = Valeurs();
  std::vector<std::string> textes(kNb);
  for (auto _ : state) {
    for (size_t i = 0; i < kNb; ++i) {
      const uint64_t x = v[i];
      // Weeks 1, 2, 3 and 7 give "[1..3,7]", two neighbours such as 4 and 5 give "[4..5]", and a
      // domain without weeks gives "[]".
      std::string t = "[";
      for (int w = 1; w <= 52; ++w) {
        if (!((x >> w) & 1)) continue;
        // The run is extended up to week 52 at most, because the raw value may well have bit 53
        // set.
        int fin = w;
        while (fin < 52 && ((x >> (fin + 1)) & 1)) ++fin;
        // A length of 1 means only the bracket is there, so the first run gets no comma before it.
        if (t.size() > 1) t += ',';
        if (fin > w) {
          t += std::to_string(w);
          t += "..";
        }
        t += std::to_string(fin);
        // Jumps to the end of the run. The loop's ++w then passes on to the week after it, so no
        // week is written twice.
        w = fin;
      }
      t += ']';
      textes[i] = std::move(t);
    }
    benchmark::DoNotOptimize(textes.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kNb));
  VerifierTextes(state, textes);
}

BENCHMARK(BM_Operateurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Operateurs_Ancre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NombreSemaines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NombreSemaines_Ancre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SemaineDeRang)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SemaineDeRang_Ancre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToString_Ancre)->Unit(benchmark::kMillisecond);

}  // namespace banc_domaines
}  // namespace

// Each pair names the measured benchmark first and its anchor second, by the function names
// registered above.
KC_BENCHMARK_RATIOS({{"BM_Operateurs", "BM_Operateurs_Ancre"},
                     {"BM_NombreSemaines", "BM_NombreSemaines_Ancre"},
                     {"BM_SemaineDeRang", "BM_SemaineDeRang_Ancre"},
                     {"BM_ToString", "BM_ToString_Ancre"}})
