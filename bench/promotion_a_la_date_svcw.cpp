// EtudiantsPromotionALaDate of a promotion of 5,000 students in the process
// (the operation itself, without SOAP: key conversion, the students of the
// promotion present at the date, keys back) over a base of 20,000
// memberships, beside a plain anchor scanning every membership record for
// the promotion and the date and sorting the students' numbers. Both must
// give the same keys in the same order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/BaseBanc.h"
#include "bench/Ratios.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/ParametresConfiguration.h"
#include "model/ParcoursIndex.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "webservice/operations/SvcWEtudiants.h"

namespace {
namespace banc_promotion_a_la_date_svcw {

using namespace kc;

constexpr int kNombreEtudiants = 5000;

// 5,000 students, each in the measured promotion (one in ten left it before
// the date, one in ten joins after it) and in three other resources: 20,000
// memberships, created in shuffled order.
struct TBase {
  TBase() : Base(banc::NouvelleBaseBanc()) {
    Base->ParametresConfiguration()->SetGestionParEleves(true);
    auto ressource = [&](TypeGenreRessource genre, const char* nom) {
      TypeRessource r;
      Base->XiRessource()->InitialiserRessource(r, genre);
      r.Nom = nom;
      return Base->XiRessource()->Creer(r);
    };
    Promotion = ressource(TypeGenreRessource::Classe, "Licence 1");
    const uint32_t autres[] = {ressource(TypeGenreRessource::Classe, "Licence 2"),
                               ressource(TypeGenreRessource::TD, "TD A"),
                               ressource(TypeGenreRessource::Option, "Anglais")};
    Date = EncodeDate(2026, 11, 15);
    std::vector<TypeRelationRessourceEleve> membres;
    for (int i = 0; i < kNombreEtudiants; ++i) {
      TypeEleve e;
      Base->XiEleve()->InitialiserArticle(e);
      e.Nom = "Etudiant " + std::to_string(i);
      e.NumeroNational = std::to_string(i);
      e.InfoNaissance.Date = EncodeDate(2000, 1, 1);
      const uint32_t eleve = Base->XiEleve()->Creer(e);
      TypeRelationRessourceEleve m;
      m.NumeroEleve = eleve;
      m.GenreRessource = TypeGenreRessource::Classe;
      m.NumeroRessource = Promotion;
      if (i % 10 == 3) m.DateSortie = EncodeDate(2026, 10, 31);
      if (i % 10 == 7) m.DateEntree = EncodeDate(2027, 1, 4);
      if (i % 10 == 5) m.DateEntree = EncodeDate(2026, 9, 1);
      membres.push_back(m);
      for (uint32_t autre : autres) {
        m.NumeroRessource = autre;
        m.GenreRessource = Base->XiRessource()->Donnees(autre)->Genre;
        m.DateEntree = m.DateSortie = TDateTime();
        membres.push_back(m);
      }
    }
    std::shuffle(membres.begin(), membres.end(), std::mt19937(124));
    for (TypeRelationRessourceEleve& m : membres) Base->XiRelationRessourceEleve()->Creer(m);
    SetBaseXiKC(Base.get());
    Cle = static_cast<TKcSvcWClePromotion>(Base->XiRessource()->IdentDeNumero(Promotion));
  }
  TPossede<TBaseXiKC> Base;
  uint32_t Promotion = 0;
  TDateTime Date;
  TKcSvcWClePromotion Cle{};
};

TBase& Donnees() {
  static TBase base;
  return base;
}

std::vector<uint32_t> EnEntiers(const TKcSvcWTableauClesEtudiants& cles) {
  std::vector<uint32_t> v;
  v.reserve(cles.size());
  for (TKcSvcWCleEtudiant c : cles) v.push_back(static_cast<uint32_t>(c));
  return v;
}

void Etudiants_PromotionALaDate(benchmark::State& state) {
  TBase& d = Donnees();
  TKcSvcWTableauClesEtudiants r;
  for (auto _ : state) {
    TSvcWEtudiants operations;
    r = operations.EtudiantsPromotionALaDate(d.Cle, TDateSoap{d.Date});
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["cles"] = static_cast<double>(r.size());
  bench::VerifierResultat(state, "etudiants_promotion", EnEntiers(r));
}

// The anchor: every membership record, kept for the promotion when its
// dates hold the date (zero: open), the numbers sorted once each, then keys.
void Ancre_ParcoursDesAppartenances(benchmark::State& state) {
  TBase& d = Donnees();
  TXiRelationRessourceEleve& membres = *d.Base->XiRelationRessourceEleve();
  TXiEleve& eleves = *d.Base->XiEleve();
  std::vector<uint32_t> r;
  for (auto _ : state) {
    std::vector<uint32_t> numeros;
    ParcourirTout(membres, [&](const TypeRelationRessourceEleve& m, uint32_t) {
      if (m.NumeroRessource == d.Promotion && (m.DateEntree == TDateTime() || m.DateEntree <= d.Date) &&
          (m.DateSortie == TDateTime() || d.Date <= m.DateSortie))
        numeros.push_back(m.NumeroEleve);
      return true;
    });
    std::sort(numeros.begin(), numeros.end());
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    r.clear();
    for (uint32_t n : numeros) r.push_back(eleves.IdentDeNumero(n));
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["cles"] = static_cast<double>(r.size());
  bench::VerifierResultat(state, "etudiants_promotion", r);
}

BENCHMARK(Etudiants_PromotionALaDate)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_ParcoursDesAppartenances)->Unit(benchmark::kMillisecond);

}  // namespace banc_promotion_a_la_date_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"Etudiants_PromotionALaDate", "Ancre_ParcoursDesAppartenances"}})
