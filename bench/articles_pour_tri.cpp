// Sorts of display lists, each beside a plain anchor doing the same work in
// the same run:
// - 20,000 student sort articles on CT_Nom (many shared names), against a
//   std::sort whose lambda compares name, first name, code and number with
//   the same collation directly;
// - 5,000 mixed group, promotion and TD articles with the group-promotion
//   comparer, against a lambda doing the same steps for these categories.
// Each iteration sorts a fresh copy of the same shuffled articles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "model/RequetesVisu.h"
#include "platform/Collation.h"

namespace {
namespace banc_articles_pour_tri {

using namespace kc;
using C = TypeCategorieRessource;
using F = TypeParamChampTri;

// 50 names by 16 first names by 100 codes make 80,000 combinations for 20,000 students: about 400
// share each name and 25 each name and first name, so the later sort keys are really used.
const char* const kNoms[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand",
                             "Leroy", "Moreau", "Simon", "Laurent", "Lefèbvre", "Michel", "Garcia", "David",
                             "Bertrand", "Roux", "Vincent", "Fournier", "Morel", "Girard", "André", "Lefèvre",
                             "Mercier", "Dupont", "Lambert", "Bonnet", "François", "Martinez", "Legrand",
                             "Garnier", "Faure", "Rousseau", "Blanc", "Guérin", "Muller", "Henry", "Roussel",
                             "Nicolas", "Perrin", "Morin", "Mathieu", "Clément", "Gauthier", "Dumont", "Lopez",
                             "Fontaine", "Chevalier", "Robin"};
const char* const kPrenoms[] = {"Léa", "Hugo", "Chloé", "Louis", "Emma", "Jules", "Inès", "Lucas", "Zoé",
                                "Gabriel", "Anaïs", "Noé", "Camille", "Éloïse", "Arthur", "Manon"};

// Secondary strength, in the usual collation sense, weighs accents but not case. The result is
// read by its sign, with 0 for equal texts.
int32_t Texte(const std::string& a, const std::string& b) {
  return platform::ComparerTextesSymboles(platform::TForceCollation::Secondaire, a, b);
}

std::vector<TypeArticlePourTri> Etudiants() {
  // The fixed seed gives both benchmarks the same list. Adding, removing or reordering a draw
  // below changes every article after it.
  std::mt19937 aleas(41);
  std::vector<TypeArticlePourTri> v;
  // Numbers are unique, so comparing them last gives a total order. std::sort is not stable, and
  // without that last key equal students could come out in a different order from one sort to the
  // other.
  for (uint32_t n = 1; n <= 20000; ++n) {
    TypeArticlePourTri a;
    a.Genre = C::CR_Etudiants;
    a.Numero = n;
    a.Nom = kNoms[aleas() % std::size(kNoms)];
    a.Prenom = kPrenoms[aleas() % std::size(kPrenoms)];
    a.Code = std::to_string(aleas() % 100);
    v.push_back(a);
  }
  return v;
}

std::vector<TypeArticlePourTri> Mixtes() {
  std::mt19937 aleas(7);
  std::vector<TypeArticlePourTri> v;
  for (uint32_t n = 1; n <= 5000; ++n) {
    TypeArticlePourTri a;
    a.Numero = n;
    // The remainder of n picks the kind in turn: 1,666 groups, 1,667 promotions and 1,667 TDs.
    switch (n % 3) {
      case 0:
        a.Genre = C::CR_Regroupements;
        // 400 possible names for 1,666 groups, so many groups share a name and are settled by
        // number.
        a.Nom = "Groupe " + std::to_string(aleas() % 400);
        break;
      case 1:
        a.Genre = C::CR_Diplomes;
        a.NumeroPromotion = aleas() % 60;
        a.Nom = "Promotion " + std::to_string(a.NumeroPromotion);
        break;
      default:  // a TD of a promotion
        // A TD has the same category as a promotion; only Partition and NomTDOption tell the two
        // apart.
        a.Genre = C::CR_Diplomes;
        a.NumeroPromotion = aleas() % 60;
        a.Nom = "Promotion " + std::to_string(a.NumeroPromotion);
        a.Partition = kNoms[aleas() % 5];
        a.NomTDOption = "TD " + std::to_string(aleas() % 12);
    }
    v.push_back(a);
  }
  return v;
}

void BM_TriEtudiants(benchmark::State& state) {
  const std::vector<TypeArticlePourTri> source = Etudiants();
  const TComparerArticlePourTri cmp(F::CT_Nom);
  std::vector<uint32_t> numeros;
  for (auto _ : state) {
    // The copy is timed in both benchmarks. Without it, every iteration after the first would sort
    // a list already in order.
    std::vector<TypeArticlePourTri> v = source;
    numeros = TrierArticlesPourTri(v, cmp);
    benchmark::DoNotOptimize(numeros.data());
  }
  bench::VerifierResultat(state, "étudiants", numeros);
}

void BM_TriEtudiantsAncre(benchmark::State& state) {
  const std::vector<TypeArticlePourTri> source = Etudiants();
  std::vector<uint32_t> numeros;
  for (auto _ : state) {
    std::vector<TypeArticlePourTri> v = source;
    // Each further key is compared only when the earlier ones are equal, so most pairs cost a
    // single collation call.
    std::sort(v.begin(), v.end(), [](const TypeArticlePourTri& a, const TypeArticlePourTri& b) {
      int32_t r = Texte(a.Nom, b.Nom);
      if (r == 0) r = Texte(a.Prenom, b.Prenom);
      if (r == 0) r = Texte(a.Code, b.Code);
      // Compared rather than subtracted: the numbers are unsigned, and 1 - 2 would wrap to a huge
      // value.
      if (r == 0) r = a.Numero < b.Numero ? -1 : (a.Numero > b.Numero ? 1 : 0);
      return r < 0;
    });
    // Building the list of numbers is part of the timed work because TrierArticlesPourTri returns
    // one too. clear keeps the capacity, so the reserve allocates on the first iteration only.
    numeros.clear();
    numeros.reserve(v.size());
    for (const TypeArticlePourTri& a : v) numeros.push_back(a.Numero);
    benchmark::DoNotOptimize(numeros.data());
  }
  bench::VerifierResultat(state, "étudiants", numeros);
}

void BM_TriMixte(benchmark::State& state) {
  const std::vector<TypeArticlePourTri> source = Mixtes();
  const TComparerGroupePromoTDOpt cmp(F::CT_Nom, F::CT_Nom, F::CT_NomTDOpt);
  std::vector<uint32_t> numeros;
  for (auto _ : state) {
    std::vector<TypeArticlePourTri> v = source;
    numeros = TrierArticlesPourTri(v, cmp);
    benchmark::DoNotOptimize(numeros.data());
  }
  bench::VerifierResultat(state, "mixte", numeros);
}

void BM_TriMixteAncre(benchmark::State& state) {
  const std::vector<TypeArticlePourTri> source = Mixtes();
  std::vector<uint32_t> numeros;
  for (auto _ : state) {
    std::vector<TypeArticlePourTri> v = source;
    std::sort(v.begin(), v.end(), [](const TypeArticlePourTri& a, const TypeArticlePourTri& b) {
      const bool ga = a.Genre == C::CR_Regroupements, gb = b.Genre == C::CR_Regroupements;
      // Groups come before everything else: when just one of the two is a group, a goes first
      // exactly if it is that one. Past this line ga holds for both articles.
      if (ga != gb) return ga;
      auto num = [](uint32_t x, uint32_t y) { return x < y ? -1 : (x > y ? 1 : 0); };
      int32_t r = Texte(a.Nom, b.Nom);
      // Here the name is built from the promotion number, so equal names already mean equal
      // numbers; the step keeps the comparer's sequence.
      if (r == 0 && !ga) r = num(a.NumeroPromotion, b.NumeroPromotion);
      // Unique numbers settle two groups here, so the keys below only ever decide between
      // promotions and TDs.
      if (r == 0 && ga) r = num(a.Numero, b.Numero);
      // Two TDs of "Promotion 12" are ordered by partition, Bernard before Martin, then by TD
      // name, then by number.
      if (r == 0) r = Texte(a.Partition, b.Partition);
      if (r == 0) r = Texte(a.NomTDOption, b.NomTDOption);
      if (r == 0) r = num(a.Numero, b.Numero);
      return r < 0;
    });
    numeros.clear();
    numeros.reserve(v.size());
    for (const TypeArticlePourTri& a : v) numeros.push_back(a.Numero);
    benchmark::DoNotOptimize(numeros.data());
  }
  // The order of the last iteration's sort, under the label the other mixed benchmark uses.
  bench::VerifierResultat(state, "mixte", numeros);
}

BENCHMARK(BM_TriEtudiants)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriEtudiantsAncre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriMixte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriMixteAncre)->Unit(benchmark::kMillisecond);

}  // namespace banc_articles_pour_tri
}  // namespace

// These strings must match the registered benchmark names; in each pair the anchor comes second.
KC_BENCHMARK_RATIOS({{"BM_TriEtudiants", "BM_TriEtudiantsAncre"}, {"BM_TriMixte", "BM_TriMixteAncre"}})
