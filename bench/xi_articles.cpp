// Insertion and lookup by number of 100,000 articles of a 20-field record.
#include <benchmark/benchmark.h>

#include "core/xi/Xi.h"

namespace {

struct TEleve {
  uint32_t Ident = 0;
  std::string Nom;
  std::string Prenom;
  std::string Ville;
  std::string Courriel;
  uint32_t Classe = 0;
  uint32_t Groupe = 0;
  int32_t Rang = 0;
  double DateNaissance = 0;
  double DateEntree = 0;
  double Moyenne = 0;
  bool Boursier = false;
  bool Interne = false;
  bool Redoublant = false;
  uint16_t Annee = 0;
  uint16_t Option = 0;
  uint32_t Responsable = 0;
  uint32_t Regime = 0;
  int64_t Identifiant = 0;
  uint32_t Couleur = 0;
};
BOOST_DESCRIBE_STRUCT(TEleve, (), (Ident, Nom, Prenom, Ville, Courriel, Classe, Groupe, Rang, DateNaissance,
                                   DateEntree, Moyenne, Boursier, Interne, Redoublant, Annee, Option, Responsable,
                                   Regime, Identifiant, Couleur))

constexpr uint32_t kNb = 100000;

class TTableEleves : public kc::TCustomXi {
 public:
  TTableEleves() : TCustomXi(kc::TArticle<TEleve>::Descripteur()) {}
};

TEleve Eleve(uint32_t i) {
  TEleve e;
  e.Ident = i;
  e.Nom = "Nom" + std::to_string(i * 7919 % kNb);
  e.Prenom = "Prenom" + std::to_string(i % 977);
  e.Ville = "Ville" + std::to_string(i % 131);
  e.Classe = i % 40;
  e.Moyenne = (i % 200) / 10.0;
  return e;
}

void Remplir(TTableEleves& t, const std::vector<TEleve>& eleves) {
  for (const TEleve& e : eleves) t.Inserer(&e);
}

std::vector<TEleve> Eleves() {
  std::vector<TEleve> v;
  v.reserve(kNb);
  for (uint32_t i = 0; i < kNb; ++i) v.push_back(Eleve(i));
  return v;
}

void BM_Insertion(benchmark::State& state) {
  auto eleves = Eleves();
  for (auto _ : state) {
    auto* t = new TTableEleves();
    Remplir(*t, eleves);
    benchmark::DoNotOptimize(t->GetNbArticles());
    state.PauseTiming();
    t->Free();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kNb);
}
BENCHMARK(BM_Insertion)->Unit(benchmark::kMillisecond);

void BM_InsertionEnTransaction(benchmark::State& state) {
  auto eleves = Eleves();
  for (auto _ : state) {
    auto* t = new TTableEleves();
    t->DebuterTransaction();
    Remplir(*t, eleves);
    t->ValiderTransaction();
    benchmark::DoNotOptimize(t->GetNbArticles());
    state.PauseTiming();
    t->Free();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kNb);
}
BENCHMARK(BM_InsertionEnTransaction)->Unit(benchmark::kMillisecond);

void BM_LectureParNumero(benchmark::State& state) {
  auto* t = new TTableEleves();
  Remplir(*t, Eleves());
  TEleve e;
  for (auto _ : state) {
    uint64_t somme = 0;
    for (uint32_t n = 1; n <= kNb; ++n) {
      t->LireArticle((n * 7919u) % kNb + 1, &e);
      somme += e.Classe;
    }
    benchmark::DoNotOptimize(somme);
  }
  state.SetItemsProcessed(state.iterations() * kNb);
  t->Free();
}
BENCHMARK(BM_LectureParNumero)->Unit(benchmark::kMillisecond);

void BM_AccesDirectParNumero(benchmark::State& state) {
  auto* t = new TTableEleves();
  Remplir(*t, Eleves());
  for (auto _ : state) {
    uint64_t somme = 0;
    for (uint32_t n = 1; n <= kNb; ++n)
      somme += static_cast<const TEleve*>(t->GetDonneesArticle((n * 7919u) % kNb + 1))->Classe;
    benchmark::DoNotOptimize(somme);
  }
  state.SetItemsProcessed(state.iterations() * kNb);
  t->Free();
}
BENCHMARK(BM_AccesDirectParNumero)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
