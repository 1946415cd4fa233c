// An operation of the business services on an array of 1,000 records (the
// value of each article changed, option OOT_ContinuerSiErreurRetourSucces so
// that the array result is built and returned), beside a plain anchor: the
// bare loop of the same changes. Both sides must count the same successes
// and failures and leave every article with the last value written.
#include <tuple>
#include <vector>

#include "bench/Ratios.h"
#include "placement/ResultatOperationTableau.h"
#include "services/OperationTableau.h"
#include "tests/netbase/BaseNetEssai.h"

namespace {
namespace banc_operations_tableau {

using namespace kc;
using essai_net::TBaseNetEssai;
using essai_net::TypeArticleEssai;

constexpr int kNb = 1000;

struct TJeu {
  TJeu() {
    for (int i = 0; i < kNb; ++i) Numeros.push_back(B.Creer("article " + std::to_string(i), 0));
  }
  void Modifier(uint32_t numero, uint32_t valeur) {
    TypeArticleEssai a;
    B.Xi->FArticles->LireArticleExistant(numero, a);
    a.Valeur = valeur;
    B.Xi->FArticles->Modifier(numero, a);
  }
  // Successes, failures, and the articles holding `valeur`.
  std::tuple<int32_t, int32_t, int32_t> Bilan(int32_t succes, int32_t echecs, uint32_t valeur) {
    int32_t aJour = 0;
    TypeArticleEssai a;
    for (uint32_t n : Numeros) {
      B.Xi->FArticles->LireArticleExistant(n, a);
      aJour += a.Valeur == valeur;
    }
    return {succes, echecs, aJour};
  }
  TBaseNetEssai B;
  std::vector<uint32_t> Numeros;
};

TJeu& Jeu() {
  static TJeu j;
  return j;
}

void BM_OperationTableau(benchmark::State& state) {
  TJeu& j = Jeu();
  uint32_t valeur = 0;
  Intf<IResultat> r;
  for (auto _ : state) {
    ++valeur;
    r = ExecuterOperationTableau(TypeGenreOperationTableau::Modification, j.B.Xi->FArticles,
                                                 j.Numeros, OOT_ContinuerSiErreurRetourSucces,
                                                 [&](uint32_t n) { j.Modifier(n, valeur); });
    benchmark::DoNotOptimize(r.get());
  }
  Intf<IResultatOperationTableau> tableau;
  const bool lu = Supports(r.get(), tableau);
  bench::VerifierResultat(state, "opération",
                          j.Bilan(lu ? tableau->GetNbSucces() : -1, lu ? tableau->GetNbEchecs() : -1, valeur));
}
BENCHMARK(BM_OperationTableau);

void BM_BoucleNue(benchmark::State& state) {
  TJeu& j = Jeu();
  uint32_t valeur = 0;
  int32_t succes = 0;
  for (auto _ : state) {
    ++valeur;
    succes = 0;
    for (uint32_t n : j.Numeros) {
      j.Modifier(n, valeur);
      ++succes;
    }
    benchmark::DoNotOptimize(succes);
  }
  bench::VerifierResultat(state, "opération", j.Bilan(succes, 0, valeur));
}
BENCHMARK(BM_BoucleNue);

}  // namespace banc_operations_tableau
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_OperationTableau", "BM_BoucleNue"}})
