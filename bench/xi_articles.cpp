// Insertion and lookup by number of 100,000 articles of a 20-field record,
// each beside a plain anchor doing the same work: the records copied into a
// std::vector (their number is their place + 1), read back by place. The
// insertion in a transaction has the same anchor: its ratio adds what the
// transaction costs. Each pair checks the numbers given and the records kept
// (a digest), or the sum of the fields read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "core/xi/Xi.h"

namespace {
namespace banc_xi_articles {

// Eleve() sets six of the fields; the others keep these defaults, but still count in the cost of
// copying a record.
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
// Boost.Describe knows only the members listed here, so a field added to the struct must be added
// to this list as well.
BOOST_DESCRIBE_STRUCT(TEleve, (), (Ident, Nom, Prenom, Ville, Courriel, Classe, Groupe, Rang, DateNaissance,
                                   DateEntree, Moyenne, Boursier, Interne, Redoublant, Annee, Option, Responsable,
                                   Regime, Identifiant, Couleur))

constexpr uint32_t kNb = 100000;

class TTableEleves : public kc::TCustomXi {
 public:
  // The table learns the record's layout from this descriptor; Inserer and LireArticle then take
  // plain pointers to a TEleve.
  TTableEleves() : TCustomXi(kc::TArticle<TEleve>::Descripteur()) {}
};

// Depends on i alone, so both sides of a pair start from the same records. 7919 shares no factor
// with 100,000, so the names are all different and out of order: i = 13 gives 102947 % 100000,
// "Nom2947". The largest product, about 792 million, fits in 32 bits.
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

// Returns the numbers in insertion order, which the digest later compares with the anchor's 1, 2,
// 3 and so on.
std::vector<uint32_t> Remplir(TTableEleves& t, const std::vector<TEleve>& eleves) {
  std::vector<uint32_t> numeros;
  numeros.reserve(eleves.size());
  for (const TEleve& e : eleves) numeros.push_back(t.Inserer(&e));
  return numeros;
}

std::vector<TEleve> Eleves() {
  std::vector<TEleve> v;
  v.reserve(kNb);
  for (uint32_t i = 0; i < kNb; ++i) v.push_back(Eleve(i));
  return v;
}

// The numbers given, then the records of numbers 1 to N (the fields set).
template <class Lire>
void VerifierTable(benchmark::State& state, const std::vector<uint32_t>& numeros, uint32_t nombre, Lire lire) {
  // The digest takes the count, the numbers given, then the records in number order, so a gap in
  // the numbering or a misplaced record changes it.
  kc::bench::TEmpreinte e;
  e.Ajouter(nombre);
  for (uint32_t n : numeros) e.Ajouter(n);
  for (uint32_t n = 1; n <= nombre; ++n) {
    const TEleve* r = lire(n);
    if (!r) {
      // A missing record adds a zero, where the anchor adds six fields, so the digests part
      // instead of the run crashing.
      e.Ajouter(uint32_t{0});
      continue;
    }
    e.Ajouter(r->Ident);
    e.Ajouter(r->Nom);
    e.Ajouter(r->Prenom);
    e.Ajouter(r->Ville);
    e.Ajouter(r->Classe);
    e.Ajouter(r->Moyenne);
  }
  kc::bench::VerifierResultat(state, "insertion", e);
}

// One body for both cases, so that the two timings differ only by opening and validating the
// transaction.
template <bool EnTransaction>
void Inserer(benchmark::State& state) {
  auto eleves = Eleves();
  TTableEleves* t = nullptr;
  std::vector<uint32_t> numeros;
  for (auto _ : state) {
    // Freeing the previous table is kept out of the time; the first iteration has none to free.
    state.PauseTiming();
    if (t) t->Free();
    state.ResumeTiming();
    // Creating the empty table is timed, as is the validation below.
    t = new TTableEleves();
    if (EnTransaction) t->DebuterTransaction();
    numeros = Remplir(*t, eleves);
    if (EnTransaction) t->ValiderTransaction();
    benchmark::DoNotOptimize(numeros.data());
  }
  state.SetItemsProcessed(state.iterations() * kNb);
  // Reads the table left by the last iteration, which is why it is freed only after this call.
  VerifierTable(state, numeros, t->GetNbArticles(),
                [t](uint32_t n) { return static_cast<const TEleve*>(t->GetDonneesArticle(n)); });
  t->Free();
}

void BM_Insertion(benchmark::State& state) { Inserer<false>(state); }
BENCHMARK(BM_Insertion)->Unit(benchmark::kMillisecond);

void BM_InsertionEnTransaction(benchmark::State& state) { Inserer<true>(state); }
BENCHMARK(BM_InsertionEnTransaction)->Unit(benchmark::kMillisecond);

void BM_Insertion_Ancre(benchmark::State& state) {
  auto eleves = Eleves();
  std::vector<TEleve> table;
  std::vector<uint32_t> numeros;
  for (auto _ : state) {
    table = {};
    numeros.clear();
    numeros.reserve(eleves.size());
    for (const TEleve& e : eleves) {
      table.push_back(e);
      // The size after the push is the place + 1, the number an empty table is expected to give.
      numeros.push_back(static_cast<uint32_t>(table.size()));
    }
    benchmark::DoNotOptimize(numeros.data());
  }
  state.SetItemsProcessed(state.iterations() * kNb);
  VerifierTable(state, numeros, static_cast<uint32_t>(table.size()), [&table](uint32_t n) { return &table[n - 1]; });
}
BENCHMARK(BM_Insertion_Ancre)->Unit(benchmark::kMillisecond);

// A pass reads the 100,000 articles in a scattered order.
void BM_LectureParNumero(benchmark::State& state) {
  // Filled before the loop, so only the reads are timed.
  auto* t = new TTableEleves();
  Remplir(*t, Eleves());
  TEleve e;
  uint64_t somme = 0;
  for (auto _ : state) {
    // Reset at each pass, so the sum checked does not depend on how many iterations ran.
    somme = 0;
    for (uint32_t n = 1; n <= kNb; ++n) {
      // As n runs from 1 to 100,000 each number comes up exactly once: n = 1 reads 7920 and n =
      // 100,000 reads 1. Every class from 0 to 39 occurs 2,500 times, so the sum is 1,950,000.
      t->LireArticle((n * 7919u) % kNb + 1, &e);
      somme += e.Classe;
    }
    benchmark::DoNotOptimize(&somme);
  }
  state.SetItemsProcessed(state.iterations() * kNb);
  t->Free();
  kc::bench::VerifierResultat(state, "lecture", somme);
}
BENCHMARK(BM_LectureParNumero)->Unit(benchmark::kMillisecond);

void BM_LectureParNumero_Ancre(benchmark::State& state) {
  const auto table = Eleves();
  TEleve e;
  uint64_t somme = 0;
  for (auto _ : state) {
    somme = 0;
    for (uint32_t n = 1; n <= kNb; ++n) {
      // Copies the whole record, strings included, to match LireArticle filling e. The place is
      // the number read above less 1, so the order of access is the same.
      e = table[(n * 7919u) % kNb];
      somme += e.Classe;
    }
    benchmark::DoNotOptimize(&somme);
  }
  state.SetItemsProcessed(state.iterations() * kNb);
  kc::bench::VerifierResultat(state, "lecture", somme);
}
BENCHMARK(BM_LectureParNumero_Ancre)->Unit(benchmark::kMillisecond);

// Same scattered order as BM_LectureParNumero, but the field is read through the table's pointer
// with no copy of the record; the gap between the two is largely the cost of that copy.
void BM_AccesDirectParNumero(benchmark::State& state) {
  auto* t = new TTableEleves();
  Remplir(*t, Eleves());
  uint64_t somme = 0;
  for (auto _ : state) {
    somme = 0;
    for (uint32_t n = 1; n <= kNb; ++n)
      somme += static_cast<const TEleve*>(t->GetDonneesArticle((n * 7919u) % kNb + 1))->Classe;
    benchmark::DoNotOptimize(&somme);
  }
  state.SetItemsProcessed(state.iterations() * kNb);
  t->Free();
  kc::bench::VerifierResultat(state, "accès direct", somme);
}
BENCHMARK(BM_AccesDirectParNumero)->Unit(benchmark::kMillisecond);

void BM_AccesDirectParNumero_Ancre(benchmark::State& state) {
  const auto table = Eleves();
  uint64_t somme = 0;
  for (auto _ : state) {
    somme = 0;
    // Reads the field in place, again without a copy, to match the direct access.
    for (uint32_t n = 1; n <= kNb; ++n) somme += table[(n * 7919u) % kNb].Classe;
    benchmark::DoNotOptimize(&somme);
  }
  state.SetItemsProcessed(state.iterations() * kNb);
  kc::bench::VerifierResultat(state, "accès direct", somme);
}
BENCHMARK(BM_AccesDirectParNumero_Ancre)->Unit(benchmark::kMillisecond);

}  // namespace banc_xi_articles
}  // namespace

// Each pair names our benchmark, then its anchor, by the function names registered above; renaming
// a function means changing its string here.
KC_BENCHMARK_RATIOS({
    {"BM_Insertion", "BM_Insertion_Ancre"},
    {"BM_InsertionEnTransaction", "BM_Insertion_Ancre"},
    {"BM_LectureParNumero", "BM_LectureParNumero_Ancre"},
    {"BM_AccesDirectParNumero", "BM_AccesDirectParNumero_Ancre"},
})
