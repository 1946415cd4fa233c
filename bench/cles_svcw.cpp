// Keys to article numbers: NumerosDeTableauCles over 100,000 keys of a
// client-server table (its ident index), against a plain anchor doing the same
// lookups in a std::unordered_map from ident to number. Both sides must give
// the same numbers in the keys' order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

#include "bench/Ratios.h"
#include "core/object/ObjetInterfacable.h"
#include "webservice/ClesSvcW.h"

namespace {
namespace banc_cles_svcw {

struct TArticleBanc {
  uint32_t Ident = 0;
  uint32_t Valeur = 0;
};
BOOST_DESCRIBE_STRUCT(TArticleBanc, (), (Ident, Valeur))

constexpr int kNb = 100000;

struct TDonnees {
  kc::TPossede<kc::TXiClientServeur<TArticleBanc>> Table{new kc::TXiClientServeur<TArticleBanc>()};
  kc::TKcSvcWTableauClesSalles Cles;
  std::unordered_map<uint32_t, uint32_t> Ancre;
  TDonnees() {
    for (int i = 0; i < kNb; ++i) {
      TArticleBanc a;
      a.Valeur = static_cast<uint32_t>(i);
      const uint32_t n = Table->Creer(a);
      const uint32_t ident = Table->IdentDeNumero(n);
      Cles.push_back(kc::TKcSvcWCleSalle{ident});
      Ancre.emplace(ident, n);
    }
    std::shuffle(Cles.begin(), Cles.end(), std::mt19937(42));
  }
};

TDonnees& Donnees() {
  static TDonnees d;
  return d;
}

void Cles_NumerosDeTableauCles(benchmark::State& etat) {
  TDonnees& d = Donnees();
  kc::TCardinalDynArray r;
  for (auto _ : etat) {
    r = kc::NumerosDeTableauCles(&kc::ChaineComposeeSallesInvalides, *d.Table, d.Cles);
    benchmark::DoNotOptimize(r.data());
  }
  etat.SetItemsProcessed(etat.iterations() * kNb);
  kc::bench::VerifierResultat(etat, "numéros", r);
}

void Ancre_UnorderedMap(benchmark::State& etat) {
  TDonnees& d = Donnees();
  kc::TCardinalDynArray r;
  for (auto _ : etat) {
    r.assign(d.Cles.size(), 0);
    for (size_t i = 0; i < d.Cles.size(); ++i) {
      auto it = d.Ancre.find(static_cast<uint32_t>(d.Cles[i]));
      r[i] = it == d.Ancre.end() ? 0 : it->second;
    }
    benchmark::DoNotOptimize(r.data());
  }
  etat.SetItemsProcessed(etat.iterations() * kNb);
  kc::bench::VerifierResultat(etat, "numéros", r);
}

BENCHMARK(Cles_NumerosDeTableauCles)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_UnorderedMap)->Unit(benchmark::kMillisecond);

}  // namespace banc_cles_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"Cles_NumerosDeTableauCles", "Ancre_UnorderedMap"}})
