// TrierTableauDeTDOptionsParPromotionEtPartition of 10,000 TD/option keys in
// the process (the operation itself, without SOAP: key conversion, each
// resource's partition, the ranks in the indexes, the rank records sorted,
// keys back), beside a plain anchor: std::stable_sort of the same records by
// (genre, promotion name and code, partition name, TD/option name and code),
// each text keyed once beforehand with the French collator (case ignored),
// record numbers breaking the ties as the indexes do. Both must give the same
// keys in the same order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench/BaseBanc.h"
#include "bench/Ratios.h"
#include "model/BaseXiKC.h"
#include "model/Partitions.h"
#include "model/Ressources.h"
#include "platform/Collation.h"
#include "webservice/operations/SvcWTDOptions.h"

namespace {
namespace banc_tri_tdoptions_svcw {

using namespace kc;
using G = TypeGenreRessource;

constexpr int kNombreTDOptions = 10000;
constexpr int kNombrePromotions = 300;

std::string Clef(const std::string& a) { return platform::ClefDeTri(platform::TForceCollation::Secondaire, a); }
std::string Clef(const std::string& a, const std::string& b) {
  std::string c = Clef(a);
  platform::AjouterClefDeTri(platform::TForceCollation::Secondaire, b, c);
  return c;
}

// A published base of 300 promotions (names and codes from small lists, so
// that some tie), each with its unnamed partition and three named ones
// (names repeated across promotions), and 10,000 TDs and options spread
// over them in shuffled order; the keys to sort, shuffled too.
struct TBase {
  TBase() : Base(banc::NouvelleBaseBanc()) {
    const char* const noms[] = {"Licence", "licence", "Master", "Économie", "economie", "Droit", "Médecine"};
    const char* const partitions[] = {"Groupes", "groupes TP", "Langues", "Écrit", "Oral"};
    std::mt19937 aleas(128);
    std::vector<uint32_t> nommees, sansNom;
    for (int i = 0; i < kNombrePromotions; ++i) {
      TypeRessource r;
      Base->XiRessource()->InitialiserRessource(r, G::Classe);
      r.Nom = std::string(noms[aleas() % std::size(noms)]) + " " + std::to_string(aleas() % 20);
      r.Code = "P" + std::to_string(aleas() % 50);
      const uint32_t classe = Base->XiRessource()->Creer(r);
      sansNom.push_back(Partition(classe, ""));
      for (int k = 0; k < 3; ++k) nommees.push_back(Partition(classe, partitions[(i + k) % std::size(partitions)]));
    }
    for (int i = 0; i < kNombreTDOptions; ++i) {
      const bool td = aleas() % 3 != 0;
      TypeRessource r;
      Base->XiRessource()->InitialiserRessource(r, td ? G::TD : G::Option);
      r.Nom = std::string(td ? "TD " : "Option ") + std::to_string(aleas() % 400);
      r.Code = std::to_string(aleas() % 30);
      const uint32_t n = Base->XiRessource()->Creer(r);
      TypeRelationRessourcePartition rp;
      Base->XiRelationRessourcePartition()->InitialiserArticle(rp);
      rp.NumeroRessource = n;
      rp.NumeroPartition = td ? nommees[aleas() % nommees.size()] : sansNom[aleas() % sansNom.size()];
      Base->XiRelationRessourcePartition()->Creer(rp);
      Cles.push_back(static_cast<TKcSvcWCleTDOption>(Base->XiRessource()->IdentDeNumero(n)));
    }
    SetBaseXiKC(Base.get());
    std::shuffle(Cles.begin(), Cles.end(), aleas);
  }
  uint32_t Partition(uint32_t classe, const std::string& nom) {
    TypePartition p;
    Base->XiPartition()->InitialiserArticle(p);
    p.NumeroClasse = classe;
    p.Nom = nom;
    return Base->XiPartition()->Creer(p);
  }
  TPossede<TBaseXiKC> Base;
  TKcSvcWTableauClesTDOptions Cles;
};

TBase& Donnees() {
  static TBase base;
  return base;
}

void TDOptions_TrierParPromotionEtPartition(benchmark::State& state) {
  TBase& d = Donnees();
  TKcSvcWTableauClesTDOptions r;
  for (auto _ : state) {
    TSvcWTDOptions operations;
    r = operations.TrierTableauDeTDOptionsParPromotionEtPartition(d.Cles);
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["cles"] = static_cast<double>(d.Cles.size());
  std::vector<uint32_t> v;
  for (TKcSvcWCleTDOption c : r) v.push_back(static_cast<uint32_t>(c));
  bench::VerifierResultat(state, "tri_tdoptions", v);
}

// The anchor's record: the sort keys computed once.
struct TArticle {
  uint8_t Genre;
  std::string Promotion;
  uint32_t NumeroPromotion;
  std::string Partition;
  std::string TDOption;
  uint32_t Numero;
  uint32_t Cle;
  auto Rangs() const { return std::tie(Genre, Promotion, NumeroPromotion, Partition, TDOption, Numero); }
};

void TDOptions_Ancre_TriStableClesCollateur(benchmark::State& state) {
  TBase& d = Donnees();
  TXiRessource& ressources = *d.Base->XiRessource();
  std::vector<TArticle> donnes;
  for (TKcSvcWCleTDOption cle : d.Cles) {
    const uint32_t n = ressources.NumeroDeIdent(static_cast<uint32_t>(cle));
    const TypeRessource& r = *ressources.Donnees(n);
    const TypePartition& p = *d.Base->XiPartition()->Donnees(d.Base->XiRelationRessourcePartition()->GetNumeroPartition(n));
    const TypeRessource& classe = *ressources.Donnees(p.NumeroClasse);
    donnes.push_back({static_cast<uint8_t>(r.Genre), Clef(std::string(classe.Nom), std::string(classe.Code)),
                      p.NumeroClasse, Clef(std::string(p.Nom)), Clef(std::string(r.Nom), std::string(r.Code)), n,
                      static_cast<uint32_t>(cle)});
  }
  std::vector<uint32_t> r;
  for (auto _ : state) {
    std::vector<const TArticle*> v;
    v.reserve(donnes.size());
    for (const TArticle& a : donnes) v.push_back(&a);
    std::stable_sort(v.begin(), v.end(), [](const TArticle* a, const TArticle* b) { return a->Rangs() < b->Rangs(); });
    r.clear();
    for (const TArticle* a : v) r.push_back(a->Cle);
    benchmark::DoNotOptimize(r.data());
  }
  bench::VerifierResultat(state, "tri_tdoptions", r);
}

BENCHMARK(TDOptions_TrierParPromotionEtPartition)->Unit(benchmark::kMillisecond);
BENCHMARK(TDOptions_Ancre_TriStableClesCollateur)->Unit(benchmark::kMillisecond);

}  // namespace banc_tri_tdoptions_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"TDOptions_TrierParPromotionEtPartition", "TDOptions_Ancre_TriStableClesCollateur"}})
