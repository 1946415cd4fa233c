// An unavailability over three partial days added to 1,000 courses through
// the course service's array operation (rights, protection and locked weeks
// checked, one transaction and one journal entry per course), beside a plain
// anchor: the same records created straight in the course-availability table
// in one transaction. Both leave the same records.
#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "bench/BancServiceCours.h"
#include "bench/Ratios.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/ParametresTemps.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_disponibilites_cours {

using namespace kc;

// This is also the number the service's count of changed courses must reach in the check after the
// loop.
constexpr int kCours = 1000;
// Days run from 1 to 3 inclusive, and the two places are offsets within a day, not positions in
// the week. The anchor therefore writes three records per course, 3,000 in all.
constexpr int32_t kPremierJour = 1, kDernierJour = 3, kPlaceDebut = 2, kPlaceFin = 5;

TypeDomaine Semaines() {
  TypeDomaine d;
  for (int w = 1; w <= 30; ++w) d.AjouterSemaine(w);
  return d;
}

// A base with its courses and a course service.
struct TBanc : bench::TBancServiceCours {
  // The courses are created once and left unplaced (APoser). The passes add and remove only
  // availability records, so the numbers kept in Cours stay valid from one iteration to the next.
  TBanc() {
    const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*Racine);
    for (int i = 0; i < kCours; ++i) {
      TypeCours c;
      Racine->XiCours()->InitialiserArticle(c);
      essai_placement::NommerReferencesCours(refs, c);
      c.ParenteCours = TypeParenteCours::CoursSimple;
      c.DomainePotentiel = DomainePlein;
      c.Etat = TypeEtatCours::APoser;
      c.Place = Racine->ParametresTemps()->GetPlacesParSemaine();
      c.Duree = 1;
      Cours.push_back(Racine->XiCours()->Creer(c));
    }
  }
  // Called with the clock stopped before each pass, so that a pass starts with no availability
  // left on these courses. Nothing is cleared after the last pass, which leaves its records for
  // Releve to read.
  void Vider() {
    TXiDisponibiliteCours* t = Racine->XiDisponibiliteCours();
    Service->ExecuterEnTransaction([&] {
      for (uint32_t c : Cours)
        for (uint32_t n : t->FIndexCours->ListeNumerosDe(&TypeDisponibiliteCours::NumeroCours, c))
          t->SupprimerArticle(n);
    });
  }
  // Every record of the table: course, genre, places and weeks, sorted.
  std::vector<std::tuple<uint32_t, int, int32_t, int32_t, uint64_t>> Releve() {
    std::vector<std::tuple<uint32_t, int, int32_t, int32_t, uint64_t>> r;
    TXiDisponibiliteCours* t = Racine->XiDisponibiliteCours();
    for (uint32_t c : Cours)
      for (uint32_t n : t->FIndexCours->ListeNumerosDe(&TypeDisponibiliteCours::NumeroCours, c)) {
        const TypeDisponibiliteCours* d = t->Donnees(n);
        r.emplace_back(d->NumeroCours, static_cast<int>(d->Genre), d->PlaceDebut, d->PlaceFin,
                       d->DomaineDisponibilite.Masque());
      }
    // Record numbers are left out of the tuples and the order is made independent of creation, so
    // the two benchmarks are compared on content alone.
    std::sort(r.begin(), r.end());
    return r;
  }

  std::vector<uint32_t> Cours;
};

void BM_DisponibiliteTableauDuService(benchmark::State& state) {
  TBanc banc;
  const TypeDomaine semaines = Semaines();
  int32_t totalement = 0, partiellement = 0, proteges = 0;
  for (auto _ : state) {
    state.PauseTiming();
    banc.Vider();
    state.ResumeTiming();
    // The service takes the days and the places within a day as separate ranges, where the anchor
    // has to compute the stored places itself. The result r is released at the end of the loop
    // body, so its release is timed too.
    Intf<IResultat> r = banc.Service->AjouterUneDisponibiliteTableau(
        banc.Cours, TypeGenreDisponibilite::GRDisponibilite, semaines, kPremierJour, kDernierJour, kPlaceDebut,
        kPlaceFin, totalement, partiellement, proteges, OOT_ContinuerSiErreur);
    benchmark::DoNotOptimize(r.get());
  }
  // The count is the one left by the last pass. A single course not fully changed, giving 999, is
  // enough to fail the check.
  bench::Verifier(state, totalement == kCours, "every course changed");
  bench::VerifierResultat(state, "disponibilites", banc.Releve());
}
BENCHMARK(BM_DisponibiliteTableauDuService)->Unit(benchmark::kMillisecond);

void BM_DisponibilitesCours_EnregistrementsDansLaTable(benchmark::State& state) {
  TBanc banc;
  const TypeDomaine semaines = Semaines();
  // Read once before the loop, so the look-up is not part of the anchor's time.
  const int32_t placesParJour = banc.Racine->ParametresTemps()->GetPlacesParJour();
  TXiDisponibiliteCours* t = banc.Racine->XiDisponibiliteCours();
  for (auto _ : state) {
    state.PauseTiming();
    banc.Vider();
    state.ResumeTiming();
    banc.Service->ExecuterEnTransaction([&] {
      for (uint32_t c : banc.Cours)
        for (int32_t j = kPremierJour; j <= kDernierJour; ++j) {
          TypeDisponibiliteCours d;
          // Initialising comes first, so that the fields set below have the last word.
          t->InitialiserArticle(d);
          d.NumeroCours = c;
          d.Genre = TypeGenreDisponibilite::GRDisponibilite;
          // Stored places count on from day to day: if a day had 10 places, day 2 would give 2 *
          // 10 + 2 = 22 to 2 * 10 + 5 = 25.
          d.PlaceDebut = j * placesParJour + kPlaceDebut;
          d.PlaceFin = j * placesParJour + kPlaceFin;
          d.DomaineDisponibilite = semaines;
          t->Creer(d);
        }
    });
  }
  bench::VerifierResultat(state, "disponibilites", banc.Releve());
}
BENCHMARK(BM_DisponibilitesCours_EnregistrementsDansLaTable)->Unit(benchmark::kMillisecond);

}  // namespace banc_disponibilites_cours
}  // namespace

// The strings are the names BENCHMARK gives the functions, so renaming a benchmark means changing
// its string here as well.
KC_BENCHMARK_RATIOS({{"BM_DisponibiliteTableauDuService", "BM_DisponibilitesCours_EnregistrementsDansLaTable"}})
