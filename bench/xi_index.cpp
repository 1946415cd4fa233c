// 100,000 insertions into a table with 10 non-unique indexes, then lookups
// through each index, each beside a plain anchor doing the same work: the
// records in a std::vector and, per index, a vector of their numbers sorted
// by (key, number), searched by binary search (the first number of a key).
// Texts are ordered by their bytes in the anchor: the lookups only need
// equal keys to be equal. Reports the process's peak resident memory. Each
// pair checks the numbers given and the count of each index, or the sum of
// the numbers found.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "bench/Ratios.h"
#include "core/xi/XiClientServeur.h"

namespace {
namespace banc_xi_index {

// Both sides store this same record, so copying it costs each of them the same. Fin, Annule,
// Couleur and Horodatage keep their defaults in Cours and belong to no index; they only add to the
// record's size.
struct TCours {
  uint32_t Ident = 0;
  std::string Libelle;
  std::string Code;
  uint32_t Matiere = 0;
  uint32_t Professeur = 0;
  uint32_t Salle = 0;
  uint32_t Classe = 0;
  int32_t Duree = 0;
  int32_t Semaine = 0;
  double Debut = 0;
  double Fin = 0;
  bool Annule = false;
  uint16_t Jour = 0;
  uint16_t Place = 0;
  uint32_t Couleur = 0;
  uint32_t Groupe = 0;
  int32_t Effectif = 0;
  uint32_t Site = 0;
  int64_t Horodatage = 0;
  uint32_t Createur = 0;
};
// Boost.Describe exposes only the members listed here, so a field added to the struct stays
// invisible to reflection until it is added to this list too.
BOOST_DESCRIBE_STRUCT(TCours, (), (Ident, Libelle, Code, Matiere, Professeur, Salle, Classe, Duree, Semaine, Debut,
                                   Fin, Annule, Jour, Place, Couleur, Groupe, Effectif, Site, Horodatage, Createur))

constexpr uint32_t kNb = 100000;

// The position in this list is the index's number k everywhere: in TXiCours::FIndex, in the cases
// of Avant, in TAncreCours::index and in the benchmark arguments 0 to 9. Adding or moving an entry
// means changing all of them, including the literal tens. The "!" before Debut goes with the
// descending order of case 6 in Avant.
const std::vector<std::vector<std::string>> kIndex{
    {"Libelle"}, {"Code"},        {"Matiere", "Semaine"}, {"Professeur", "Jour", "Place"}, {"Salle"},
    {"Classe"},  {"!Debut"},      {"Duree", "Effectif"},  {"Groupe", "Libelle"},          {"Site", "Createur"}};

class TXiCours : public kc::TXi<TCours> {
 public:
  // Declares the indexes in the order of kIndex, so FIndex[k] is the counterpart of the anchor's
  // index[k].
  TXiCours() {
    for (const auto& noms : kIndex) FIndex.push_back(DeclarerIndex(false, noms));
  }
  std::vector<kc::TIndexComparaison<TCours>*> FIndex;
};

// Builds record i from i alone, so both sides and the lookup keys get identical data without
// sharing any state. The multipliers scatter neighbouring records over the key range: i = 1 gives
// "Cours 2919" (7919 % 5000) and "C4729" (104729 % 20000).
TCours Cours(uint32_t i) {
  TCours c;
  c.Ident = i + 1;
  c.Libelle = "Cours " + std::to_string((i * 7919u) % 5000);
  // For large i the product exceeds 32 bits and wraps, which is well defined for unsigned
  // arithmetic; the codes stay below 20000 and are the same on each run.
  c.Code = "C" + std::to_string((i * 104729u) % 20000);
  c.Matiere = i % 300;
  c.Professeur = (i * 31u) % 800;
  c.Salle = (i * 17u) % 400;
  c.Classe = (i * 13u) % 250;
  c.Duree = static_cast<int32_t>(i % 6) + 1;
  c.Semaine = static_cast<int32_t>(i % 52) + 1;
  // Steps of a quarter are exact in a double, so records with the same i % 3650 have strictly
  // equal keys. The values run from 45000.0 to 45912.25, each shared by 27 or 28 records.
  c.Debut = 45000.0 + (i % 3650) * 0.25;
  c.Jour = static_cast<uint16_t>(i % 6 + 1);
  c.Place = static_cast<uint16_t>(i % 20);
  c.Groupe = i % 1000;
  c.Effectif = static_cast<int32_t>(i % 35);
  c.Site = i % 5;
  // Site follows from Createur, since 5 divides 50. The index on both therefore has 50 distinct
  // keys, not 250, with 2,000 records under each.
  c.Createur = i % 50;
  return c;
}

std::vector<TCours> TousLesCours() {
  std::vector<TCours> v;
  v.reserve(kNb);
  for (uint32_t i = 0; i < kNb; ++i) v.push_back(Cours(i));
  return v;
}

// On Linux ru_maxrss is in kilobytes, hence the single division. It is a high-water mark for the
// whole process and never falls, so a figure also covers whatever ran earlier in the same process.
double PicMemoireMo() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The anchor's order of index k (kIndex[k]): key only.
bool Avant(size_t k, const TCours& a, const TCours& b) {
  // The cases must follow the order of kIndex. Each one is a strict comparison, false for equal
  // keys, which std::sort and std::lower_bound both require; Placer and Chercher detect equality
  // by testing both directions.
  switch (k) {
    case 0: return a.Libelle < b.Libelle;
    case 1: return a.Code < b.Code;
    case 2: return std::tie(a.Matiere, a.Semaine) < std::tie(b.Matiere, b.Semaine);
    case 3: return std::tie(a.Professeur, a.Jour, a.Place) < std::tie(b.Professeur, b.Jour, b.Place);
    case 4: return a.Salle < b.Salle;
    case 5: return a.Classe < b.Classe;
    case 6: return b.Debut < a.Debut;  // descending
    case 7: return std::tie(a.Duree, a.Effectif) < std::tie(b.Duree, b.Effectif);
    case 8: return std::tie(a.Groupe, a.Libelle) < std::tie(b.Groupe, b.Libelle);
    default: return std::tie(a.Site, a.Createur) < std::tie(b.Site, b.Createur);
  }
}

// The calls go in phases: every Creer, then Placer, then Chercher. A Creer after Placer appends
// its number at the end of each list, out of order, and binary search needs a new Placer to work
// again.
struct TAncreCours {
  std::vector<TCours> articles;                      // number n at n - 1
  std::array<std::vector<uint32_t>, 10> index;       // numbers, unsorted until Placer
  // Numbers start at 1, which leaves 0 free to mean "not found" in Chercher.
  uint32_t Creer(const TCours& c) {
    articles.push_back(c);
    const auto n = static_cast<uint32_t>(articles.size());
    for (auto& i : index) i.push_back(n);
    return n;
  }
  // Sorts the numbers, not the records, so articles keeps its order and number n stays at n - 1.
  void Placer() {
    for (size_t k = 0; k < index.size(); ++k)
      std::sort(index[k].begin(), index[k].end(), [&](uint32_t a, uint32_t b) {
        const TCours &x = articles[a - 1], &y = articles[b - 1];
        // When neither key comes before the other, the smaller number wins. std::sort is not
        // stable, so without this tie-break the first entry of a key would not surely be its
        // lowest number, which Chercher must return.
        return Avant(k, x, y) || (!Avant(k, y, x) && a < b);
      });
  }
  // Finds the first entry whose key is not before the wanted one. For index 4 and a Salle of 17,
  // the matching numbers are 2, 402, 802 and so on, and the answer is 2.
  uint32_t Chercher(size_t k, const TCours& cle) const {
    const auto& v = index[k];
    auto it = std::lower_bound(v.begin(), v.end(), cle,
                               [&](uint32_t n, const TCours& c) { return Avant(k, articles[n - 1], c); });
    // The entry found may belong to a later key; it matches only if the wanted key is not before
    // it either. Otherwise, or past the end, the answer is 0.
    return it != v.end() && !Avant(k, cle, articles[*it - 1]) ? *it : 0;
  }
};

// The numbers given, then the count of each index.
void VerifierInsertion(benchmark::State& state, const char* cle, const std::vector<uint32_t>& numeros,
                       const std::vector<int64_t>& comptes) {
  // Both sides of a pair must pass the same key and feed their values in the same order, numbers
  // first.
  kc::bench::TEmpreinte e;
  for (uint32_t n : numeros) e.Ajouter(n);
  for (int64_t c : comptes) e.Ajouter(c);
  kc::bench::VerifierResultat(state, cle, e);
}

// Insertions, then the first lookup of each index (which places its pending entries).
void BM_InsertionEtPlacement(benchmark::State& state) {
  auto cours = TousLesCours();
  TXiCours* t = nullptr;
  std::vector<uint32_t> numeros;
  std::vector<int64_t> comptes;
  for (auto _ : state) {
    state.PauseTiming();
    // The table of the previous iteration is freed while the clock is stopped. The last one
    // outlives the loop and is freed after it.
    if (t) t->Free();
    numeros.clear();
    comptes.clear();
    state.ResumeTiming();
    t = new TXiCours();
    for (const TCours& c : cours) numeros.push_back(t->Creer(c));
    for (auto* idx : t->FIndex) comptes.push_back(idx->NbArticles());
    benchmark::DoNotOptimize(comptes.data());
  }
  t->Free();
  state.SetItemsProcessed(state.iterations() * kNb);
  state.counters["pic_Mo"] = PicMemoireMo();
  VerifierInsertion(state, "insertion et placement", numeros, comptes);
}
BENCHMARK(BM_InsertionEtPlacement)->Unit(benchmark::kMillisecond);

void BM_InsertionEtPlacement_Ancre(benchmark::State& state) {
  auto cours = TousLesCours();
  TAncreCours t;
  std::vector<uint32_t> numeros;
  std::vector<int64_t> comptes;
  for (auto _ : state) {
    state.PauseTiming();
    // Drops the old contents outside the timing, so the timed part starts from an empty anchor, as
    // the other side starts from a new table.
    t = {};
    numeros.clear();
    comptes.clear();
    state.ResumeTiming();
    for (const TCours& c : cours) numeros.push_back(t.Creer(c));
    // The ten sorts are timed here because the other side's NbArticles calls are timed too.
    t.Placer();
    for (const auto& i : t.index) comptes.push_back(static_cast<int64_t>(i.size()));
    benchmark::DoNotOptimize(comptes.data());
  }
  state.SetItemsProcessed(state.iterations() * kNb);
  VerifierInsertion(state, "insertion et placement", numeros, comptes);
}
BENCHMARK(BM_InsertionEtPlacement_Ancre)->Unit(benchmark::kMillisecond);

// The entries are left pending in each index: the anchor appends each number
// to its ten lists unsorted.
void BM_InsertionSeule(benchmark::State& state) {
  auto cours = TousLesCours();
  TXiCours* t = nullptr;
  std::vector<uint32_t> numeros;
  for (auto _ : state) {
    state.PauseTiming();
    if (t) t->Free();
    numeros.clear();
    state.ResumeTiming();
    t = new TXiCours();
    for (const TCours& c : cours) numeros.push_back(t->Creer(c));
    benchmark::DoNotOptimize(numeros.data());
  }
  std::vector<int64_t> comptes;
  // Counting places the pending entries, so it waits until the timed loop is over and covers the
  // last table only.
  for (auto* idx : t->FIndex) comptes.push_back(idx->NbArticles());
  t->Free();
  state.SetItemsProcessed(state.iterations() * kNb);
  VerifierInsertion(state, "insertion seule", numeros, comptes);
}
BENCHMARK(BM_InsertionSeule)->Unit(benchmark::kMillisecond);

void BM_InsertionSeule_Ancre(benchmark::State& state) {
  auto cours = TousLesCours();
  TAncreCours t;
  std::vector<uint32_t> numeros;
  for (auto _ : state) {
    state.PauseTiming();
    t = {};
    numeros.clear();
    state.ResumeTiming();
    for (const TCours& c : cours) numeros.push_back(t.Creer(c));
    benchmark::DoNotOptimize(numeros.data());
  }
  std::vector<int64_t> comptes;
  for (const auto& i : t.index) comptes.push_back(static_cast<int64_t>(i.size()));
  state.SetItemsProcessed(state.iterations() * kNb);
  VerifierInsertion(state, "insertion seule", numeros, comptes);
}
BENCHMARK(BM_InsertionSeule_Ancre)->Unit(benchmark::kMillisecond);

// 7 shares no factor with 100,000, so the keys visit each record exactly once, in another order
// than that of insertion: 0, 7, 14, and at i = 14286 the sequence wraps to 2.
const std::vector<TCours>& Cles() {
  static const std::vector<TCours> cles = [] {
    std::vector<TCours> v;
    for (uint32_t i = 0; i < kNb; ++i) v.push_back(Cours((i * 7u) % kNb));
    return v;
  }();
  return cles;
}

// 100,000 lookups (first article of a key) through one index.
void BM_RechercheParIndex(benchmark::State& state) {
  // Built once and kept for the whole process, since the function runs again for each index.
  // Calling NbArticles beforehand places the entries, which leaves only searches to the timed
  // loop.
  static TXiCours* t = [] {
    auto* x = new TXiCours();
    for (const TCours& c : TousLesCours()) x->Creer(c);
    for (auto* idx : x->FIndex) idx->NbArticles();
    return x;
  }();
  auto* idx = t->FIndex[static_cast<size_t>(state.range(0))];
  uint64_t somme = 0;
  for (auto _ : state) {
    // Restarting from zero makes the final sum that of a single pass, whatever the number of
    // iterations, so it can be compared with the anchor's.
    somme = 0;
    for (const TCours& c : Cles()) somme += idx->ChercherNumero(c);
    benchmark::DoNotOptimize(&somme);
  }
  state.SetItemsProcessed(state.iterations() * kNb);
  state.SetLabel(idx->ToString());
  state.counters["pic_Mo"] = PicMemoireMo();
  kc::bench::VerifierResultat(state, "recherche/" + std::to_string(state.range(0)), somme);
}
BENCHMARK(BM_RechercheParIndex)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

void BM_RechercheParIndex_Ancre(benchmark::State& state) {
  static const TAncreCours* t = [] {
    auto* x = new TAncreCours();
    for (const TCours& c : TousLesCours()) x->Creer(c);
    x->Placer();
    return x;
  }();
  const auto k = static_cast<size_t>(state.range(0));
  uint64_t somme = 0;
  for (auto _ : state) {
    somme = 0;
    for (const TCours& c : Cles()) somme += t->Chercher(k, c);
    benchmark::DoNotOptimize(&somme);
  }
  state.SetItemsProcessed(state.iterations() * kNb);
  kc::bench::VerifierResultat(state, "recherche/" + std::to_string(state.range(0)), somme);
}
BENCHMARK(BM_RechercheParIndex_Ancre)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// These strings must match the registered names exactly; the library appends "/k" to the name of a
// benchmark run with argument k.
std::vector<std::pair<std::string, std::string>> Paires() {
  std::vector<std::pair<std::string, std::string>> p{{"BM_InsertionEtPlacement", "BM_InsertionEtPlacement_Ancre"},
                                                     {"BM_InsertionSeule", "BM_InsertionSeule_Ancre"}};
  for (int k = 0; k < 10; ++k)
    p.emplace_back("BM_RechercheParIndex/" + std::to_string(k), "BM_RechercheParIndex_Ancre/" + std::to_string(k));
  return p;
}

}  // namespace banc_xi_index
}  // namespace

KC_BENCHMARK_RATIOS(banc_xi_index::Paires())
