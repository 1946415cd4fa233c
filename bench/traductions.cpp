// A resource string read through the translation dictionary (its lock, the
// lookup by identifier and module, the copy of the text) against a plain
// anchor: the same texts in an unordered_map by identifier, read without lock.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "app/langue/Traduction.h"

namespace {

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

void Dictionnaire_ChercherParId(benchmark::State& etat) {
  TDonnees& d = Donnees();
  size_t i = 0;
  for (auto _ : etat) {
    benchmark::DoNotOptimize(d.Dictionnaire->ChercherTraductionParIdRessource(d.Ids[i], kc::kModuleProgramme));
    if (++i == d.Ids.size()) i = 0;
  }
}
void Ancre_ChercherParId(benchmark::State& etat) {
  TDonnees& d = Donnees();
  size_t i = 0;
  for (auto _ : etat) {
    auto it = d.Ancre.find(d.Ids[i]);
    benchmark::DoNotOptimize(it == d.Ancre.end() ? std::string() : it->second);
    if (++i == d.Ids.size()) i = 0;
  }
}

BENCHMARK(Dictionnaire_ChercherParId);
BENCHMARK(Ancre_ChercherParId);

}  // namespace

#include "bench/Ratios.h"
KC_BENCHMARK_MAIN_AVEC_RATIOS({{"Dictionnaire_ChercherParId", "Ancre_ChercherParId"}})
