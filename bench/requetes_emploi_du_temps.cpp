// Queries over the timetable, each beside a plain anchor doing the same
// work in the same run:
// - the duration of a placed course over 52 weeks with 12 holidays
//   (GetDureeCoursSurDomaine) against a loop over the weeks testing a
//   sorted vector of holiday ranges;
// - the students shared by two resources of 500 students with two
//   memberships each, and their intervals of common presence, against
//   vectors of memberships sorted by student;
// - the fill of a resource grid for a group of 30 teachers
//   (RemplirVoeuxIndispoRessources) against the fill asking the table place
//   by place for every linked resource (GetDomainesDisponibilitePlaceRessources).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/Ratios.h"
#include "tests/model/BaseEssai.h"

namespace {
namespace banc_requetes_emploi_du_temps {

using namespace kc;

// All the benchmarks read one static base, filled once with a placed course, holidays, two
// resources with students and a group of teachers. The queries go through the base's request
// objects, while the anchors copy what they can into plain vectors before timing and redo the rule
// by hand. Each pair then submits its result under a common label, so an anchor must reproduce the
// order of a list as well as its content. No benchmark changes the base, so they can run in any
// order.
constexpr int kEleves = 500;
constexpr int kProfesseurs = 30;

struct TBase : ::essai::TBaseEssai {
  uint32_t coursPlace = 0, r1 = 0, r2 = 0, groupe = 0;
  std::vector<TypeJourFerie> feriesPlats;
  TBase() {
    coursPlace = CoursPlace(10, 4, DomainePlein);
    for (int s = 3; s <= 52; s += 4) {  // twelve one-day holidays, one on the course's Monday
      // Where s % 8 is 3 (weeks 3, 11, 19 up to 51) the holiday falls on day 0, and in weeks 7, 15
      // up to 47 on day 2. Only those on the course's own day may shorten its duration.
      TypeJourFerie f{0, JourSemaine(s, s % 8 == 3 ? 0 : 2), JourSemaine(s, s % 8 == 3 ? 0 : 2)};
      feries->Creer(f);
      feriesPlats.push_back(f);
    }
    r1 = Ressource(G::Classe, "R1");
    r2 = Ressource(G::TD, "R2");
    for (int i = 0; i < kEleves; ++i) {
      const uint32_t e = Eleve("E" + std::to_string(i));
      // w runs from 1 to 40, so the latest week used, w + 12, is still within 52.
      const int w = 1 + i % 40;
      // Each student has two stays in common. With w = 1, R1 holds weeks 1 to 6 and then 9
      // onwards, R2 everything up to week 3 and then 11 to 13; they share weeks 1 to 3 and 11 to
      // 13. The missing dates exercise the open-ended cases.
      Membre(e, r1, JourSemaine(w, 0), JourSemaine(w + 5, 4));
      Membre(e, r1, JourSemaine(w + 8, 0));
      Membre(e, r2, TDateTime(), JourSemaine(w + 2, 4));
      Membre(e, r2, JourSemaine(w + 10, 0), JourSemaine(w + 12, 4));
    }
    groupe = Ressource(G::Groupe, "Équipe");
    for (int i = 0; i < kProfesseurs; ++i) {
      const uint32_t p = Ressource(G::Professeur, "P" + std::to_string(i));
      Relier(groupe, p);
      for (int k = 0; k < 4; ++k) {
        TypeDisponibiliteRessource d;
        d.Genre = k % 2 ? TypeGenreDisponibilite::GRVoeu : TypeGenreDisponibilite::GRDisponibilite;
        d.NumeroRessource = p;
        // Spreads the ranges over the places: teacher 5 with k = 3 gives (35 + 69) % 90 = 14, so
        // places 14 to 20.
        d.PlaceDebut = (i * 7 + k * 23) % 90;
        d.PlaceFin = d.PlaceDebut + 6;
        // Successive records overlap by two weeks: 1-12, 11-22, 21-32, 31-42. The last lies
        // outside the weeks 1 to 30 that the grid benchmarks ask for.
        d.DomaineDisponibilite = ::essai::Semaines(1 + k * 10, 12 + k * 10);
        disponibilitesRessources->Creer(d);
      }
    }
  }
};

TBase& Base() {
  static TBase b;
  return b;
}

void Cours_DureeSurDomaine(benchmark::State& etat) {
  TBase& b = Base();
  bool estime = false;
  int64_t duree = 0;
  for (auto _ : etat) {
    duree = b.requetesCours->GetDureeCoursSurDomaine(b.coursPlace, DomainePlein, false, false, false, estime);
    benchmark::DoNotOptimize(duree);
  }
  bench::VerifierResultat(etat, "durée", duree);
}

void Ancre_DureeSurDomaine(benchmark::State& etat) {
  TBase& b = Base();
  const TypeCours c = *b.cours->Donnees(b.coursPlace);
  const double premiere = b.temps.GetPremiereDate().Valeur();
  std::vector<std::pair<double, double>> feries;
  for (const TypeJourFerie& f : b.feriesPlats) feries.emplace_back(f.DateDebut.Valeur(), f.DateFin.Valeur());
  std::sort(feries.begin(), feries.end());
  const int parHeure = b.temps.GetPlacesParHeure();
  const int parJour = b.temps.GetPlacesParJour();
  int64_t duree = 0;
  for (auto _ : etat) {
    int64_t n = 0;
    for (int s = 1; s <= 52; ++s) {
      if (!c.DomaineCours.Contient(s)) continue;
      // The day of the lesson: week 1 starts on the first date, and the place divided by the
      // places per day gives the day within the week. A course on day 0 in week 3 falls on
      // premiere + 14.
      const double date = premiere + (s - 1) * 7 + c.Place / parJour;
      // The huge second member puts the probe after every holiday starting on that date, so the
      // one just before is the latest to have started. Checking that one alone is enough because
      // the holidays last one day each and do not overlap.
      auto it = std::upper_bound(feries.begin(), feries.end(), std::make_pair(date, 1e300));
      if (it != feries.begin() && std::prev(it)->second >= date) continue;
      n += c.Duree;
    }
    // Places become seconds, multiplying before dividing so that nothing is lost early: 180 places
    // at 4 per hour give 162,000.
    duree = n * 3600 / parHeure;
    benchmark::DoNotOptimize(duree);
  }
  bench::VerifierResultat(etat, "durée", duree);
}

void Eleves_Communs(benchmark::State& etat) {
  TBase& b = Base();
  std::vector<uint32_t> eleves;
  for (auto _ : etat) {
    eleves = b.requetesEleves->GetElevesCommuns(b.r1, b.r2);
    benchmark::DoNotOptimize(eleves.size());
  }
  bench::VerifierResultat(etat, "élèves communs", eleves);
}

void Eleves_IntervallesCommuns(benchmark::State& etat) {
  TBase& b = Base();
  TIntervalDatetimeDynArray intervalles;
  for (auto _ : etat) {
    intervalles = b.requetesEleves->GetIntervallesDatePresenceEnCommunDesEtudiants(b.r1, b.r2, 0);
    benchmark::DoNotOptimize(intervalles.size());
  }
  std::vector<std::pair<double, double>> liste;
  for (const TypeIntervalDateTime& i : intervalles) liste.emplace_back(i.DateDebut.Valeur(), i.DateFin.Valeur());
  bench::VerifierResultat(etat, "intervalles communs", liste);
}

struct TMembre {
  uint32_t Eleve;
  double Entree, Sortie;
};

// Keeps the memberships in the order the table gives them, on which the order of the common
// intervals depends.
std::vector<TMembre> MembresDe(TBase& b, uint32_t r) {
  std::vector<TMembre> v;
  for (uint32_t n : b.membres->GetRelationsDeRessourceEleves(r)) {
    const TypeRelationRessourceEleve* m = b.membres->Donnees(n);
    v.push_back({m->NumeroEleve, m->DateEntree.Valeur(), m->DateSortie.Valeur()});
  }
  return v;
}

// The one who enters later must do so before the other has left, the day of leaving included. An
// entry of 0 needs no special case, being below any date, but an exit of 0 means "still there" and
// has to be tested apart.
bool Chevauchent(const TMembre& a, const TMembre& b) {
  return (a.Entree <= b.Entree && (a.Sortie == 0 || b.Entree <= a.Sortie)) ||
         (b.Entree <= a.Entree && (b.Sortie == 0 || a.Entree <= b.Sortie));
}

// The memberships of both resources, the second sorted by student: the
// same walk as the query, over plain vectors.
template <class F>
void ParcourirAncre(const std::vector<TMembre>& m1, const std::vector<TMembre>& m2, F visiter) {
  // m2 must be sorted by student or equal_range is meaningless; m1 may come in any order and sets
  // the order of the visits. A student with two memberships on each side is visited four times.
  for (const TMembre& a : m1) {
    auto [debut, fin] = std::equal_range(m2.begin(), m2.end(), a,
                                         [](const TMembre& x, const TMembre& y) { return x.Eleve < y.Eleve; });
    for (auto it = debut; it != fin; ++it) visiter(a, *it);
  }
}

void Ancre_ElevesCommuns(benchmark::State& etat) {
  TBase& b = Base();
  const std::vector<TMembre> m1 = MembresDe(b, b.r1);
  std::vector<TMembre> m2 = MembresDe(b, b.r2);
  std::stable_sort(m2.begin(), m2.end(), [](const TMembre& x, const TMembre& y) { return x.Eleve < y.Eleve; });
  std::vector<uint32_t> r;
  for (auto _ : etat) {
    r.clear();
    ParcourirAncre(m1, m2, [&](const TMembre& a, const TMembre& c) {
      if (Chevauchent(a, c)) r.push_back(a.Eleve);
    });
    // A student is added once per overlapping pair, so twice with this data; sorting brings the
    // copies together for unique.
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    benchmark::DoNotOptimize(r.size());
  }
  bench::VerifierResultat(etat, "élèves communs", r);
}

void Ancre_IntervallesCommuns(benchmark::State& etat) {
  TBase& b = Base();
  const std::vector<TMembre> m1 = MembresDe(b, b.r1);
  std::vector<TMembre> m2 = MembresDe(b, b.r2);
  // The sort has to be stable: a student's memberships must keep their table order, since the
  // merging below gives a different list when the pairs arrive in another order.
  std::stable_sort(m2.begin(), m2.end(), [](const TMembre& x, const TMembre& y) { return x.Eleve < y.Eleve; });
  const double premiere = b.temps.GetPremiereDate().Valeur(), derniere = b.temps.GetDerniereDate().Valeur();
  std::vector<std::pair<double, double>> liste;
  for (auto _ : etat) {
    liste.clear();
    ParcourirAncre(m1, m2, [&](const TMembre& a, const TMembre& c) {
      if (!Chevauchent(a, c)) return;
      // The later entry wins, so 0 remains only when neither has an entry date, and the year's
      // first day takes its place.
      double debut = std::max(a.Entree, c.Entree);
      if (debut == 0) debut = premiere;
      // An exit of 0 would win a plain minimum although it means no end, hence the separate cases.
      const double fin = a.Sortie == 0 && c.Sortie == 0 ? derniere
                         : c.Sortie == 0                ? a.Sortie
                         : a.Sortie == 0                ? c.Sortie
                                                        : std::min(a.Sortie, c.Sortie);
      bool elargi = false;
      // The walk goes over a copy because liste loses and gains elements on the way.
      const std::vector<std::pair<double, double>> avant = liste;
      for (const auto& i : avant) {
        if (i.first > fin || i.second < debut) continue;
        liste.erase(std::find(liste.begin(), liste.end(), i));
        // Each interval touched is widened by the new one separately, and the results are not
        // joined together. Adding 2-6 to {1-3, 5-8} leaves {1-6, 2-8}. Widened intervals also move
        // to the end, and both effects show in the compared list.
        liste.emplace_back(std::min(i.first, debut), std::max(i.second, fin));
        elargi = true;
      }
      // Added on its own only if it touched nothing, as otherwise the widened intervals already
      // contain it.
      if (!elargi) liste.emplace_back(debut, fin);
    });
    benchmark::DoNotOptimize(liste.size());
  }
  bench::VerifierResultat(etat, "intervalles communs", liste);
}

void Grille_RemplirGroupe(benchmark::State& etat) {
  TBase& b = Base();
  // One grid serves all the iterations, so each fill after the first works on a grid already
  // filled.
  TVoeuxEtIndispoRessource grille(&b.temps, b.disponibilitesRessources, b.requetesRessources);
  const TypeRessourceExDomaine elements[] = {{GroupeEx, b.groupe, ::essai::Semaines(1, 30)}};
  for (auto _ : etat) {
    grille.RemplirVoeuxIndispoRessources(elements, DomainePlein);
    benchmark::DoNotOptimize(grille.GetCacheCouleur(10));
  }
  TypeCacheCouleurDynArray cellules;
  for (int32_t p = 0; p < b.temps.GetPlacesParSemaine(); ++p) cellules.push_back(grille.GetCacheCouleur(p));
  bench::VerifierResultat(etat, "grille", cellules);
}

// The group's cells asked place by place, as the rule reads.
void Ancre_RemplirGroupeParPlace(benchmark::State& etat) {
  TBase& b = Base();
  const TypeDomaine semaines = ::essai::Semaines(1, 30);
  const int32_t parSemaine = b.temps.GetPlacesParSemaine();
  TypeCacheCouleurDynArray cellules;
  for (auto _ : etat) {
    const uint32_t groupe[] = {b.groupe};
    // Looked up inside the loop, since finding the group's teachers is part of the work of a fill.
    const std::vector<uint32_t> liees = b.requetesRessources->GetRessourcesLiees(groupe);
    cellules.assign(static_cast<size_t>(parSemaine), TypeCacheCouleur());
    for (int32_t p = 0; p < parSemaine; ++p) {
      TypeDomaine voeux, indispos;
      b.disponibilitesRessources->GetDomainesDisponibilitePlaceRessources(liees, p, semaines, voeux, indispos);
      TypeCacheCouleur& c = cellules[static_cast<size_t>(p)];
      // Hatched means at least one of the weeks is affected, full means none is left once they are
      // removed. Weeks 1 to 12 out of 1 to 30 give hatched but not full.
      c.Couleur1Hachure = !indispos.EstVide();
      c.Couleur1Pleine = (semaines - indispos).EstVide();
      c.Couleur2Hachure = !voeux.EstVide();
      c.Couleur2Pleine = (semaines - voeux).EstVide();
    }
    benchmark::DoNotOptimize(cellules[10]);
  }
  bench::VerifierResultat(etat, "grille", cellules);
}

BENCHMARK(Cours_DureeSurDomaine)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_DureeSurDomaine)->Unit(benchmark::kMicrosecond);
BENCHMARK(Eleves_Communs)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_ElevesCommuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(Eleves_IntervallesCommuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_IntervallesCommuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(Grille_RemplirGroupe)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_RemplirGroupeParPlace)->Unit(benchmark::kMicrosecond);

}  // namespace banc_requetes_emploi_du_temps
}  // namespace

// Within each pair the query comes first and its anchor second, by registered function name.
KC_BENCHMARK_RATIOS({{"Cours_DureeSurDomaine", "Ancre_DureeSurDomaine"},
                     {"Eleves_Communs", "Ancre_ElevesCommuns"},
                     {"Eleves_IntervallesCommuns", "Ancre_IntervallesCommuns"},
                     {"Grille_RemplirGroupe", "Ancre_RemplirGroupeParPlace"}})
