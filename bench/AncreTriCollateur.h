#pragma once
// The anchor of the SOAP sorts by texts: each record's collation key computed
// once beforehand; the records given (a key given twice stays twice) put in
// record order, then sorted stably by collation key; their keys in that order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/Ratios.h"

namespace kc::bench {

struct TArticleTri {
  uint32_t Numero;  // the record's number
  uint32_t Cle;     // its key, as the operation answers it
  std::string Tri;  // its collation key
};

inline void MesurerTriStableCollateur(benchmark::State& state, const std::vector<TArticleTri>& donnes,
                                      const std::string& cleResultat, const char* fichier = __builtin_FILE()) {
  std::vector<uint32_t> r;
  for (auto _ : state) {
    std::vector<const TArticleTri*> v;
    v.reserve(donnes.size());
    for (const TArticleTri& a : donnes) v.push_back(&a);
    // Record order first, so that equal keys keep ascending record number.
    std::sort(v.begin(), v.end(), [](const TArticleTri* a, const TArticleTri* b) { return a->Numero < b->Numero; });
    std::stable_sort(v.begin(), v.end(), [](const TArticleTri* a, const TArticleTri* b) { return a->Tri < b->Tri; });
    r.clear();
    for (const TArticleTri* a : v) r.push_back(a->Cle);
    benchmark::DoNotOptimize(r.data());
  }
  VerifierResultat(state, cleResultat, r, fichier);
}

}  // namespace kc::bench
