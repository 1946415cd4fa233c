// The coefficients of subjects through the subjects interface, in the
// process (the operation itself, without SOAP): CoefficientsTableauDeMatieres
// of the keys of 10,000 subjects of a published base, each with its own
// hundredths (0 to 10000), beside the plain anchor converting the same keys
// through the table's key index and writing the hundredths as whole units
// with std::to_chars, then a decimal comma and the digits of the rest
// without a trailing zero. Both must give the same texts in the keys' order.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "model/MatieresPonderations.h"
#include "tests/model/BaseEssai.h"
#include "webservice/RacineSvcW.h"
#include "webservice/operations/SvcWMatieres.h"

namespace {
namespace banc_coefficients_matieres_svcw {

constexpr int kMatieres = 10000;

struct TBaseCoefficients : ::essai::TBaseEssai {
  kc::TKcSvcWTableauClesMatieres cles;
  TBaseCoefficients() {
    std::mt19937 alea(20261216);
    for (int i = 0; i < kMatieres; ++i) {
      kc::TypeMatiere m;
      matieres->InitialiserArticle(m);
      m.Libelle = "M" + std::to_string(i);
      m.CodeMatiere = "C" + std::to_string(i);
      m.CoeffCCCA = alea() % 10001;
      const uint32_t n = matieres->Creer(m);
      cles.push_back(static_cast<kc::TKcSvcWCleMatiere>(matieres->IdentDeNumero(n)));
    }
    kc::SetBaseXiKC(racine.get());
  }
};

TBaseCoefficients& Base() {
  static TBaseCoefficients base;
  return base;
}

void Matieres_CoefficientsTableau(benchmark::State& etat) {
  TBaseCoefficients& b = Base();
  kc::TKcSvcWTableauChaines r;
  for (auto _ : etat) {
    kc::TSvcWMatieres operations;
    r = operations.CoefficientsTableauDeMatieres(b.cles);
    benchmark::DoNotOptimize(r.data());
  }
  etat.SetItemsProcessed(etat.iterations() * kMatieres);
  kc::bench::VerifierResultat(etat, "textes", r);
}

// Each key's subject through the key index, its hundredths written from
// integers.
void Ancre_ToChars(benchmark::State& etat) {
  TBaseCoefficients& b = Base();
  std::vector<std::string> r;
  for (auto _ : etat) {
    r.clear();
    r.reserve(b.cles.size());
    for (kc::TKcSvcWCleMatiere cle : b.cles) {
      const uint32_t centiemes = b.matieres->Donnees(b.matieres->NumeroDeIdent(static_cast<uint32_t>(cle)))->CoeffCCCA;
      char tampon[16];
      char* fin = std::to_chars(tampon, tampon + sizeof tampon, centiemes / 100).ptr;
      if (const uint32_t reste = centiemes % 100; reste != 0) {
        *fin++ = ',';
        *fin++ = static_cast<char>('0' + reste / 10);
        if (reste % 10 != 0) *fin++ = static_cast<char>('0' + reste % 10);
      }
      r.emplace_back(tampon, fin);
    }
    benchmark::DoNotOptimize(r.data());
  }
  etat.SetItemsProcessed(etat.iterations() * kMatieres);
  kc::bench::VerifierResultat(etat, "textes", r);
}

BENCHMARK(Matieres_CoefficientsTableau)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_ToChars)->Unit(benchmark::kMillisecond);

}  // namespace banc_coefficients_matieres_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"Matieres_CoefficientsTableau", "Ancre_ToChars"}})
