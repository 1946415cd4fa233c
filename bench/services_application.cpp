// The main-loop services are polled every time the message queue is found
// empty: one pass over idle services must cost next to nothing. Each measure
// runs beside a plain anchor doing the same work:
// - a pass over n registered services in three priority bands, against a
//   vector per band of objects called through a virtual function, each
//   entered and left around its call as ours are (never re-entered);
// - one message posted and handled with the empty-queue check before it,
//   against a deque of std::function under a mutex with an atomic count.
// Each pair checks the answer of a pass (or of the check and the handling)
// and the calls made per iteration.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "app/ServicesApplication.h"
#include "bench/Ratios.h"
#include "platform/BouclePrincipale.h"

namespace {
namespace banc_services_application {

class TServiceVide : public kc::TServiceNorvelNonReentrant {
 public:
  explicit TServiceVide(int64_t* appels) : FAppels(appels) {}

 protected:
  bool ExecuterService() override {
    ++*FAppels;
    return true;
  }

 private:
  int64_t* FAppels;
};

// The calls per iteration and the last answer, under the pair's key.
void VerifierPasse(benchmark::State& etat, const std::string& cle, int64_t appels, bool reponse) {
  const int64_t parIteration = etat.iterations() > 0 ? appels / static_cast<int64_t>(etat.iterations()) : 0;
  kc::bench::VerifierResultat(etat, cle, std::pair(parIteration, reponse));
}

void PassePrincipale(benchmark::State& etat) {
  int64_t appels = 0;
  std::vector<kc::Intf<kc::IServiceNorvel>> services;
  for (int i = 0; i < etat.range(0); ++i) {
    services.emplace_back(kc::Nouveau<TServiceVide>(&appels));
    kc::TServicesApplication::Ajouter(services.back(), kc::dsiBouclePrincApp,
                                      static_cast<kc::TypePrioriteServiceNorvel>(i % 3), true);
  }
  bool reponse = false;
  for (auto _ : etat) {
    reponse = kc::TServicesApplication::Invoquer(kc::dsiBouclePrincApp);
    benchmark::DoNotOptimize(&reponse);
  }
  kc::TServicesApplication::Finaliser();
  VerifierPasse(etat, "passe/" + std::to_string(etat.range(0)), appels, reponse);
}
BENCHMARK(PassePrincipale)->Arg(0)->Arg(4)->Arg(16);

struct IAncreService {
  virtual ~IAncreService() = default;
  virtual bool Executer() = 0;
  bool actif = true;
  int32_t enExecution = 0;
};
struct TAncreServiceVide : IAncreService {
  explicit TAncreServiceVide(int64_t* a) : appels(a) {}
  bool Executer() override {
    ++*appels;
    return true;
  }
  int64_t* appels;
};

void PassePrincipale_Ancre(benchmark::State& etat) {
  int64_t appels = 0;
  std::vector<std::unique_ptr<IAncreService>> possedes;
  std::array<std::vector<IAncreService*>, 3> bandes;
  for (int i = 0; i < etat.range(0); ++i) {
    possedes.push_back(std::make_unique<TAncreServiceVide>(&appels));
    bandes[static_cast<size_t>(i % 3)].push_back(possedes.back().get());
  }
  bool reponse = false;
  for (auto _ : etat) {
    reponse = true;
    for (const auto& bande : bandes)
      for (IAncreService* s : bande) {
        if (!s->actif || s->enExecution > 0) continue;
        ++s->enExecution;
        reponse = s->Executer() && reponse;
        --s->enExecution;
      }
    benchmark::DoNotOptimize(&reponse);
  }
  VerifierPasse(etat, "passe/" + std::to_string(etat.range(0)), appels, reponse);
}
BENCHMARK(PassePrincipale_Ancre)->Arg(0)->Arg(4)->Arg(16);

// One posted message handled, with the empty-queue check that precedes it.
void MessagePoste(benchmark::State& etat) {
  kc::platform::TBouclePrincipale boucle;
  int64_t n = 0;
  bool vide = true, traite = false;
  for (auto _ : etat) {
    boucle.Poster([&] { ++n; });
    vide = boucle.FileVide();
    benchmark::DoNotOptimize(&vide);
    traite = boucle.TraiterUnMessage();
  }
  VerifierPasse(etat, "message", n, !vide && traite);
}
BENCHMARK(MessagePoste);

void MessagePoste_Ancre(benchmark::State& etat) {
  std::mutex verrou;
  std::deque<std::function<void()>> file;
  std::atomic<int32_t> enAttente{0};
  int64_t n = 0;
  bool vide = true, traite = false;
  for (auto _ : etat) {
    {
      std::lock_guard<std::mutex> l(verrou);
      file.emplace_back([&] { ++n; });
    }
    ++enAttente;
    vide = enAttente.load() == 0;
    benchmark::DoNotOptimize(&vide);
    std::function<void()> travail;
    {
      std::lock_guard<std::mutex> l(verrou);
      if (!file.empty()) {
        travail = std::move(file.front());
        file.pop_front();
      }
    }
    traite = static_cast<bool>(travail);
    if (traite) {
      --enAttente;
      travail();
    }
  }
  VerifierPasse(etat, "message", n, !vide && traite);
}
BENCHMARK(MessagePoste_Ancre);

}  // namespace banc_services_application
}  // namespace

KC_BENCHMARK_RATIOS({{"PassePrincipale/0", "PassePrincipale_Ancre/0"},
                     {"PassePrincipale/4", "PassePrincipale_Ancre/4"},
                     {"PassePrincipale/16", "PassePrincipale_Ancre/16"},
                     {"MessagePoste", "MessagePoste_Ancre"}})
