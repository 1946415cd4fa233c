// The occupation cache and the teachers' costs against plain anchors.
// A base of 500 teachers and 10,000 placed courses of one hour, each taught
// by one teacher over a run of weeks, the teacher's own hourly cost 20 to
// 69. Ours: the occupation cache's computation of every resource at the end
// of a reading (the year's minutes read back), and the session cache's
// CoutProfesseur of every teacher. Anchors: the minutes of each course
// relation (GetDureeCoursEnMinutes) summed into a map by resource, and the
// same minutes times the teacher's hourly cost. Both sides must give the
// same totals.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/Ratios.h"
#include "tests/model/BaseEssai.h"
#include "webservice/CacheOccupationRessources.h"
#include "webservice/CacheSeancesProfesseur.h"

namespace {
namespace banc_occupation_ressources {

using kc::TypeGenreRessource;
using Totaux = std::vector<std::pair<uint32_t, int64_t>>;

constexpr int kProfesseurs = 500;
constexpr int kCours = 10000;

struct TBaseOccupation : ::essai::TBaseEssai {
  std::vector<uint32_t> professeurs;
  kc::TypeDomaine annee = ::essai::Semaines(1, 52);
  TBaseOccupation() {
    std::mt19937 alea(20250915);
    // An hourly cost is one article per value: fifty of them, shared.
    std::vector<uint32_t> lesCouts;
    for (int v = 0; v < 50; ++v) lesCouts.push_back(Cout(20 + v));
    for (int p = 0; p < kProfesseurs; ++p) {
      const uint32_t prof = Ressource(G::Professeur, "P" + std::to_string(p));
      const uint32_t cout = lesCouts[static_cast<size_t>(p % 50)];
      ModifierRessource(prof, [&](kc::TypeRessource& r) { r.CoutHoraire = cout; });
      professeurs.push_back(prof);
    }
    const int32_t places = temps.GetNombrePlacesGrille();
    for (int c = 0; c < kCours; ++c) {
      const int debut = 1 + static_cast<int>(alea() % 40);
      const kc::TypeDomaine semaines = ::essai::Semaines(debut, debut + static_cast<int>(alea() % 12));
      const int32_t place = static_cast<int32_t>(alea() % static_cast<uint32_t>(places - 2));
      const uint32_t cours = CoursPlace(place, 2, semaines);
      Lier(cours, professeurs[alea() % professeurs.size()], semaines);
    }
    kc::TCacheSeancesProfesseur::Creer(racine.get());
  }
};

TBaseOccupation& Base() {
  static TBaseOccupation base;
  return base;
}

void Occupation_FinLectureBase(benchmark::State& etat) {
  TBaseOccupation& b = Base();
  kc::TCacheOccupationRessources cache(b.racine.get(), nullptr, false, false, false, b.annee, false);
  for (auto _ : etat) cache.SurEvenementNetBase(nullptr, kc::evt_FinLectureBase);
  Totaux totaux;
  for (uint32_t n : b.ressources->GetNumerosArticles()) totaux.emplace_back(n, cache.GetTauxOccupation1(n));
  kc::bench::VerifierResultat(etat, "minutes", totaux);
}

// The minutes of every course relation, by resource.
std::map<uint32_t, int64_t> MinutesParRessource(TBaseOccupation& b) {
  std::map<uint32_t, int64_t> minutes;
  for (uint32_t n : b.relations->Numeros()) {
    const kc::TypeRelationCours* r = b.relations->Donnees(n);
    const kc::TypeCours* c = b.cours->Donnees(r->NumeroCours);
    bool arrondi = false;
    minutes[r->NumeroRessource] += b.requetesCours->GetDureeCoursEnMinutes(
        r->NumeroCours, r->DomaineRelation * c->DomaineCours, false, false, false, arrondi);
  }
  return minutes;
}

void Ancre_FinLectureBase(benchmark::State& etat) {
  TBaseOccupation& b = Base();
  std::map<uint32_t, int64_t> minutes;
  for (auto _ : etat) {
    minutes = MinutesParRessource(b);
    benchmark::DoNotOptimize(minutes.size());
  }
  Totaux totaux;
  for (uint32_t n : b.ressources->GetNumerosArticles()) totaux.emplace_back(n, minutes[n]);
  kc::bench::VerifierResultat(etat, "minutes", totaux);
}

// Costs to the thousandth.
int64_t Millimes(double valeur) { return std::llround(valeur * 1000); }

void Cout_Professeurs(benchmark::State& etat) {
  TBaseOccupation& b = Base();
  kc::TCacheSeancesProfesseur* cache = kc::GetCacheSeancesProfesseur(b.racine.get());
  std::vector<double> couts(b.professeurs.size());
  for (auto _ : etat)
    for (size_t i = 0; i < b.professeurs.size(); ++i) {
      bool arrondi = false;
      couts[i] = cache->CoutProfesseur(b.professeurs[i], b.annee, arrondi, {});
    }
  Totaux totaux;
  for (size_t i = 0; i < b.professeurs.size(); ++i) totaux.emplace_back(b.professeurs[i], Millimes(couts[i]));
  kc::bench::VerifierResultat(etat, "couts", totaux);
}

void Ancre_CoutProfesseurs(benchmark::State& etat) {
  TBaseOccupation& b = Base();
  std::map<uint32_t, double> couts;
  for (auto _ : etat) {
    couts.clear();
    for (const auto& [ressource, minutes] : MinutesParRessource(b))
      couts[ressource] = static_cast<double>(minutes) / 60.0 *
                         b.couts->Donnees(b.ressources->Donnees(ressource)->CoutHoraire)->Valeur;
    benchmark::DoNotOptimize(couts.size());
  }
  Totaux totaux;
  for (uint32_t p : b.professeurs) totaux.emplace_back(p, Millimes(couts[p]));
  kc::bench::VerifierResultat(etat, "couts", totaux);
}

BENCHMARK(Occupation_FinLectureBase)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_FinLectureBase)->Unit(benchmark::kMillisecond);
BENCHMARK(Cout_Professeurs)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_CoutProfesseurs)->Unit(benchmark::kMillisecond);

}  // namespace banc_occupation_ressources
}  // namespace

KC_BENCHMARK_RATIOS({{"Occupation_FinLectureBase", "Ancre_FinLectureBase"},
                     {"Cout_Professeurs", "Ancre_CoutProfesseurs"}})
