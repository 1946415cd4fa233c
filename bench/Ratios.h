#pragma once
// A benchmark main that prints, after the usual report, the ratio of each of
// our benchmarks to its plain anchor measured in the same run (real time per
// iteration, ours / anchor).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kc::bench {

class TRapporteurRatios : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0) Temps[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Temps;
};

inline int MainAvecRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& paires) {
  benchmark::Initialize(&argc, argv);
  TRapporteurRatios rapporteur;
  benchmark::RunSpecifiedBenchmarks(&rapporteur);
  for (const auto& [nous, ancre] : paires) {
    auto a = rapporteur.Temps.find(nous), b = rapporteur.Temps.find(ancre);
    if (a != rapporteur.Temps.end() && b != rapporteur.Temps.end() && b->second > 0)
      std::printf("ratio %s / %s = %.2f\n", nous.c_str(), ancre.c_str(), a->second / b->second);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace kc::bench

#define KC_BENCHMARK_MAIN_AVEC_RATIOS(...) \
  int main(int argc, char** argv) { return kc::bench::MainAvecRatios(argc, argv, __VA_ARGS__); }
