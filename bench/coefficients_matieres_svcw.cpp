// The coefficients of subjects through the subjects interface, in the
// process (the operation itself, without SOAP): CoefficientsTableauDeMatieres
// of the keys of 10,000 subjects of a published base, each with its own
// hundredths (0 to 10000), beside the plain anchor writing the same
// hundredths from the subject table with std::to_chars (shortest form) and a
// decimal comma. Both must give the same texts in the keys' order.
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
  std::vector<uint32_t> numeros;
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
      numeros.push_back(n);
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

// The hundredths as a double divided by 100, written shortest by to_chars,
// the full stop turned into a comma.
void Ancre_ToChars(benchmark::State& etat) {
  TBaseCoefficients& b = Base();
  std::vector<std::string> r;
  for (auto _ : etat) {
    r.clear();
    r.reserve(b.numeros.size());
    for (uint32_t n : b.numeros) {
      char tampon[32];
      const double valeur = static_cast<double>(b.matieres->Donnees(n)->CoeffCCCA) / 100.0;
      char* fin = std::to_chars(tampon, tampon + sizeof tampon, valeur).ptr;
      std::string texte(tampon, fin);
      for (char& c : texte)
        if (c == '.') c = ',';
      r.push_back(std::move(texte));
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
