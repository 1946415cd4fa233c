// The publisher's notification and an empty base transaction, each beside a
// plain anchor doing the same work in the same run; each pair checks what both
// sides did (calls and path segments per subscriber and per notification; tables
// in the transaction, tables left open), and the ratios (ours / anchor) are
// printed at the end.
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

#include "bench/Ratios.h"
#include "model/BaseXi.h"

namespace {
namespace banc_base_xi {

using namespace kc;
using VS = std::vector<std::string>;

const VS kChemin{"XICS", "TXiCours", "ApresModification", "12"};
const VS kVoisin{"XICS", "TXiCours", "ApresModification", "13"};

struct TAbonne {
  int64_t FAppels = 0, FSegments = 0;
  void Recevoir(TPublisher*, const VS& e, void*) {
    ++FAppels;
    FSegments += static_cast<int64_t>(e.size());
  }
};

// Calls and segments received by each subscriber per notification.
void VerifierAbonnes(benchmark::State& etat, const std::vector<TAbonne>& abonnes) {
  const double n = static_cast<double>(etat.iterations());
  std::vector<double> parNotification;
  for (const TAbonne& a : abonnes) {
    parNotification.push_back(static_cast<double>(a.FAppels) / n);
    parNotification.push_back(static_cast<double>(a.FSegments) / n);
  }
  bench::VerifierResultat(etat, "notifier/" + std::to_string(etat.range(0)), parNotification);
}

void Notifier_Nous(benchmark::State& etat) {
  TPublisher p;
  std::vector<TAbonne> abonnes(static_cast<size_t>(etat.range(0)) + 1);
  p.Abonner(TypeCallbackNotification(&abonnes.back(), &TAbonne::Recevoir), kVoisin);
  for (int64_t i = 0; i < etat.range(0); ++i)
    p.Abonner(TypeCallbackNotification(&abonnes[static_cast<size_t>(i)], &TAbonne::Recevoir), kChemin);
  for (auto _ : etat) p.Notifier(kChemin, nullptr);
  benchmark::DoNotOptimize(abonnes.front().FAppels);
  VerifierAbonnes(etat, abonnes);
}
BENCHMARK(Notifier_Nous)->Arg(0)->Arg(1)->Arg(20);

// The anchor: callbacks by whole prefix in an ordered map; a notification
// looks every prefix up, deepest first, and calls a copy of its callbacks
// with the rest of the path.
void Notifier_Ancre(benchmark::State& etat) {
  using TCb = std::function<void(const VS&, void*)>;
  std::map<VS, std::vector<TCb>> arbre;
  std::vector<TAbonne> abonnes(static_cast<size_t>(etat.range(0)) + 1);
  auto cb = [](TAbonne* a) { return TCb([a](const VS& e, void*) { a->Recevoir(nullptr, e, nullptr); }); };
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
  VerifierAbonnes(etat, abonnes);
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
  size_t dansLaTransaction = 0;
  for (auto _ : etat) {
    TypeTransactionBaseXi t;
    TSetupBaseXi::DebuterTransaction(*base, t);
    dansLaTransaction = t.FTransactionsXi.size();
    TSetupBaseXi::ValiderTransaction(t);
  }
  size_t ouvertes = 0;
  for (TXiClientServeur_* table : base->Tables()) ouvertes += table->TransactionOuverte() != nullptr;
  bench::VerifierResultat(etat, "transaction", std::pair(dansLaTransaction, ouvertes));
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
  size_t dansLaTransaction = 0;
  for (auto _ : etat) {
    std::vector<TTable*> t(tables.size());
    for (size_t i = 0; i < tables.size(); ++i) {
      tables[i].FNiveaux.push_back(tables[i].FNbArticles);
      t[i] = &tables[i];
    }
    dansLaTransaction = t.size();
    for (TTable* x : t) x->FNiveaux.pop_back();
    benchmark::DoNotOptimize(t.data());
  }
  size_t ouvertes = 0;
  for (const TTable& table : tables) ouvertes += !table.FNiveaux.empty();
  bench::VerifierResultat(etat, "transaction", std::pair(dansLaTransaction, ouvertes));
}
BENCHMARK(Transaction_Ancre);

}  // namespace banc_base_xi
}  // namespace

KC_BENCHMARK_RATIOS({{"Notifier_Nous/0", "Notifier_Ancre/0"},
                     {"Notifier_Nous/1", "Notifier_Ancre/1"},
                     {"Notifier_Nous/20", "Notifier_Ancre/20"},
                     {"Transaction_Nous", "Transaction_Ancre"}})
