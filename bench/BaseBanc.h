#pragma once
// The published base of the benchmarks of the web service's operations: a
// new root with its parameters and initial articles, which the benchmark
// fills, then publishes (SetBaseXiKC) before any operation runs.
#include "model/BaseXiKC.h"

namespace kc::banc {

inline TPossede<TBaseXiKC> NouvelleBaseBanc() {
  TPossede<TBaseXiKC> base = TBaseXiKC::Creer(0, nullptr);
  base->InitialiserParametres();
  base->CreerArticlesInitiaux(nullptr, false);
  return base;
}

}  // namespace kc::banc
