// The whole computation of the link cache against a plain anchor.
// A base of 3,000 students in 40 classes of 5 TD groups each (200 TD): each
// student is in one class, one TD group of it and, one time in three, a TD
// group of another class; links by students on in every class and between
// classes. Ours: TCacheLiens::CalculerTout, its automatic links read back.
// Anchor: each resource's students as a sorted vector, and every pair of
// classes and TD groups (a class with its own TD left out) whose vectors
// meet. Both must give the same pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/Ratios.h"
#include "placement/CacheLiens.h"
#include "tests/model/BaseEssai.h"

namespace {
namespace banc_cache_liens {

using kc::TypeGenreRessource;
using Paires = std::vector<std::pair<uint32_t, uint32_t>>;

constexpr int kClasses = 40;
constexpr int kTDParClasse = 5;
constexpr int kEleves = 3000;

struct TBaseLiens : ::essai::TBaseEssai {
  std::vector<uint32_t> classes;
  std::vector<std::vector<uint32_t>> td;  // per class
  TBaseLiens() {
    configuration.SetGestionParEleves(true);
    configuration.SetLienSelonElevesAutresClasses(true);
    std::mt19937 alea(20250301);
    for (int c = 0; c < kClasses; ++c) {
      const uint32_t classe = Ressource(G::Classe, "C" + std::to_string(c));
      ModifierRessource(classe, [](kc::TypeRessource& r) { r.LiensSelonEleves = true; });
      classes.push_back(classe);
      const uint32_t partition = Partition(classe, "Groupes");
      td.emplace_back();
      for (int t = 0; t < kTDParClasse; ++t) {
        const uint32_t g = Ressource(G::TD, "C" + std::to_string(c) + "-" + std::to_string(t));
        Relier(classe, g);
        DansPartition(g, partition);
        td.back().push_back(g);
      }
    }
    for (int e = 0; e < kEleves; ++e) {
      const uint32_t eleve = Eleve("E" + std::to_string(e));
      const size_t c = static_cast<size_t>(e % kClasses);
      Membre(eleve, classes[c]);
      Membre(eleve, td[c][alea() % kTDParClasse]);
      if (alea() % 3 == 0) {
        const size_t autre = (c + 1 + alea() % (kClasses - 1)) % kClasses;
        Membre(eleve, td[autre][alea() % kTDParClasse]);
      }
    }
  }
};

TBaseLiens& Base() {
  static TBaseLiens base;
  return base;
}

void Verifier(benchmark::State& etat, Paires paires) {
  std::sort(paires.begin(), paires.end());
  kc::bench::VerifierResultat(etat, "paires", paires);
}

void Cache_CalculerTout(benchmark::State& etat) {
  TBaseLiens& b = Base();
  kc::TCacheLiens* cache = kc::GetCacheLiens(b.racine.get());
  if (!cache) cache = kc::TCacheLiens::Creer(nullptr, nullptr, nullptr, b.racine.get());
  for (auto _ : etat) cache->CalculerTout();
  Paires paires;
  kc::TXiLiensCalcules* t = cache->XiLiensCalcules();
  for (uint32_t n : t->Numeros())
    if (t->Donnees(n)->EstLienAuto) paires.emplace_back(t->Donnees(n)->NumeroRessource1, t->Donnees(n)->NumeroRessource2);
  Verifier(etat, paires);
}

void Ancre_CalculerTout(benchmark::State& etat) {
  TBaseLiens& b = Base();
  Paires paires;
  for (auto _ : etat) {
    // Each class and TD group with its sorted students and its class.
    struct Groupe {
      uint32_t numero, classe;
      std::vector<uint32_t> eleves;
    };
    std::vector<Groupe> groupes;
    for (size_t c = 0; c < b.classes.size(); ++c) {
      groupes.push_back({b.classes[c], b.classes[c], {}});
      for (uint32_t g : b.td[c]) groupes.push_back({g, b.classes[c], {}});
    }
    std::sort(groupes.begin(), groupes.end(), [](const Groupe& x, const Groupe& y) { return x.numero < y.numero; });
    for (Groupe& g : groupes) {
      for (uint32_t n : b.membres->Numeros())
        if (b.membres->Donnees(n)->NumeroRessource == g.numero) g.eleves.push_back(b.membres->Donnees(n)->NumeroEleve);
      std::sort(g.eleves.begin(), g.eleves.end());
    }
    paires.clear();
    for (size_t i = 0; i < groupes.size(); ++i)
      for (size_t j = i + 1; j < groupes.size(); ++j) {
        const Groupe& x = groupes[i];
        const Groupe& y = groupes[j];
        // A class and its own TD group are tied without a link.
        if ((x.numero == x.classe && y.classe == x.numero) || (y.numero == y.classe && x.classe == y.numero))
          continue;
        auto a = x.eleves.begin(), z = y.eleves.begin();
        while (a != x.eleves.end() && z != y.eleves.end() && *a != *z) (*a < *z ? ++a : ++z);
        if (a != x.eleves.end() && z != y.eleves.end()) paires.emplace_back(x.numero, y.numero);
      }
    benchmark::DoNotOptimize(paires.data());
  }
  Verifier(etat, paires);
}

BENCHMARK(Cache_CalculerTout)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_CalculerTout)->Unit(benchmark::kMillisecond);

}  // namespace banc_cache_liens
}  // namespace

KC_BENCHMARK_RATIOS({{"Cache_CalculerTout", "Ancre_CalculerTout"}})
