// The internships interface in the process (the operations themselves,
// without SOAP): RaisonsSocialesTableauDEntreprises of 10,000 company keys,
// and DatesDuStage of each of 10,000 internship keys, each beside a plain
// anchor. The names' anchor converts the keys and copies the field from the
// table's records; the dates' anchor converts each key, reads the
// internship's date records through the table's internship index and puts
// them, as whole days, in the same array. Each pair must give the same
// answer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench/BaseBanc.h"
#include "bench/Ratios.h"
#include "core/base/DateTime.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/Stages.h"
#include "webservice/operations/SvcWStages.h"

namespace {
namespace banc_stages_svcw {

using namespace kc;

constexpr int kNombre = 10000;

// A published base of 10,000 companies and 10,000 internships (one student
// each, company and student drawn), each internship with 0 to 4 periods of
// a few days to a few months, created out of date order and some of them
// with hours; the keys to read, shuffled, some given twice.
struct TBase {
  TBase() : Base(banc::NouvelleBaseBanc()) {
    std::mt19937 aleas(130);
    const char* const noms[] = {"Acme", "Bâtiments", "Éditions", "Informatique", "Transports", "Conseil"};
    TXiEntreprise& entreprises = *Base->XiEntreprise();
    std::vector<uint32_t> numerosEntreprises;
    for (int i = 0; i < kNombre; ++i) {
      TypeEntreprise e;
      entreprises.InitialiserArticle(e);
      e.Nom = std::string(noms[aleas() % std::size(noms)]) + " " + std::to_string(aleas() % 5000);
      numerosEntreprises.push_back(entreprises.Creer(e));
      CleEntreprises.push_back(static_cast<TKcSvcWCleEntreprise>(entreprises.IdentDeNumero(numerosEntreprises.back())));
    }
    TXiEleve& eleves = *Base->XiEleve();
    TXiStage& stages = *Base->XiStage();
    TXiDatesDeStage& dates = *Base->XiDatesDeStage();
    const double debut = EncodeDate(2026, 9, 1).Valeur();
    for (int i = 0; i < kNombre; ++i) {
      TypeEleve e;
      eleves.InitialiserArticle(e);
      e.Nom = "Stagiaire " + std::to_string(i);
      TypeStage s;
      stages.InitialiserArticle(s);
      s.NumeroEtudiant = eleves.Creer(e);
      s.NumeroEntreprise = numerosEntreprises[aleas() % numerosEntreprises.size()];
      const uint32_t stage = stages.Creer(s);
      CleStages.push_back(static_cast<TKcSvcWCleStage>(stages.IdentDeNumero(stage)));
      const int periodes = static_cast<int>(aleas() % 5);
      for (int p = 0; p < periodes; ++p) {
        TypeDatesDeStage d;
        dates.InitialiserArticle(d);
        d.NumeroStage = stage;
        const double jour = debut + (4 - p) * 90 + aleas() % 30;
        d.DateDebut = TDateTime(jour + (aleas() % 2 ? 0.375 : 0.0));
        d.DateFin = TDateTime(jour + 1 + aleas() % 80);
        dates.Creer(d);
      }
    }
    SetBaseXiKC(Base.get());
    std::shuffle(CleEntreprises.begin(), CleEntreprises.end(), aleas);
    std::shuffle(CleStages.begin(), CleStages.end(), aleas);
    for (size_t i = 0; i < 100; ++i) {
      CleEntreprises[i * 7] = CleEntreprises[i * 7 + 3];
      CleStages[i * 7] = CleStages[i * 7 + 3];
    }
  }
  TPossede<TBaseXiKC> Base;
  TKcSvcWTableauClesEntreprises CleEntreprises;
  std::vector<TKcSvcWCleStage> CleStages;
};

TBase& Donnees() {
  static TBase base;
  return base;
}

void Stages_RaisonsSociales(benchmark::State& state) {
  TBase& d = Donnees();
  TKcSvcWTableauChaines r;
  for (auto _ : state) {
    TSvcWStages operations;
    r = operations.RaisonsSocialesTableauDEntreprises(d.CleEntreprises);
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["cles"] = static_cast<double>(d.CleEntreprises.size());
  bench::VerifierResultat(state, "raisons_sociales", std::vector<std::string>(r.begin(), r.end()));
}

// The anchor: each key to its record through the key index, the name copied.
void Ancre_RaisonsSocialesDesArticles(benchmark::State& state) {
  TBase& d = Donnees();
  TXiEntreprise& table = *d.Base->XiEntreprise();
  TKcSvcWTableauChaines r;
  for (auto _ : state) {
    r.clear();
    r.reserve(d.CleEntreprises.size());
    for (TKcSvcWCleEntreprise cle : d.CleEntreprises)
      r.push_back(table.Donnees(table.NumeroDeIdent(static_cast<uint32_t>(cle)))->Nom);
    benchmark::DoNotOptimize(r.data());
  }
  bench::VerifierResultat(state, "raisons_sociales", std::vector<std::string>(r.begin(), r.end()));
}

// Each key's periods, flattened for the comparison: (rank of the key, first
// day, last day); an absent date reads -1.
using TDatesLues = std::vector<std::tuple<uint32_t, double, double>>;

double Jour(const TDateSoap& d) { return d.Valeur ? d.Valeur->Valeur() : -1.0; }

TDatesLues Aplatir(const std::vector<TKcSvcWTableauTypesIntervalles>& r) {
  TDatesLues v;
  for (uint32_t i = 0; i < r.size(); ++i)
    for (const TKcSvcWTypeIntervalle& p : r[i]) v.emplace_back(i, Jour(p.DateDebut), Jour(p.DateFin));
  return v;
}

void Stages_Dates(benchmark::State& state) {
  TBase& d = Donnees();
  std::vector<TKcSvcWTableauTypesIntervalles> r(d.CleStages.size());
  for (auto _ : state) {
    TSvcWStages operations;
    for (size_t i = 0; i < d.CleStages.size(); ++i) r[i] = operations.DatesDuStage(d.CleStages[i]);
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["cles"] = static_cast<double>(d.CleStages.size());
  bench::VerifierResultat(state, "dates_stages", Aplatir(r));
}

// The anchor: each key to its record, then its date records through the
// internship index (in that index's order), each day's hours dropped.
void Ancre_DatesDesArticles(benchmark::State& state) {
  TBase& d = Donnees();
  TXiStage& stages = *d.Base->XiStage();
  TXiDatesDeStage& dates = *d.Base->XiDatesDeStage();
  std::vector<TKcSvcWTableauTypesIntervalles> r(d.CleStages.size());
  for (auto _ : state) {
    for (size_t i = 0; i < d.CleStages.size(); ++i) {
      const uint32_t n = stages.NumeroDeIdent(static_cast<uint32_t>(d.CleStages[i]));
      TKcSvcWTableauTypesIntervalles& periodes = r[i];
      periodes.clear();
      for (uint32_t x : dates.GetDatesDuStage(n)) {
        const TypeDatesDeStage& p = *dates.Donnees(x);
        periodes.push_back(TKcSvcWTypeIntervalle{TDateSoap{TDateTime(std::trunc(p.DateDebut.Valeur()))},
                                                 TDateSoap{TDateTime(std::trunc(p.DateFin.Valeur()))}});
      }
    }
    benchmark::DoNotOptimize(r.data());
  }
  bench::VerifierResultat(state, "dates_stages", Aplatir(r));
}

BENCHMARK(Stages_RaisonsSociales)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_RaisonsSocialesDesArticles)->Unit(benchmark::kMicrosecond);
BENCHMARK(Stages_Dates)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_DatesDesArticles)->Unit(benchmark::kMicrosecond);

}  // namespace banc_stages_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"Stages_RaisonsSociales", "Ancre_RaisonsSocialesDesArticles"},
                     {"Stages_Dates", "Ancre_DatesDesArticles"}})
