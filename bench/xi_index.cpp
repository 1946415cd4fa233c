// 100,000 insertions into a table with 10 non-unique indexes, then lookups
// through each index. Reports the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "core/xi/XiClientServeur.h"

namespace {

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
BOOST_DESCRIBE_STRUCT(TCours, (), (Ident, Libelle, Code, Matiere, Professeur, Salle, Classe, Duree, Semaine, Debut,
                                   Fin, Annule, Jour, Place, Couleur, Groupe, Effectif, Site, Horodatage, Createur))

constexpr uint32_t kNb = 100000;

const std::vector<std::vector<std::string>> kIndex{
    {"Libelle"}, {"Code"},        {"Matiere", "Semaine"}, {"Professeur", "Jour", "Place"}, {"Salle"},
    {"Classe"},  {"!Debut"},      {"Duree", "Effectif"},  {"Groupe", "Libelle"},          {"Site", "Createur"}};

class TXiCours : public kc::TXi<TCours> {
 public:
  TXiCours() {
    for (const auto& noms : kIndex) FIndex.push_back(DeclarerIndex(false, noms));
  }
  std::vector<kc::TIndexComparaison<TCours>*> FIndex;
};

TCours Cours(uint32_t i) {
  TCours c;
  c.Ident = i + 1;
  c.Libelle = "Cours " + std::to_string((i * 7919u) % 5000);
  c.Code = "C" + std::to_string((i * 104729u) % 20000);
  c.Matiere = i % 300;
  c.Professeur = (i * 31u) % 800;
  c.Salle = (i * 17u) % 400;
  c.Classe = (i * 13u) % 250;
  c.Duree = static_cast<int32_t>(i % 6) + 1;
  c.Semaine = static_cast<int32_t>(i % 52) + 1;
  c.Debut = 45000.0 + (i % 3650) * 0.25;
  c.Jour = static_cast<uint16_t>(i % 6 + 1);
  c.Place = static_cast<uint16_t>(i % 20);
  c.Groupe = i % 1000;
  c.Effectif = static_cast<int32_t>(i % 35);
  c.Site = i % 5;
  c.Createur = i % 50;
  return c;
}

std::vector<TCours> TousLesCours() {
  std::vector<TCours> v;
  v.reserve(kNb);
  for (uint32_t i = 0; i < kNb; ++i) v.push_back(Cours(i));
  return v;
}

double PicMemoireMo() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Insertions, then the first lookup of each index (which places its pending entries).
void BM_InsertionEtPlacement(benchmark::State& state) {
  auto cours = TousLesCours();
  for (auto _ : state) {
    auto* t = new TXiCours();
    for (const TCours& c : cours) t->Creer(c);
    for (auto* idx : t->FIndex) benchmark::DoNotOptimize(idx->NbArticles());
    state.PauseTiming();
    t->Free();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kNb);
  state.counters["pic_Mo"] = PicMemoireMo();
}
BENCHMARK(BM_InsertionEtPlacement)->Unit(benchmark::kMillisecond);

void BM_InsertionSeule(benchmark::State& state) {
  auto cours = TousLesCours();
  for (auto _ : state) {
    auto* t = new TXiCours();
    for (const TCours& c : cours) t->Creer(c);
    state.PauseTiming();
    t->Free();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kNb);
}
BENCHMARK(BM_InsertionSeule)->Unit(benchmark::kMillisecond);

// 100,000 lookups (first article of a key) through one index.
void BM_RechercheParIndex(benchmark::State& state) {
  static TXiCours* t = [] {
    auto* x = new TXiCours();
    for (const TCours& c : TousLesCours()) x->Creer(c);
    for (auto* idx : x->FIndex) idx->NbArticles();
    return x;
  }();
  auto* idx = t->FIndex[static_cast<size_t>(state.range(0))];
  std::vector<TCours> cles;
  for (uint32_t i = 0; i < kNb; ++i) cles.push_back(Cours((i * 7u) % kNb));
  for (auto _ : state) {
    uint64_t somme = 0;
    for (const TCours& c : cles) somme += idx->ChercherNumero(c);
    benchmark::DoNotOptimize(somme);
  }
  state.SetItemsProcessed(state.iterations() * kNb);
  state.SetLabel(idx->ToString());
  state.counters["pic_Mo"] = PicMemoireMo();
}
BENCHMARK(BM_RechercheParIndex)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
