// NombrePlacesExcluesDeRessource for 300 teachers x 52 single weeks, each
// teacher with 5 unavailabilities (one a day, on weeks of their own) and a
// lunch break of 2 places in the window [8, 12) of a day (the fixture's
// grid: Monday to Friday, 20 places a day). Beside it, a plain anchor marks
// the same places in a bit set per week and counts them, the lunch break of
// each day taking its first places in the window. The unavailabilities of a
// teacher do not overlap, so both count the same places.
#include <bitset>
#include <cstdint>
#include <vector>

#include "bench/Ratios.h"
#include "model/DisponibilitesRessources.h"
#include "model/ParametresDemiPension.h"
#include "placement/PlacesRessource.h"
#include "tests/model/BaseEssai.h"

namespace {
namespace banc_places_exclues {

using namespace kc;

constexpr int kProfesseurs = 300, kSemaines = 52, kJours = 5, kPlacesJour = 20;
constexpr int32_t kDebutPause = 8, kFinPause = 12, kDureePause = 2;

struct TIndisponibilite {
  int32_t Debut, Fin;
  TypeDomaine Semaines;
};

struct TBanc : ::essai::TBaseEssai {
  TBanc() {
    TParametresDemiPension* dp = racine->ParametresDemiPension();
    dp->SetDebut(kDebutPause);
    dp->SetFin(kFinPause);
    dp->SetDuree(kDureePause);
    dp->SetGenresRessources(TypeGenresRessourcesEx{ProfesseurEx});
    for (int t = 0; t < kProfesseurs; ++t) {
      const uint32_t prof = Ressource(G::Professeur, "P" + std::to_string(t));
      Professeurs.push_back(prof);
      std::vector<TIndisponibilite>& plates = Plates.emplace_back();
      for (int k = 0; k < kJours; ++k) {
        TIndisponibilite i;
        i.Debut = k * kPlacesJour + 4 + t % 5;
        i.Fin = i.Debut + 6 + k % 3;
        for (int w = 1; w <= kSemaines; ++w)
          if ((w + k + t) % 4 != 0) i.Semaines.AjouterSemaine(w);
        plates.push_back(i);
        TypeDisponibiliteRessource d;
        disponibilitesRessources->InitialiserArticle(d);
        d.Genre = TypeGenreDisponibilite::GRDisponibilite;
        d.NumeroRessource = prof;
        d.PlaceDebut = i.Debut;
        d.PlaceFin = i.Fin;
        d.DomaineDisponibilite = i.Semaines;
        disponibilitesRessources->Creer(d);
      }
    }
  }
  std::vector<uint32_t> Professeurs;
  std::vector<std::vector<TIndisponibilite>> Plates;
};

TBanc& Banc() {
  static TBanc b;
  return b;
}

// The anchor: the week's places marked in a bit set, counted day by day.
int32_t ExcluesPlates(const std::vector<TIndisponibilite>& indisponibilites, int semaine) {
  std::bitset<kJours * kPlacesJour> marquees;
  for (const TIndisponibilite& i : indisponibilites)
    if (i.Semaines.Contient(semaine))
      for (int32_t p = i.Debut; p <= i.Fin; ++p) marquees.set(static_cast<size_t>(p));
  int32_t n = 0;
  for (int j = 0; j < kJours; ++j) {
    int32_t jour = 0, pause = 0;
    for (int32_t q = 0; q < kPlacesJour; ++q)
      if (marquees.test(static_cast<size_t>(j * kPlacesJour + q))) {
        ++jour;
        if (q >= kDebutPause && q < kFinPause) ++pause;
      }
    n += jour - std::min(pause, kDureePause) + kDureePause;
  }
  return n;
}

void BM_NombrePlacesExcluesDeRessource(benchmark::State& state) {
  TBanc& banc = Banc();
  std::vector<int32_t> r;
  for (auto _ : state) {
    r.clear();
    for (uint32_t prof : banc.Professeurs)
      for (int w = 1; w <= kSemaines; ++w) {
        TypeDomaine semaine;
        semaine.AjouterSemaine(w);
        r.push_back(NombrePlacesExcluesDeRessource(banc.racine.get(), prof, semaine, false));
      }
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["ns_par_ressource_semaine"] = benchmark::Counter(
      static_cast<double>(kProfesseurs * kSemaines), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  bench::VerifierResultat(state, "exclues", r);
}

void BM_AncreBitsParSemaine(benchmark::State& state) {
  TBanc& banc = Banc();
  std::vector<int32_t> r;
  for (auto _ : state) {
    r.clear();
    for (const std::vector<TIndisponibilite>& plates : banc.Plates)
      for (int w = 1; w <= kSemaines; ++w) r.push_back(ExcluesPlates(plates, w));
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["ns_par_ressource_semaine"] = benchmark::Counter(
      static_cast<double>(kProfesseurs * kSemaines), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  bench::VerifierResultat(state, "exclues", r);
}

BENCHMARK(BM_NombrePlacesExcluesDeRessource)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AncreBitsParSemaine)->Unit(benchmark::kMillisecond);

}  // namespace banc_places_exclues
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_NombrePlacesExcluesDeRessource", "BM_AncreBitsParSemaine"}})
