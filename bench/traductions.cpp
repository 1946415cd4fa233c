// A resource string read through the translation dictionary (its lock, the
// lookup by identifier and module, the copy of the text) against a plain
// anchor: the same texts in an unordered_map by identifier, read without lock.
// An iteration reads every string once; both sides must read the same texts.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "app/langue/Traduction.h"
#include "bench/Ratios.h"

namespace {
namespace banc_traductions {

struct TDonnees {
  kc::Intf<kc::IDictionnaireDeTraductions> Dictionnaire =
      kc::NouvelleInterface<kc::IDictionnaireDeTraductions, kc::TDictionnaireTraductions>(kc::kModuleProgramme);
  std::vector<uint32_t> Ids;
  std::unordered_map<uint32_t, std::string> Ancre;
  TDonnees() {
    const kc::TCarteChainesRessources carte = kc::AnalyserCarteChainesRessources(kc::CarteChainesRessourcesProgramme());
    for (const auto& d : carte.Definitions) {
      Ids.push_back(d.Id);
      Ancre[d.Id] = Dictionnaire->ChercherTraductionParIdRessource(d.Id, kc::kModuleProgramme);
    }
  }
};

TDonnees& Donnees() {
  static TDonnees d;
  return d;
}

// The nanoseconds of one read, and the texts of the last pass.
void Verifier(benchmark::State& etat, const std::vector<std::string>& textes) {
  etat.counters["ns_par_lecture"] = benchmark::Counter(
      static_cast<double>(textes.size()) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  kc::bench::VerifierResultat(etat, "textes", textes);
}

void Dictionnaire_ChercherParId(benchmark::State& etat) {
  TDonnees& d = Donnees();
  std::vector<std::string> textes(d.Ids.size());
  for (auto _ : etat) {
    for (size_t i = 0; i < d.Ids.size(); ++i)
      textes[i] = d.Dictionnaire->ChercherTraductionParIdRessource(d.Ids[i], kc::kModuleProgramme);
    benchmark::DoNotOptimize(textes.data());
  }
  Verifier(etat, textes);
}
void Ancre_ChercherParId(benchmark::State& etat) {
  TDonnees& d = Donnees();
  std::vector<std::string> textes(d.Ids.size());
  for (auto _ : etat) {
    for (size_t i = 0; i < d.Ids.size(); ++i) {
      auto it = d.Ancre.find(d.Ids[i]);
      textes[i] = it == d.Ancre.end() ? std::string() : it->second;
    }
    benchmark::DoNotOptimize(textes.data());
  }
  Verifier(etat, textes);
}

BENCHMARK(Dictionnaire_ChercherParId);
BENCHMARK(Ancre_ChercherParId);

}  // namespace banc_traductions
}  // namespace

KC_BENCHMARK_RATIOS({{"Dictionnaire_ChercherParId", "Ancre_ChercherParId"}})
