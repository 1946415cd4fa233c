// The course time of teachers through the teachers interface, in the
// process (the operations themselves, without SOAP): over a published base of
// 200 teachers and 5,000 placed courses of one hour, each taught by one
// teacher over a run of weeks and weighted 1 (60/60),
//  - DureesCoursTableauDEnseignants of the 200 keys over weeks 1 to 52 (an
//    occupation cache made and dropped per teacher);
//  - DureesPondereesCoursTableauDEnseignants of the same (one cache for the
//    call, the weighting through the teacher-session cache);
// each beside the plain anchor: each teacher's placed minutes summed over
// the weeks from the course and relation tables. All three must give the
// same minutes per teacher (the weighting is 1).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "tests/model/BaseEssai.h"
#include "webservice/CacheSeancesProfesseur.h"
#include "webservice/RacineSvcW.h"
#include "webservice/operations/SvcWEnseignants.h"

namespace {
namespace banc_durees_enseignants_svcw {

using kc::TypeGenreRessource;

constexpr int kProfesseurs = 200;
constexpr int kCours = 5000;

struct TBaseDurees : ::essai::TBaseEssai {
  std::vector<uint32_t> professeurs;
  kc::TKcSvcWTableauClesEnseignants cles;
  kc::TKcSvcWTableauSemaines annee;
  TBaseDurees() {
    std::mt19937 alea(20261216);
    // The base's initial weighting: 60/60.
    const uint32_t un = ponderations->GetPonderationInitiale();
    for (int i = 0; i < kProfesseurs; ++i) {
      const uint32_t prof = Ressource(G::Professeur, "P" + std::to_string(i));
      professeurs.push_back(prof);
      cles.push_back(static_cast<kc::TKcSvcWCleEnseignant>(ressources->IdentDeNumero(prof)));
    }
    const int32_t places = temps.GetNombrePlacesGrille();
    for (int c = 0; c < kCours; ++c) {
      const int debut = 1 + static_cast<int>(alea() % 40);
      const kc::TypeDomaine semaines = ::essai::Semaines(debut, debut + static_cast<int>(alea() % 12));
      const int32_t place = static_cast<int32_t>(alea() % static_cast<uint32_t>(places - 2));
      const uint32_t cours = CoursPlace(place, 2, semaines);
      ModifierCours(cours, [&](kc::TypeCours& x) {
        x.NumeroPonderationAvantApport = x.NumeroPonderationApresApport = x.NumeroPonderationT2 = un;
      });
      Lier(cours, professeurs[alea() % professeurs.size()], semaines);
    }
    for (int w = 1; w <= 52; ++w) annee.push_back(static_cast<kc::TKcSvcWSemaine>(w));
    kc::TCacheSeancesProfesseur::Creer(racine.get());
    kc::SetBaseXiKC(racine.get());
  }
};

TBaseDurees& Base() {
  static TBaseDurees base;
  return base;
}

std::vector<int64_t> EnMinutes(const kc::TKcSvcWTableauDurees& jours) {
  std::vector<int64_t> r;
  r.reserve(jours.size());
  for (double j : jours) r.push_back(std::llround(j * 1440.0));
  return r;
}

void Enseignants_DureesCours(benchmark::State& etat) {
  TBaseDurees& b = Base();
  kc::TKcSvcWTableauDurees r;
  for (auto _ : etat) {
    kc::TSvcWEnseignants operations;
    r = operations.DureesCoursTableauDEnseignants(b.cles, b.annee, false, false, false);
    benchmark::DoNotOptimize(r.data());
  }
  kc::bench::VerifierResultat(etat, "minutes", EnMinutes(r));
}

void Enseignants_DureesPonderees(benchmark::State& etat) {
  TBaseDurees& b = Base();
  kc::TKcSvcWTableauDurees r;
  for (auto _ : etat) {
    kc::TSvcWEnseignants operations;
    r = operations.DureesPondereesCoursTableauDEnseignants(b.cles, b.annee, false, false, false);
    benchmark::DoNotOptimize(r.data());
  }
  kc::bench::VerifierResultat(etat, "minutes", EnMinutes(r));
}

// Each teacher's placed minutes: for every relation of a teacher, the
// course's places times the minutes of a place, times the weeks both the
// relation and the course hold.
void Ancre_MinutesPlacees(benchmark::State& etat) {
  TBaseDurees& b = Base();
  const int64_t minutesParPlace = 60 / b.temps.GetPlacesParHeure();
  std::vector<int64_t> minutes;
  for (auto _ : etat) {
    std::map<uint32_t, int64_t> parRessource;
    for (uint32_t n : b.relations->Numeros()) {
      const kc::TypeRelationCours* r = b.relations->Donnees(n);
      const kc::TypeCours* c = b.cours->Donnees(r->NumeroCours);
      parRessource[r->NumeroRessource] +=
          int64_t{c->Duree} * minutesParPlace * (r->DomaineRelation * c->DomaineCours).NombreSemaines();
    }
    minutes.clear();
    for (uint32_t p : b.professeurs) minutes.push_back(parRessource[p]);
    benchmark::DoNotOptimize(minutes.data());
  }
  kc::bench::VerifierResultat(etat, "minutes", minutes);
}

BENCHMARK(Enseignants_DureesCours)->Unit(benchmark::kMillisecond);
BENCHMARK(Enseignants_DureesPonderees)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_MinutesPlacees)->Unit(benchmark::kMillisecond);

}  // namespace banc_durees_enseignants_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"Enseignants_DureesCours", "Ancre_MinutesPlacees"},
                     {"Enseignants_DureesPonderees", "Ancre_MinutesPlacees"}})
