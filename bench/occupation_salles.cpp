// Room occupancy and room cost, each beside a plain anchor doing the same
// work in the same run:
// - the most courses a group of 20 rooms holds at once over all weeks and
//   places (GetOccupationMaxGroupeDeSalles), 50 placed courses per room,
//   against the same counting over vectors of (place, length, weeks)
//   extracted once;
// - the cost of a room of 500 courses over the year (GetCoutSalle),
//   against a loop over a vector of (place, length, weeks) counting the
//   places week by week and multiplying the hours by the cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "bench/Ratios.h"
#include "tests/model/BaseEssai.h"

namespace {
namespace banc_occupation_salles {

using namespace kc;

constexpr int kSallesDuGroupe = 20;
constexpr int kCoursParSalle = 50;
constexpr int kCoursSalleCoutee = 500;

struct TCoursPlat {
  int32_t Place;
  int32_t Duree;
  TypeDomaine Semaines;
};

struct TBase : ::essai::TBaseEssai {
  uint32_t groupe = 0, salleCoutee = 0;
  double valeurCout = 12.5;
  std::vector<std::vector<TCoursPlat>> parSalle;  // the anchor's copy, the group first
  std::vector<TCoursPlat> coursCoutes;
  TBase() {
    groupe = GroupeDeSalles("Bâtiment A", kSallesDuGroupe);
    std::vector<uint32_t> salles{groupe};
    for (int i = 0; i < kSallesDuGroupe; ++i) {
      const uint32_t s = Ressource(G::Salle, "A" + std::to_string(i));
      Relier(groupe, s);
      salles.push_back(s);
    }
    parSalle.resize(salles.size());
    for (size_t i = 0; i < salles.size(); ++i)
      for (int k = 0; k < kCoursParSalle; ++k) {
        const int32_t place = static_cast<int32_t>((i * 13 + static_cast<size_t>(k) * 7) % 96);
        const int32_t duree = 2 + k % 3;
        const TypeDomaine semaines = ::essai::Semaines(1 + k % 20, 30 + k % 23);
        const uint32_t c = CoursPlace(place, duree, semaines);
        Lier(c, salles[i], semaines);
        parSalle[i].push_back({place, duree, semaines});
      }
    salleCoutee = Ressource(G::Salle, "Coûteuse");
    const uint32_t cout = Cout(valeurCout);
    ModifierRessource(salleCoutee, [&](TypeRessource& r) { r.CoutHoraire = cout; });
    for (int k = 0; k < kCoursSalleCoutee; ++k) {
      const int32_t duree = 1 + k % 4;
      const TypeDomaine semaines = ::essai::Semaines(1 + k % 10, 20 + k % 30);
      const uint32_t c = CoursPlace((k * 3) % 96, duree, semaines);
      Lier(c, salleCoutee, semaines);
      coursCoutes.push_back({(k * 3) % 96, duree, semaines});
    }
  }
};

TBase& Base() {
  static TBase b;
  return b;
}

void Occupation_GroupeDeSalles(benchmark::State& etat) {
  TBase& b = Base();
  const int32_t derniere = b.temps.GetDernierePlaceSemaine();
  int32_t maximum = 0;
  for (auto _ : etat) {
    maximum = b.requetesRessourcesCours->GetOccupationMaxGroupeDeSalles(b.groupe, DomainePlein, 0, derniere, {});
    benchmark::DoNotOptimize(maximum);
  }
  bench::VerifierResultat(etat, "occupation", maximum);
}

void Ancre_OccupationGroupeDeSalles(benchmark::State& etat) {
  TBase& b = Base();
  const size_t places = static_cast<size_t>(b.temps.GetPlacesParSemaine());
  int32_t maximum = 0;
  for (auto _ : etat) {
    std::array<std::vector<int32_t>, 52> table;
    for (auto& ligne : table) ligne.assign(places, 0);
    for (const auto& salle : b.parSalle)
      for (const TCoursPlat& c : salle)
        for (int s = 1; s <= 52; ++s)
          if (c.Semaines.Contient(s)) {
            auto& ligne = table[static_cast<size_t>(s - 1)];
            for (int32_t p = c.Place; p < c.Place + c.Duree; ++p) ++ligne[static_cast<size_t>(p)];
          }
    maximum = 0;
    for (const auto& ligne : table) maximum = std::max(maximum, *std::max_element(ligne.begin(), ligne.end()));
    benchmark::DoNotOptimize(maximum);
  }
  bench::VerifierResultat(etat, "occupation", maximum);
}

void Cout_Salle(benchmark::State& etat) {
  TBase& b = Base();
  bool estime = false;
  double cout = 0;
  for (auto _ : etat) {
    cout = b.requetesRessourcesCours->GetCoutSalle(b.salleCoutee, DomainePlein, false, false, true, estime);
    // The address, not the double: kept through DoNotOptimize(double&), the
    // value read back after the loop was 0 with g++ 12 and this library.
    benchmark::DoNotOptimize(&cout);
  }
  bench::VerifierResultat(etat, "coût", cout);
}

void Ancre_CoutSalle(benchmark::State& etat) {
  TBase& b = Base();
  const double secondesParPlace = 3600.0 / b.temps.GetPlacesParHeure();
  double total = 0;
  for (auto _ : etat) {
    total = 0;
    for (const TCoursPlat& c : b.coursCoutes) {
      int64_t places = 0;  // counted week by week, as a placed course's time is
      for (int s = 1; s <= 52; ++s)
        if (c.Semaines.Contient(s))
          for (int32_t p = c.Place; p < c.Place + c.Duree; ++p) ++places;
      total += places * secondesParPlace / 3600.0 * b.valeurCout;
    }
    benchmark::DoNotOptimize(total);
  }
  bench::VerifierResultat(etat, "coût", total);
}

BENCHMARK(Occupation_GroupeDeSalles)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_OccupationGroupeDeSalles)->Unit(benchmark::kMicrosecond);
BENCHMARK(Cout_Salle)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_CoutSalle)->Unit(benchmark::kMicrosecond);

}  // namespace banc_occupation_salles
}  // namespace

KC_BENCHMARK_RATIOS({{"Occupation_GroupeDeSalles", "Ancre_OccupationGroupeDeSalles"},
                     {"Cout_Salle", "Ancre_CoutSalle"}})
