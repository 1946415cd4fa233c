// The parents interface in the process (the operations themselves, without
// SOAP): NomsTableauDeParents and TrierTableauDeParentsParNomEtPrenom of
// 10,000 parent keys, each beside a plain anchor. The names' anchor converts
// the keys and reads the field from the table's records; the sort's anchor
// is std::stable_sort of the same records by sort keys of the French
// collator (name, first name, first address line, then the civility's
// number, case ignored) computed once beforehand, the records given in
// record order so that ties keep ascending record number. Each pair must
// give the same answer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/AncreTriCollateur.h"
#include "bench/BaseBanc.h"
#include "bench/Ratios.h"
#include "model/BaseXiKC.h"
#include "model/Responsables.h"
#include "platform/Collation.h"
#include "webservice/operations/SvcWParents.h"

namespace {
namespace banc_parents_svcw {

using namespace kc;

constexpr int kNombreParents = 10000;

// A published base of 10,000 parents created in shuffled order: names and
// first names from small lists (accents and case mixed), so that many tie on
// both and the address decides; the keys to read and sort, shuffled too,
// some given twice.
struct TBase {
  TBase() : Base(banc::NouvelleBaseBanc()) {
    const char* const noms[] = {"Martin", "martin", "Bernard", "Lefèvre", "LEFEVRE", "Dubois", "Éluard",
                                "Moreau", "Laurent", "Simon", "Michel", "Garcia"};
    const char* const prenoms[] = {"Anne", "anne", "Jean", "Jérôme", "Luc", "Zoé", "zoe", ""};
    std::mt19937 aleas(129);
    TXiResponsable& table = *Base->XiResponsable();
    for (int i = 0; i < kNombreParents; ++i) {
      TypeResponsable r;
      table.InitialiserArticle(r);
      r.Nom = std::string(noms[aleas() % std::size(noms)]) + " " + std::to_string(aleas() % 30);
      r.Prenoms = prenoms[aleas() % std::size(prenoms)];
      r.Adresse.Adresse1 = std::to_string(i) + " rue " + std::to_string(aleas() % 50);
      Cles.push_back(static_cast<TKcSvcWCleParent>(table.IdentDeNumero(table.Creer(r))));
    }
    SetBaseXiKC(Base.get());
    std::shuffle(Cles.begin(), Cles.end(), aleas);
    for (int i = 0; i < 100; ++i) Cles[static_cast<size_t>(i) * 7] = Cles[static_cast<size_t>(i) * 7 + 3];
  }
  TPossede<TBaseXiKC> Base;
  TKcSvcWTableauClesParents Cles;
};

TBase& Donnees() {
  static TBase base;
  return base;
}

void Parents_Noms(benchmark::State& state) {
  TBase& d = Donnees();
  TKcSvcWTableauChaines r;
  for (auto _ : state) {
    TSvcWParents operations;
    r = operations.NomsTableauDeParents(d.Cles);
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["cles"] = static_cast<double>(d.Cles.size());
  bench::VerifierResultat(state, "noms_parents", std::vector<std::string>(r.begin(), r.end()));
}

// The anchor: each key to its record through the key index, the name copied.
void Ancre_NomsDesArticles(benchmark::State& state) {
  TBase& d = Donnees();
  TXiResponsable& table = *d.Base->XiResponsable();
  std::vector<std::string> r;
  for (auto _ : state) {
    r.clear();
    r.reserve(d.Cles.size());
    for (TKcSvcWCleParent cle : d.Cles) r.push_back(table.Donnees(table.NumeroDeIdent(static_cast<uint32_t>(cle)))->Nom);
    benchmark::DoNotOptimize(r.data());
  }
  bench::VerifierResultat(state, "noms_parents", r);
}

std::vector<uint32_t> EnEntiers(const TKcSvcWTableauClesParents& cles) {
  std::vector<uint32_t> v;
  v.reserve(cles.size());
  for (TKcSvcWCleParent c : cles) v.push_back(static_cast<uint32_t>(c));
  return v;
}

void Parents_TrierParNomEtPrenom(benchmark::State& state) {
  TBase& d = Donnees();
  TKcSvcWTableauClesParents r;
  for (auto _ : state) {
    TSvcWParents operations;
    r = operations.TrierTableauDeParentsParNomEtPrenom(d.Cles);
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["cles"] = static_cast<double>(d.Cles.size());
  bench::VerifierResultat(state, "tri_parents", EnEntiers(r));
}

void Parents_Ancre_TriStableClesCollateur(benchmark::State& state) {
  TBase& d = Donnees();
  TXiResponsable& table = *d.Base->XiResponsable();
  std::vector<bench::TArticleTri> donnes;
  for (TKcSvcWCleParent cle : d.Cles) {
    const uint32_t n = table.NumeroDeIdent(static_cast<uint32_t>(cle));
    const TypeResponsable& r = *table.Donnees(n);
    std::string tri = platform::ClefDeTri(platform::TForceCollation::Secondaire, r.Nom);
    platform::AjouterClefDeTri(platform::TForceCollation::Secondaire, r.Prenoms, tri);
    platform::AjouterClefDeTri(platform::TForceCollation::Secondaire, r.Adresse.Adresse1, tri);
    // The civility's number, big-endian so that bytes compare as numbers.
    char civilite[9];
    std::snprintf(civilite, sizeof civilite, "%08x", r.NumeroCivilite);
    tri += civilite;
    donnes.push_back({n, static_cast<uint32_t>(cle), std::move(tri)});
  }
  bench::MesurerTriStableCollateur(state, donnes, "tri_parents");
}

BENCHMARK(Parents_Noms)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_NomsDesArticles)->Unit(benchmark::kMicrosecond);
BENCHMARK(Parents_TrierParNomEtPrenom)->Unit(benchmark::kMillisecond);
BENCHMARK(Parents_Ancre_TriStableClesCollateur)->Unit(benchmark::kMillisecond);

}  // namespace banc_parents_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"Parents_Noms", "Ancre_NomsDesArticles"},
                     {"Parents_TrierParNomEtPrenom", "Parents_Ancre_TriStableClesCollateur"}})
