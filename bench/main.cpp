// The main of the benchmarks' program (kc_bancs): runs the benchmarks the
// command line selects, then prints the ratio of each registered pair whose
// two sides ran ("ratio OURS / ANCHOR = r"). Answers 1 when a measure failed
// its checks, or when a run of every benchmark left a pair without one of its
// sides (a name that no benchmark reports: renamed, or mistyped).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/Ratios.h"

namespace {

class TRapporteurRatios : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      Vus.insert(r.benchmark_name());
      if (r.error_occurred)
        Echec = true;
      else if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        Temps[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Temps;
  std::set<std::string> Vus;  // every benchmark reported, failed or not
  bool Echec = false;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::vector<kc::bench::TPairesFichier>& fichiers = kc::bench::PairesEnregistrees();
  for (const auto& f : fichiers)
    if (f.Avant) f.Avant();
  TRapporteurRatios rapporteur;
  benchmark::RunSpecifiedBenchmarks(&rapporteur);
  const std::string filtre = benchmark::GetBenchmarkFilter();
  const bool tous = !rapporteur.Vus.empty() && (filtre.empty() || filtre == "." || filtre == "all");
  for (const auto& f : fichiers)
    for (const auto& [nous, ancre] : f.Paires) {
      auto a = rapporteur.Temps.find(nous), b = rapporteur.Temps.find(ancre);
      if (a != rapporteur.Temps.end() && b != rapporteur.Temps.end() && b->second > 0)
        std::printf("ratio %s / %s = %.2f\n", nous.c_str(), ancre.c_str(), a->second / b->second);
      if (tous && (!rapporteur.Vus.contains(nous) || !rapporteur.Vus.contains(ancre))) {
        std::printf("paire sans l'un de ses côtés : %s / %s\n", nous.c_str(), ancre.c_str());
        rapporteur.Echec = true;
      }
    }
  for (const auto& f : fichiers)
    if (f.Apres) f.Apres();
  benchmark::Shutdown();
  if (rapporteur.Echec) std::printf("ÉCHEC : une mesure n'a pas passé ses vérifications\n");
  return rapporteur.Echec ? 1 : 0;
}
