// Absence queries, each beside a plain anchor doing the same work in the
// same run:
// - the minutes missed (GetDureesManquees) for 10,000 absences of a year
//   (200 students of one class, 50 absences each, 20 lessons a week),
//   against a loop over a flat vector of the class's lessons;
// - the absences overlapping weeks 2 to 3 (GetAbsencesSurIntervalle) among
//   200,000 absences, against a scan of a flat vector of spans whose hits
//   are then sorted as the query answers them: by end (week, place), then
//   by article number.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "bench/Ratios.h"
#include "model/RequetesSeance.h"
#include "tests/model/BaseEssai.h"

namespace {
namespace banc_absences {

using namespace kc;

// The class gives 200 × 50 = 10,000 absences and the interval population 4000 × 50 = 200,000;
// kAbsencesParEleve is a factor of both, so changing it rescales both pairs.
constexpr int kElevesClasse = 200;
constexpr int kAbsencesParEleve = 50;
constexpr int kElevesIntervalle = 4000;

struct TLecon {
  int32_t Place, Duree;
  bool Appel;
};
// A span runs from week Sd, place Pd to week Sf, place Pf, the end place included. Places count
// from 0 within the week.
struct TSpan {
  uint32_t Sd;
  int32_t Pd;
  uint32_t Sf;
  int32_t Pf;
};

struct TBase : ::essai::TBaseEssai {
  // A table of its own for the 200,000 absences of the interval search.
  TPossede<TXiAbsenceEleve> absencesIntervalle{
      Nouveau<TXiAbsenceEleve>(copies, eleves, lettresTypes, motifsAbsence, ressources, smsTypes)};
  TRequetesSeance* seances = racine->RequetesSeance();
  std::vector<uint32_t> numerosAbsences;
  std::vector<TLecon> lecons;
  std::vector<TSpan> spans;       // of numerosAbsences
  std::vector<TSpan> spansPlats;  // of absencesIntervalle
  std::vector<uint32_t> numerosPlats;  // their article numbers

  TBase() {
    absencesIntervalle->SetAssocGenres(&genres);
    absencesIntervalle->DeclarerReferencements();
    const uint32_t classe = Ressource(TypeGenreRessource::Classe, "Classe");
    const TypeDomaine annee = ::essai::Semaines(1, 52);
    // Starts are 4 places apart within a block of 20 and no lesson exceeds 4 places, so lessons
    // never overlap: i = 7 gives place 44, duration 3, hence places 44 to 46.
    for (int i = 0; i < 20; ++i) {
      const TLecon l{(i % 5) * 20 + (i / 5) * 4, 2 + i % 3, i % 4 == 0};
      const uint32_t k = CoursPlace(l.Place, l.Duree, annee);
      if (l.Appel) ModifierCours(k, [](TypeCours& c) { c.AppelOblig = true; });
      Lier(k, classe, annee);
      lecons.push_back(l);
    }
    // One absence a week, in weeks 1 to 50. A start is at most 79, so the end is at most 94 and
    // the span stays in its week, which the anchor relies on.
    for (int e = 0; e < kElevesClasse; ++e) {
      const uint32_t eleve = Eleve("C" + std::to_string(e));
      Membre(eleve, classe);
      for (int a = 0; a < kAbsencesParEleve; ++a) {
        const uint32_t semaine = 1 + static_cast<uint32_t>(a % 52);
        const int32_t debut = (a * 7 + e) % 80;
        const TSpan s{semaine, debut, semaine, debut + 15};
        numerosAbsences.push_back(Creer(*absences, eleve, s));
        spans.push_back(s);
      }
    }
    // Adding e to the week spreads the students' absences over the whole year. numerosPlats and
    // spansPlats must grow together: the anchor pairs them by index.
    for (int e = 0; e < kElevesIntervalle; ++e) {
      const uint32_t eleve = Eleve("I" + std::to_string(e));
      for (int a = 0; a < kAbsencesParEleve; ++a) {
        const uint32_t semaine = 1 + static_cast<uint32_t>((a + e) % 52);
        const int32_t debut = (a * 13 + e) % 90;
        const TSpan s{semaine, debut, semaine, debut + 5};
        numerosPlats.push_back(Creer(*absencesIntervalle, eleve, s));
        spansPlats.push_back(s);
      }
    }
  }
  static uint32_t Creer(TXiAbsenceEleve& t, uint32_t eleve, const TSpan& s) {
    TypeAbsenceEleve a;
    a.NumeroEleve = eleve;
    a.SemaineDebut = s.Sd;
    a.PlaceDebut = s.Pd;
    a.SemaineFin = s.Sf;
    a.PlaceFin = s.Pf;
    return t.Creer(a);
  }
};

// Built on the first call, so each benchmark calls it before its timed loop to keep the
// construction out of the measure. The object is never freed.
TBase& Base() {
  static TBase* b = new TBase();
  return *b;
}

void Absences_DureesManquees(benchmark::State& state) {
  TBase& b = Base();
  const TypeDomaine annee = ::essai::Semaines(1, 52);
  int64_t total = 0;
  for (auto _ : state) {
    total = 0;
    // Entry 0 is compared with an anchor that counts every lesson, whether Appel is set or not.
    for (uint32_t n : b.numerosAbsences) total += b.seances->GetDureesManquees(n, annee)[0];
    benchmark::DoNotOptimize(&total);
  }
  bench::VerifierResultat(state, "durées", total);
  // The inverted rate is in seconds per absence: a pass of 10 ms over 10,000 absences gives 1e-6.
  state.counters["us_par_absence"] = benchmark::Counter(
      static_cast<double>(b.numerosAbsences.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void Ancre_DureesManquees(benchmark::State& state) {
  TBase& b = Base();
  int64_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (const TSpan& s : b.spans)
      for (const TLecon& l : b.lecons) {
        // Both bounds are inclusive, hence the -1 and +1: a span of places 7 to 22 meets a lesson
        // of places 4 to 7 in one place, 30 minutes. Weeks need no test, since the lessons run in
        // all 52 and each span lies within one.
        const int32_t du = std::max(s.Pd, l.Place), au = std::min(s.Pf, l.Place + l.Duree - 1);
        if (au >= du) total += (au - du + 1) * 30;
      }
    benchmark::DoNotOptimize(&total);
  }
  bench::VerifierResultat(state, "durées", total);
}

void Absences_SurIntervalleDebutAnnee(benchmark::State& state) {
  TBase& b = Base();
  std::vector<uint32_t> r;
  for (auto _ : state) {
    r = b.absencesIntervalle->GetAbsencesSurIntervalle(2, 0, 3, 99);
    benchmark::DoNotOptimize(r.data());
  }
  // Vectors are compared element by element, so the order of the article numbers counts as well as
  // the set.
  bench::VerifierResultat(state, "intervalle", r);
}

void Ancre_SurIntervalleDebutAnnee(benchmark::State& state) {
  TBase& b = Base();
  std::vector<uint32_t> r;
  std::vector<std::tuple<uint32_t, int32_t, uint32_t>> trouvees;
  for (auto _ : state) {
    trouvees.clear();
    for (size_t i = 0; i < b.spansPlats.size(); ++i) {
      const TSpan& s = b.spansPlats[i];
      // Keeps a span unless it ends before week 2, place 0 or starts after week 3, place 99; one
      // that merely touches a bound is kept.
      if (!(s.Sf < 2 || (s.Sf == 2 && s.Pf < 0)) && !(s.Sd > 3 || (s.Sd == 3 && s.Pd > 99)))
        trouvees.emplace_back(s.Sf, s.Pf, b.numerosPlats[i]);
    }
    // The article number as last element settles equal ends, so the order is the same on each run
    // although std::sort is not stable.
    std::sort(trouvees.begin(), trouvees.end());
    r.clear();
    for (const auto& t : trouvees) r.push_back(std::get<2>(t));
    benchmark::DoNotOptimize(r.data());
  }
  bench::VerifierResultat(state, "intervalle", r);
}

BENCHMARK(Absences_DureesManquees)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_DureesManquees)->Unit(benchmark::kMillisecond);
BENCHMARK(Absences_SurIntervalleDebutAnnee)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_SurIntervalleDebutAnnee)->Unit(benchmark::kMillisecond);

}  // namespace banc_absences
}  // namespace

// These strings must equal the names in the report; no argument or real-time option adds a suffix
// here.
KC_BENCHMARK_RATIOS({{"Absences_DureesManquees", "Ancre_DureesManquees"},
                     {"Absences_SurIntervalleDebutAnnee", "Ancre_SurIntervalleDebutAnnee"}})
