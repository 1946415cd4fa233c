// Requests per second through the HTTP server (the listener's thread, the two
// hand-overs to the main loop, the handler) against a plain anchor: a bare
// Beast responder on its own thread giving the same bytes. Both on loopback,
// keep-alive, with 1 and 8 client connections of 200 requests each. Both
// sides must give every client the same body.
#include <benchmark/benchmark.h>

#include <functional>

#include "app/ServicesApplication.h"
#include "bench/BancHttp.h"
#include "bench/Ratios.h"
#include "core/object/ObjetInterfacable.h"
#include "webservice/ServeurHttpEchanges.h"

namespace {
namespace banc_serveur_http {

using namespace kc::banc;
using namespace std::chrono_literals;

constexpr char kRequete[] = "GET /kc/x HTTP/1.1\r\nHost: banc\r\n\r\n";

// --- ours

class TServeurBanc : public kc::TServeurHttp {
 public:
  TServeurBanc() : TServeurHttp("http://127.0.0.1:0/kc/", false) {}
  ~TServeurBanc() override { SetActif(false); }

 protected:
  void TraiterRequete(kc::TEchangeServeurHttp& e) override {
    e.SetStatut(200, "OK");
    e.SetCorpsReponse("ok", "text/plain");
  }
};

void ServeurHttp_KeepAlive(benchmark::State& etat) {
  kc::platform::TBouclePrincipale& boucle = kc::platform::TBouclePrincipale::Instance();
  // The idle hook of the other benchmarks of the program is given back at the end.
  std::function<bool()> surInactivite = std::move(boucle.SurInactivite);
  boucle.SurInactivite = [] { return kc::TServicesApplication::Invoquer(kc::dsiIdle); };
  const uint64_t tic = boucle.AjouterMinuterie(
      50ms, [] {}, true);
  kc::TPossede<TServeurBanc> serveur(kc::Nouveau<TServeurBanc>());
  serveur->SetActif(true);
  TournerJusqua([&] { return serveur->PortEcoute() != 0; });
  const int n = static_cast<int>(etat.range(0));
  std::vector<std::string> corps(static_cast<size_t>(n));
  for (auto _ : etat) {
    std::atomic<int> fini{0};
    std::atomic<bool> echec{false};
    std::vector<std::thread> clients = LancerClients(serveur->PortEcoute(), kRequete, n, fini, echec, &corps);
    TournerJusqua([&] { return fini == n; });
    for (std::thread& c : clients) c.join();
    if (echec) etat.SkipWithError("a request failed");
  }
  etat.SetItemsProcessed(etat.iterations() * n * kRequetesParClient);
  serveur.reset();
  boucle.SupprimerMinuterie(tic);
  boucle.SurInactivite = std::move(surInactivite);
  kc::bench::VerifierResultat(etat, "corps/" + std::to_string(n), corps);
}

void Ancre_KeepAlive(benchmark::State& etat) {
  TAncre ancre("ok", "text/plain");
  const int n = static_cast<int>(etat.range(0));
  std::vector<std::string> corps(static_cast<size_t>(n));
  for (auto _ : etat) {
    std::atomic<int> fini{0};
    std::atomic<bool> echec{false};
    std::vector<std::thread> clients = LancerClients(ancre.Port(), kRequete, n, fini, echec, &corps);
    for (std::thread& c : clients) c.join();
    if (echec) etat.SkipWithError("a request failed");
  }
  etat.SetItemsProcessed(etat.iterations() * n * kRequetesParClient);
  kc::bench::VerifierResultat(etat, "corps/" + std::to_string(n), corps);
}

BENCHMARK(ServeurHttp_KeepAlive)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Ancre_KeepAlive)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace banc_serveur_http
}  // namespace

KC_BENCHMARK_RATIOS({{"ServeurHttp_KeepAlive/1/real_time", "Ancre_KeepAlive/1/real_time"},
                     {"ServeurHttp_KeepAlive/8/real_time", "Ancre_KeepAlive/8/real_time"}})
