// The main-loop services are polled every time the message queue is found
// empty: one pass over idle services must cost next to nothing.
#include <benchmark/benchmark.h>

#include "app/ServicesApplication.h"
#include "platform/BouclePrincipale.h"

namespace {

class TServiceVide : public kc::TServiceNorvelNonReentrant {
 protected:
  bool ExecuterService() override { return true; }
};

void PassePrincipale(benchmark::State& etat) {
  std::vector<kc::Intf<kc::IServiceNorvel>> services;
  for (int i = 0; i < etat.range(0); ++i) {
    services.emplace_back(kc::Nouveau<TServiceVide>());
    kc::TServicesApplication::Ajouter(services.back(), kc::dsiBouclePrincApp,
                                      static_cast<kc::TypePrioriteServiceNorvel>(i % 3), true);
  }
  for (auto _ : etat) benchmark::DoNotOptimize(kc::TServicesApplication::Invoquer(kc::dsiBouclePrincApp));
  kc::TServicesApplication::Finaliser();
}
BENCHMARK(PassePrincipale)->Arg(0)->Arg(4)->Arg(16);

// One posted message handled, with the empty-queue check that precedes it.
void MessagePoste(benchmark::State& etat) {
  kc::platform::TBouclePrincipale boucle;
  int n = 0;
  for (auto _ : etat) {
    boucle.Poster([&] { ++n; });
    benchmark::DoNotOptimize(boucle.FileVide());
    boucle.TraiterUnMessage();
  }
  benchmark::DoNotOptimize(n);
}
BENCHMARK(MessagePoste);

}  // namespace

BENCHMARK_MAIN();
