// Sorts of the display queries over real tables, each beside a plain anchor
// doing the same work in the same run:
// - TRequetesVisuEleve::Trier of 20,000 students on the name (many shared
//   names), against a std::sort of the same records on the collator's sort
//   keys of name and first name, then the number;
// - TRequetesVisuRessources::Trier of 5,000 groups, classes, TD and option
//   groups, against a std::sort of the same records on the sort keys of
//   (groups first, class name, partition name, own name, number).
// The anchors build their keys inside the timed loop, as the queries read
// their records there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench/Ratios.h"
#include "model/Eleves.h"
#include "platform/Collation.h"
#include "tests/model/VisuRessourcesEssai.h"

namespace {

using namespace kc;
using G = TypeGenreRessource;
using platform::TForceCollation;

const char* const kNoms[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand",
                             "Leroy", "Moreau", "Simon", "Laurent", "Lefèbvre", "Michel", "Garcia", "David",
                             "Bertrand", "Roux", "Vincent", "Fournier", "Morel", "Girard", "André", "Lefèvre",
                             "Mercier", "Dupont", "Lambert", "Bonnet", "François", "Martinez"};
const char* const kPrenoms[] = {"Léa", "Hugo", "Chloé", "Louis", "Emma", "Jules", "Inès", "Lucas", "Zoé",
                                "Gabriel", "Anaïs", "Noé", "Camille", "Éloïse", "Arthur", "Manon"};

struct TBanc : essai::TVisuEleves {
  std::vector<uint32_t> numerosEleves, numerosRessources;

  TBanc() {
    std::mt19937 aleas(42);
    for (int n = 0; n < 20000; ++n) {
      TypeEleve e;
      eleves->InitialiserArticle(e);
      e.Nom = kNoms[aleas() % std::size(kNoms)];
      // Names and first names repeat; the number keeps each pair unique.
      e.Prenom = std::string(kPrenoms[aleas() % std::size(kPrenoms)]) + " " + std::to_string(n);
      numerosEleves.push_back(eleves->Creer(e));
    }
    std::shuffle(numerosEleves.begin(), numerosEleves.end(), aleas);
    // 500 classes with two TD partitions of 3 groups and 2 options each,
    // and 500 groups: 5,000 resources.
    for (int c = 0; c < 500; ++c) {
      const uint32_t classe = Ressource(G::Classe, std::string(kNoms[aleas() % std::size(kNoms)]) + " " +
                                                       std::to_string(c));
      numerosRessources.push_back(classe);
      for (int p = 0; p < 2; ++p) {
        const uint32_t partition = Partition(classe, "Partition " + std::to_string(p));
        for (int t = 0; t < 3; ++t) {
          const std::string nom = "TD" + std::to_string(aleas() % 100) + " " + std::to_string(c) + "-" +
                                  std::to_string(3 * p + t);
          const uint32_t td = Ressource(G::TD, nom);
          DansPartition(td, partition);
          numerosRessources.push_back(td);
        }
      }
      const uint32_t options = Partition(classe, "");
      for (int o = 0; o < 2; ++o) {
        const std::string nom =
            std::string(kPrenoms[aleas() % std::size(kPrenoms)]) + " " + std::to_string(c) + "-" + std::to_string(o);
        const uint32_t option = Ressource(G::Option, nom);
        DansPartition(option, options);
        numerosRessources.push_back(option);
      }
      const std::string groupe = "Groupe " + std::to_string(aleas() % 1000) + " " + std::to_string(c);
      numerosRessources.push_back(Ressource(G::Groupe, groupe));
    }
    std::shuffle(numerosRessources.begin(), numerosRessources.end(), aleas);
  }
};

TBanc& Banc() {
  static TBanc banc;
  return banc;
}

std::string Clef(const std::string& texte) { return platform::ClefDeTri(TForceCollation::Secondaire, texte); }

void BM_TriEleves(benchmark::State& state) {
  TBanc& b = Banc();
  for (auto _ : state) benchmark::DoNotOptimize(b.visuEleve->Trier(b.numerosEleves, TypeParamChampTri::CT_Nom));
}

void BM_TriElevesAncre(benchmark::State& state) {
  TBanc& b = Banc();
  for (auto _ : state) {
    std::vector<std::tuple<std::string, std::string, uint32_t>> v;
    v.reserve(b.numerosEleves.size());
    for (uint32_t n : b.numerosEleves) {
      const TypeEleve* e = b.eleves->Donnees(n);
      v.emplace_back(Clef(e->Nom), Clef(e->Prenom), n);
    }
    std::sort(v.begin(), v.end());
    std::vector<uint32_t> numeros;
    numeros.reserve(v.size());
    for (const auto& t : v) numeros.push_back(std::get<2>(t));
    benchmark::DoNotOptimize(numeros);
  }
}

void BM_TriRessources(benchmark::State& state) {
  TBanc& b = Banc();
  for (auto _ : state) benchmark::DoNotOptimize(b.visuRessources->Trier(b.numerosRessources, 0, 0));
}

void BM_TriRessourcesAncre(benchmark::State& state) {
  TBanc& b = Banc();
  for (auto _ : state) {
    std::vector<std::tuple<bool, std::string, uint32_t, std::string, std::string, uint32_t>> v;
    v.reserve(b.numerosRessources.size());
    for (uint32_t n : b.numerosRessources) {
      const TypeRessource* r = b.ressources->Donnees(n);
      if (r->Genre == G::Groupe) {
        v.emplace_back(false, Clef(r->Nom), 0, std::string(), std::string(), n);
        continue;
      }
      uint32_t classe = n;
      std::string partition;
      if (r->Genre != G::Classe) {
        const TypePartition* p = b.partitions->Donnees(b.relationsPartition->GetNumeroPartition(n));
        classe = p->NumeroClasse;
        partition = Clef(p->Nom.empty() ? std::string(43, 'z') : p->Nom);
      }
      v.emplace_back(true, Clef(b.ressources->Donnees(classe)->Nom), classe, partition,
                     r->Genre == G::Classe ? std::string() : Clef(r->Nom), n);
    }
    std::sort(v.begin(), v.end());
    std::vector<uint32_t> numeros;
    numeros.reserve(v.size());
    for (const auto& t : v) numeros.push_back(std::get<5>(t));
    benchmark::DoNotOptimize(numeros);
  }
}

BENCHMARK(BM_TriEleves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriElevesAncre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriRessources)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriRessourcesAncre)->Unit(benchmark::kMillisecond);

}  // namespace

KC_BENCHMARK_MAIN_AVEC_RATIOS({{"BM_TriEleves", "BM_TriElevesAncre"}, {"BM_TriRessources", "BM_TriRessourcesAncre"}})
