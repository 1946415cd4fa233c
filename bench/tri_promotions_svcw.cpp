// TrierTableauDePromotionsParNomEtCode of 10,000 promotion keys in the
// process (the operation itself, without SOAP: key conversion, the index's
// stable sort, keys back), beside a plain anchor: std::stable_sort of the same
// records by sort keys of the French collator (name, then code, case
// ignored) computed once beforehand, the keys given in record order so that
// ties keep ascending record number. Both must give the same keys in the
// same order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/AncreTriCollateur.h"
#include "bench/BaseBanc.h"
#include "bench/Ratios.h"
#include "model/BaseXiKC.h"
#include "model/Ressources.h"
#include "platform/Collation.h"
#include "webservice/operations/SvcWPromotions.h"

namespace {
namespace banc_tri_promotions_svcw {

using namespace kc;

constexpr int kNombrePromotions = 10000;

// A published base of 10,000 promotions and 500 teachers, in shuffled
// order: names from a small list (accents and case mixed), 300 codes shared
// by many, so that many promotions tie on name and code; the keys to sort,
// shuffled too.
struct TBase {
  TBase() : Base(banc::NouvelleBaseBanc()) {
    const char* const noms[] = {"Licence", "licence", "Master", "Économie", "economie", "Droit", "Médecine",
                                "Lettres", "Histoire", "Géographie", "Physique", "Chimie"};
    std::mt19937 aleas(107);
    for (int i = 0; i < kNombrePromotions + 500; ++i) {
      const bool promotion = aleas() % 21 != 0 || i >= kNombrePromotions + 480;
      TypeRessource r;
      Base->XiRessource()->InitialiserRessource(r, promotion ? TypeGenreRessource::Classe
                                                             : TypeGenreRessource::Professeur);
      r.Nom = std::string(noms[aleas() % std::size(noms)]) + " " + std::to_string(aleas() % 40);
      r.Code = "P" + std::to_string(aleas() % 300);
      const uint32_t n = Base->XiRessource()->Creer(r);
      if (promotion && Cles.size() < kNombrePromotions)
        Cles.push_back(static_cast<TKcSvcWClePromotion>(Base->XiRessource()->IdentDeNumero(n)));
    }
    SetBaseXiKC(Base.get());
    std::shuffle(Cles.begin(), Cles.end(), aleas);
  }
  TPossede<TBaseXiKC> Base;
  TKcSvcWTableauClesPromotions Cles;
};

TBase& Donnees() {
  static TBase base;
  return base;
}

std::vector<uint32_t> EnEntiers(const TKcSvcWTableauClesPromotions& cles) {
  std::vector<uint32_t> v;
  v.reserve(cles.size());
  for (TKcSvcWClePromotion c : cles) v.push_back(static_cast<uint32_t>(c));
  return v;
}

void Promotions_TrierParNomEtCode(benchmark::State& state) {
  TBase& d = Donnees();
  TKcSvcWTableauClesPromotions r;
  for (auto _ : state) {
    TSvcWPromotions operations;
    r = operations.TrierTableauDePromotionsParNomEtCode(d.Cles);
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["cles"] = static_cast<double>(d.Cles.size());
  bench::VerifierResultat(state, "tri_promotions", EnEntiers(r));
}

// The anchor: each promotion's key (name, then code) computed once, the
// records in record order, then a stable sort of the keys given.
void Promotions_Ancre_TriStableClesCollateur(benchmark::State& state) {
  TBase& d = Donnees();
  TXiRessource& table = *d.Base->XiRessource();
  std::vector<bench::TArticleTri> donnes;
  for (TKcSvcWClePromotion cle : d.Cles) {
    const uint32_t n = table.NumeroDeIdent(static_cast<uint32_t>(cle));
    const TypeRessource& r = *table.Donnees(n);
    std::string tri = platform::ClefDeTri(platform::TForceCollation::Secondaire, std::string(r.Nom));
    platform::AjouterClefDeTri(platform::TForceCollation::Secondaire, std::string(r.Code), tri);
    donnes.push_back({n, static_cast<uint32_t>(cle), std::move(tri)});
  }
  bench::MesurerTriStableCollateur(state, donnes, "tri_promotions");
}

BENCHMARK(Promotions_TrierParNomEtCode)->Unit(benchmark::kMillisecond);
BENCHMARK(Promotions_Ancre_TriStableClesCollateur)->Unit(benchmark::kMillisecond);

}  // namespace banc_tri_promotions_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"Promotions_TrierParNomEtCode", "Promotions_Ancre_TriStableClesCollateur"}})
