// The publisher's notification and an empty base transaction, each beside a
// plain anchor doing the same work in the same run; the ratios (ours / anchor)
// are printed at the end.
//   Notifier: a four-segment table event with 0, 1 and 20 subscribers at its
//   node (a sibling node keeps the tree three levels deep when there are none).
//   Transaction: an empty transaction begun and committed through
//   TSetupBaseXi over 150 tables.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/BaseXi.h"

namespace {

using namespace kc;
using VS = std::vector<std::string>;

const VS kChemin{"XICS", "TXiCours", "ApresModification", "12"};
const VS kVoisin{"XICS", "TXiCours", "ApresModification", "13"};

struct TAbonne {
  int64_t FAppels = 0;
  void Recevoir(TPublisher*, const VS& e, void*) { FAppels += static_cast<int64_t>(e.size()); }
};

void Notifier_Nous(benchmark::State& etat) {
  TPublisher p;
  std::vector<TAbonne> abonnes(static_cast<size_t>(etat.range(0)) + 1);
  p.Abonner(TypeCallbackNotification(&abonnes.back(), &TAbonne::Recevoir), kVoisin);
  for (int64_t i = 0; i < etat.range(0); ++i)
    p.Abonner(TypeCallbackNotification(&abonnes[static_cast<size_t>(i)], &TAbonne::Recevoir), kChemin);
  for (auto _ : etat) p.Notifier(kChemin, nullptr);
  benchmark::DoNotOptimize(abonnes.front().FAppels);
}
BENCHMARK(Notifier_Nous)->Arg(0)->Arg(1)->Arg(20);

// The anchor: callbacks by whole prefix in an ordered map; a notification
// looks every prefix up, deepest first, and calls a copy of its callbacks
// with the rest of the path.
void Notifier_Ancre(benchmark::State& etat) {
  using TCb = std::function<void(const VS&, void*)>;
  std::map<VS, std::vector<TCb>> arbre;
  std::vector<TAbonne> abonnes(static_cast<size_t>(etat.range(0)) + 1);
  auto cb = [](TAbonne* a) { return TCb([a](const VS& e, void*) { a->FAppels += static_cast<int64_t>(e.size()); }); };
  arbre[kVoisin].push_back(cb(&abonnes.back()));
  for (int64_t i = 0; i < etat.range(0); ++i) arbre[kChemin].push_back(cb(&abonnes[static_cast<size_t>(i)]));
  for (auto _ : etat) {
    for (size_t n = kChemin.size() + 1; n-- > 0;) {
      auto it = arbre.find(VS(kChemin.begin(), kChemin.begin() + static_cast<std::ptrdiff_t>(n)));
      if (it == arbre.end() || it->second.empty()) continue;
      std::vector<TCb> copie = it->second;
      const VS sous(kChemin.begin() + static_cast<std::ptrdiff_t>(n), kChemin.end());
      for (const auto& c : copie) c(sous, nullptr);
    }
  }
  benchmark::DoNotOptimize(abonnes.front().FAppels);
}
BENCHMARK(Notifier_Ancre)->Arg(0)->Arg(1)->Arg(20);

struct TypeLigne {
  uint32_t Ident = 0;
  uint32_t Valeur = 0;
};
BOOST_DESCRIBE_STRUCT(TypeLigne, (), (Ident, Valeur))

class TBase150 : public TBaseXi {
 public:
  TBase150() : TBaseXi(0) {}
  void CreerTables() override {
    for (int i = 0; i < 150; ++i) AjouterNouvelleTable<TXiClientServeur<TypeLigne>>();
  }
};

void Transaction_Nous(benchmark::State& etat) {
  auto base = TBaseXi::Creer<TBase150>();
  for (auto _ : etat) {
    TypeTransactionBaseXi t;
    TSetupBaseXi::DebuterTransaction(*base, t);
    TSetupBaseXi::ValiderTransaction(t);
  }
}
BENCHMARK(Transaction_Nous);

// The anchor: 150 tables that each push and pop a level mark, and the record
// of the tables in the transaction.
void Transaction_Ancre(benchmark::State& etat) {
  struct TTable {
    std::vector<size_t> FNiveaux;
    size_t FNbArticles = 0;
  };
  std::vector<TTable> tables(150);
  for (auto _ : etat) {
    std::vector<TTable*> t(tables.size());
    for (size_t i = 0; i < tables.size(); ++i) {
      tables[i].FNiveaux.push_back(tables[i].FNbArticles);
      t[i] = &tables[i];
    }
    for (TTable* x : t) x->FNiveaux.pop_back();
    benchmark::DoNotOptimize(t.data());
  }
}
BENCHMARK(Transaction_Ancre);

// Prints each run, then ours / anchor for every pair.
class TRapport : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) FTemps[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [nom, temps] : FTemps) {
      auto p = nom.find("_Nous");
      if (p == std::string::npos) continue;
      std::string ancre = nom;
      ancre.replace(p, 5, "_Ancre");
      auto it = FTemps.find(ancre);
      if (it != FTemps.end() && it->second > 0)
        std::printf("ratio %-24s %6.2f  (%.1f ns / %.1f ns)\n", nom.c_str(), temps / it->second, temps, it->second);
    }
  }

 private:
  std::map<std::string, double> FTemps;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRapport rapport;
  benchmark::RunSpecifiedBenchmarks(&rapport);
  benchmark::Shutdown();
  return 0;
}
