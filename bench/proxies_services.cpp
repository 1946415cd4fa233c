// Calls of a typical service method (a record number and a name) through a
// remote proxy: marshalled by the proxy's hub, sent through its invoker and a
// test interlocutor to the other side's list, run by the serving proxy on the
// local service, the response read back. Beside it, the same service reached
// through its local proxy (the service itself), and two anchors: the direct
// virtual call, and the same bytes written and read by hand around it. Every
// side must leave the service with the last number and the name sent.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/Ratios.h"
#include "tests/clientserver/orders/ProxiesEssai.h"

namespace {
namespace banc_proxies_services {

using namespace kc;
using namespace kc::essai_proxies;

const std::string kNom = "Salle de conférences B-204 (bâtiment Lefèvre)";

TDeuxCotes& Cotes() {
  static TDeuxCotes d;
  return d;
}

// What the service last received: the number of the last call, the name.
void VerifierService(benchmark::State& state, const TServiceCalculEssai& service) {
  bench::Verifier(state, service.FDernierNumero == state.iterations(), "numéro du dernier appel");
  bench::VerifierResultat(state, "appel", service.FDernierNom);
}

Intf<IServiceCalculEssai> ServiceDistant() {
  static Intf<IServiceCalculEssai> s = [] {
    TDeuxCotes& d = Cotes();
    RecupererProxiesDistants(d.ListeClient, d.Invocateur, &d.NotifClient);
    d.VersServeur->FEnregistrer = false;
    return d.ListeClient.GetService<IServiceCalculEssai>();
  }();
  return s;
}

void BM_ProxiesServices_AppelDistant(benchmark::State& state) {
  Intf<IServiceCalculEssai> s = ServiceDistant();
  uint32_t n = 0;
  for (auto _ : state) s->ModifierNom(++n, kNom);
  state.SetItemsProcessed(state.iterations());
  VerifierService(state, *Cotes().Calcul);
}

void BM_AppelLocal(benchmark::State& state) {
  Initialiser();
  TListeProxiesServicesInvocables liste;
  auto* service = Nouveau<TServiceCalculEssai>(&liste);
  Intf<IServiceCalculEssai> s = liste.GetService<IServiceCalculEssai>();
  uint32_t n = 0;
  for (auto _ : state) s->ModifierNom(++n, kNom);
  state.SetItemsProcessed(state.iterations());
  VerifierService(state, *service);
}

void BM_AppelDirect(benchmark::State& state) {
  TListeProxiesServicesInvocables liste;
  auto* service = Nouveau<TServiceCalculEssai>(&liste);
  IServiceCalculEssai* s = service;
  benchmark::DoNotOptimize(s);
  uint32_t n = 0;
  for (auto _ : state) s->ModifierNom(++n, kNom);
  state.SetItemsProcessed(state.iterations());
  VerifierService(state, *service);
}

// The request written by hand (number, length, bytes), read back by hand,
// the call made, an empty response: what the proxy does, without its
// machinery.
void BM_AppelMain(benchmark::State& state) {
  TListeProxiesServicesInvocables liste;
  auto* service = Nouveau<TServiceCalculEssai>(&liste);
  IServiceCalculEssai* s = service;
  uint32_t n = 0;
  for (auto _ : state) {
    std::string requete;
    ++n;
    const uint32_t longueur = static_cast<uint32_t>(kNom.size());
    requete.append(reinterpret_cast<const char*>(&n), 4);
    requete.append(reinterpret_cast<const char*>(&longueur), 4);
    requete.append(kNom);
    uint32_t numero = 0, taille = 0;
    std::memcpy(&numero, requete.data(), 4);
    std::memcpy(&taille, requete.data() + 4, 4);
    std::string nom(requete.data() + 8, taille);
    s->ModifierNom(numero, nom);
    std::string reponse;
    benchmark::DoNotOptimize(reponse);
  }
  state.SetItemsProcessed(state.iterations());
  VerifierService(state, *service);
}

BENCHMARK(BM_ProxiesServices_AppelDistant);
BENCHMARK(BM_AppelLocal);
BENCHMARK(BM_AppelDirect);
BENCHMARK(BM_AppelMain);

}  // namespace banc_proxies_services
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_ProxiesServices_AppelDistant", "BM_AppelDirect"},
                     {"BM_ProxiesServices_AppelDistant", "BM_AppelMain"},
                     {"BM_AppelLocal", "BM_AppelDirect"}})
