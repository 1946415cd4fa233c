// TrierTableauDeCursusParCodeEtNom of 10,000 curriculum keys in the process
// (the operation itself, without SOAP: key conversion, the index's stable
// sort, keys back), beside a plain anchor: std::stable_sort of the same
// records by sort keys of the French collator (code, then name, case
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
#include "model/Cursus.h"
#include "platform/Collation.h"
#include "webservice/operations/SvcWModulesCursus.h"

namespace {
namespace banc_tri_cursus_svcw {

using namespace kc;

constexpr int kNombreCursus = 10000;

// A published base of 10,000 curricula: 300 codes shared by many, names
// from a small list (accents and case mixed) numbered so that no two
// curricula share name and code (the index on them is unique); the keys to
// sort, shuffled.
struct TBase {
  TBase() : Base(banc::NouvelleBaseBanc()) {
    const char* const noms[] = {"Licence", "licence", "Master", "Économie", "economie", "Droit", "Médecine",
                                "Lettres", "Histoire", "Géographie", "Physique", "Chimie"};
    std::mt19937 aleas(84);
    for (int i = 0; i < kNombreCursus; ++i) {
      TypeCursus c;
      Base->XiCursus()->InitialiserArticle(c);
      // The (name, code) index is unique: the number makes each name distinct.
      c.Libelle = std::string(noms[aleas() % std::size(noms)]) + " " + std::to_string(i);
      c.Code = "C" + std::to_string(aleas() % 300);
      Base->XiCursus()->Creer(c);
    }
    SetBaseXiKC(Base.get());
    for (uint32_t n : Base->XiCursus()->GetNumerosArticles())
      Cles.push_back(static_cast<TKcSvcWCleCursus>(Base->XiCursus()->IdentDeNumero(n)));
    std::shuffle(Cles.begin(), Cles.end(), aleas);
  }
  TPossede<TBaseXiKC> Base;
  TKcSvcWTableauClesCursus Cles;
};

TBase& Donnees() {
  static TBase base;
  return base;
}

std::vector<uint32_t> EnEntiers(const TKcSvcWTableauClesCursus& cles) {
  std::vector<uint32_t> v;
  v.reserve(cles.size());
  for (TKcSvcWCleCursus c : cles) v.push_back(static_cast<uint32_t>(c));
  return v;
}

void Cursus_TrierParCodeEtNom(benchmark::State& state) {
  TBase& d = Donnees();
  TKcSvcWTableauClesCursus r;
  for (auto _ : state) {
    TSvcWModulesCursus operations;
    r = operations.TrierTableauDeCursusParCodeEtNom(d.Cles);
    benchmark::DoNotOptimize(r.data());
  }
  bench::VerifierResultat(state, "tri_cursus", EnEntiers(r));
}

// The anchor: each curriculum's key (code, then name) computed once, the
// records in record order, then a stable sort of the keys given.
void Cursus_Ancre_TriStableClesCollateur(benchmark::State& state) {
  TBase& d = Donnees();
  TXiCursus& table = *d.Base->XiCursus();
  std::vector<bench::TArticleTri> parNumero;
  for (uint32_t n : table.GetNumerosArticles()) {
    const TypeCursus& c = *table.Donnees(n);
    std::string tri = platform::ClefDeTri(platform::TForceCollation::Secondaire, c.Code);
    platform::AjouterClefDeTri(platform::TForceCollation::Secondaire, c.Libelle, tri);
    parNumero.push_back({n, table.IdentDeNumero(n), std::move(tri)});
  }
  // The keys given, as records: the same key twice stays twice.
  std::vector<bench::TArticleTri> donnes;
  for (TKcSvcWCleCursus cle : d.Cles) {
    const uint32_t n = table.NumeroDeIdent(static_cast<uint32_t>(cle));
    donnes.push_back(*std::lower_bound(parNumero.begin(), parNumero.end(), n,
                                       [](const bench::TArticleTri& a, uint32_t x) { return a.Numero < x; }));
  }
  bench::MesurerTriStableCollateur(state, donnes, "tri_cursus");
}

BENCHMARK(Cursus_TrierParCodeEtNom)->Unit(benchmark::kMillisecond);
BENCHMARK(Cursus_Ancre_TriStableClesCollateur)->Unit(benchmark::kMillisecond);

}  // namespace banc_tri_cursus_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"Cursus_TrierParCodeEtNom", "Cursus_Ancre_TriStableClesCollateur"}})
