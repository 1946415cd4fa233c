// 10,000 random additions and removals of zones of places and weeks on one
// resource through the data service's routines, beside a plain anchor: the
// same changes on a hand-kept place x week bit matrix.
#include <array>
#include <bitset>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/Ratios.h"
#include "model/BaseXiKC.h"
#include "model/DisponibilitesRessources.h"
#include "model/Ressources.h"
#include "services/ServiceKC.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_zones {

using namespace kc;

constexpr int kOperations = 10000;
constexpr int kPlaces = 60;

// Debut and Fin are the first and last place, both included; Domaine holds the weeks concerned.
struct TOperation {
  bool Ajout;
  TypeGenreDisponibilite Genre;
  int32_t Debut, Fin;
  TypeDomaine Domaine;
};

// The fixed seed gives both benchmarks the same sequence of operations, without which their final
// masks could not be compared.
std::vector<TOperation> Operations() {
  std::mt19937 alea(46);
  std::uniform_int_distribution<int> place(0, kPlaces - 1), semaine(1, 52);
  std::vector<TOperation> ops;
  for (int i = 0; i < kOperations; ++i) {
    int a = place(alea), b = place(alea), s = semaine(alea), t = semaine(alea);
    // The two draws come in any order; swapping them yields an inclusive range that is never
    // empty.
    if (a > b) std::swap(a, b);
    if (s > t) std::swap(s, t);
    TypeDomaine d;
    for (int w = s; w <= t; ++w) d.AjouterSemaine(w);
    // The braces evaluate their contents from left to right, so the draw for Ajout precedes the
    // one for Genre. About two operations in three are additions.
    ops.push_back({alea() % 3 != 0, alea() % 2 ? TypeGenreDisponibilite::GRVoeu : TypeGenreDisponibilite::GRDisponibilite,
                   a, b, d});
  }
  return ops;
}

void BM_ZonesDuService(benchmark::State& state) {
  const std::vector<TOperation> ops = Operations();
  TPossede<TBaseXiKC> racine = essai_placement::NouvelleRacine();
  Intf<::essai::TBaseTransEssai> transactions(Nouveau<::essai::TBaseTransEssai>(racine.get()));
  TSetupBaseXi::SetBaseTrans(*racine, transactions.get());
  TListeProxiesServicesInvocables liste;
  auto* service = Nouveau<TServiceDonnee>(&liste, nullptr, racine.get());
  // Holds a reference to the service for the whole run; it is released explicitly below, before
  // the transactions are detached from the root.
  Intf<IInterface> garde(service->AsIInterface());
  TypeRessource r;
  racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Professeur);
  r.Nom = "Durand";
  const uint32_t prof = racine->XiRessource()->Creer(r);
  for (auto _ : state) {
    // Clears the resource first, so each iteration replays the operations from the same empty
    // state and the final zones do not depend on the iteration count.
    service->SupprimerDisponibilitesRessource(prof);
    Intf<IResultat> resultat;
    for (const TOperation& o : ops)
      if (o.Ajout)
        service->AjouterDisponibiliteRessource(prof, o.Debut, o.Fin, o.Genre, o.Domaine, resultat);
      else
        service->EnleverDisponibiliteRessource(prof, o.Debut, o.Fin, o.Genre, o.Domaine);
    benchmark::DoNotOptimize(racine->XiDisponibiliteRessource()->GetNbArticles());
  }
  // The weeks of wishes and unavailabilities at each place, as the anchor keeps them.
  std::vector<uint64_t> masques;
  // Read after the timing. The order, wishes then unavailabilities for each place, must be that of
  // the anchor's list.
  for (int p = 0; p < kPlaces; ++p) {
    TypeDomaine voeux, indispos;
    racine->XiDisponibiliteRessource()->GetDomainesDisponibilitePlace(prof, p, DomainePlein, voeux, indispos);
    masques.push_back(voeux.Masque());
    masques.push_back(indispos.Masque());
  }
  bench::VerifierResultat(state, "zones", masques);
  garde = nullptr;
  // The root was declared before the transactions and so outlives them; detaching them here keeps
  // it from holding a pointer to a destroyed object.
  TSetupBaseXi::SetBaseTrans(*racine, nullptr);
}
BENCHMARK(BM_ZonesDuService)->Unit(benchmark::kMillisecond);

void BM_MatriceDeBits(benchmark::State& state) {
  const std::vector<TOperation> ops = Operations();
  // Bit w stands for week w, so bit 0 stays unused and 53 bits are needed for weeks 1 to 52. The
  // whole fits the 64-bit masks compared at the end.
  std::array<std::bitset<53>, kPlaces> voeux{}, indispos{};
  for (auto _ : state) {
    voeux = {};
    indispos = {};
    for (const TOperation& o : ops)
      for (int p = o.Debut; p <= o.Fin; ++p)
        for (int w = 1; w <= 52; ++w) {
          if (!o.Domaine.Contient(w)) continue;
          auto& v = voeux[static_cast<size_t>(p)];
          auto& d = indispos[static_cast<size_t>(p)];
          const size_t s = static_cast<size_t>(w);
          // A removal clears only its own kind. An added unavailability erases the wish beneath
          // it, while an added wish is ignored where an unavailability stands. For the same weeks,
          // an unavailability on places 3 to 5 followed by a wish on 5 to 7 leaves place 5
          // unavailable and the wish on 6 and 7 only.
          if (!o.Ajout)
            (o.Genre == TypeGenreDisponibilite::GRVoeu ? v : d).reset(s);
          else if (o.Genre == TypeGenreDisponibilite::GRDisponibilite) {
            d.set(s);
            v.reset(s);
          } else if (!d.test(s)) {
            v.set(s);
          }
        }
    benchmark::DoNotOptimize(voeux.data());
  }
  std::vector<uint64_t> masques;
  for (size_t p = 0; p < kPlaces; ++p) {
    masques.push_back(voeux[p].to_ullong());
    masques.push_back(indispos[p].to_ullong());
  }
  bench::VerifierResultat(state, "zones", masques);
}
BENCHMARK(BM_MatriceDeBits)->Unit(benchmark::kMillisecond);

}  // namespace banc_zones
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_ZonesDuService", "BM_MatriceDeBits"}})
