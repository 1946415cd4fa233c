// The course relations of one resource meeting a set of weeks, over 200,000
// relations (2,000 resources, 100 relations each), against a plain anchor
// doing the same work: the relations in a vector sorted by resource and
// course, an equal_range per resource, the weeks tested on each.
// And the number-to-week-set map over 1,000 keys (AjouterDomaine of every
// key, EnleverDomaine, GetCouples) against a std::map of 64-bit masks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "bench/Ratios.h"
#include "model/AssociationCardinalDomaine.h"
#include "model/RelationsCours.h"

namespace {
namespace banc_relations_cours {

using kc::TypeDomaine;

// Both pairs draw their input from fixed seeds into static vectors, so each side works on the same
// relations or the same keys. Each timed loop does the whole job, and its result is then flattened
// into a plain vector for VerifierResultat. Order counts in that comparison: the anchors must list
// relations and keys in the same order as the classes they stand beside.
constexpr uint32_t kRessources = 2000;
constexpr uint32_t kParRessource = 100;
constexpr uint32_t kCles = 1000;

TypeDomaine Semaines(int debut, int fin) {
  TypeDomaine d;
  d.AjouterIntervalle(debut, fin);
  return d;
}

// Numero stays 0 in the shared vector; the anchor fills it in its own copy.
struct TRelation {
  uint32_t Ressource, Cours, Numero;
  TypeDomaine Domaine;
};

const std::vector<TRelation>& Relations() {
  static const std::vector<TRelation> v = [] {
    std::vector<TRelation> r;
    std::mt19937 alea(42);
    // The resource is drawn at random, so kParRessource is an average and not an exact count. The
    // course number is unique, which leaves no ties when sorting by resource and course.
    for (uint32_t i = 0; i < kRessources * kParRessource; ++i) {
      const int debut = 1 + static_cast<int>(alea() % 52);
      // Spans of 1 to 8 weeks, cut at the year's end: a start at 50 with a draw of 7 gives 57,
      // brought back to 52.
      const int fin = std::min(52, debut + static_cast<int>(alea() % 8));
      r.push_back({1 + static_cast<uint32_t>(alea() % kRessources), 1 + i, 0, Semaines(debut, fin)});
    }
    return r;
  }();
  return v;
}

const TypeDomaine kCherche = Semaines(20, 24);

// The links' table alone: its references are not declared.
struct TTableRelations {
  kc::TPossede<kc::TXiRelationCours> table{kc::Nouveau<kc::TXiRelationCours>(nullptr, nullptr)};
  TTableRelations() {
    // Records are created in the order of Relations(), which the anchor relies on to work out
    // their numbers.
    for (const TRelation& r : Relations()) {
      kc::TypeRelationCours rel;
      table->InitialiserArticle(rel);
      rel.NumeroRessource = r.Ressource;
      rel.NumeroCours = r.Cours;
      rel.DomaineRelation = r.Domaine;
      table->Creer(rel);
    }
  }
};

void Relations_SurDomaine(benchmark::State& etat) {
  // Static, so the table is filled once even if the library calls this function several times.
  static TTableRelations t;
  for (auto _ : etat) {
    size_t n = 0;
    for (uint32_t res = 1; res <= kRessources; ++res)
      n += t.table->GetRelationsDeRessourceSurDomaine(res, kCherche).size();
    benchmark::DoNotOptimize(n);
  }
  std::vector<uint32_t> tout;  // every resource's relations, once more outside the measure
  for (uint32_t res = 1; res <= kRessources; ++res)
    for (uint32_t r : t.table->GetRelationsDeRessourceSurDomaine(res, kCherche)) tout.push_back(r);
  kc::bench::VerifierResultat(etat, "relations", tout);
  // An item is one resource queried, not one relation found.
  etat.SetItemsProcessed(etat.iterations() * kRessources);
}

void Ancre_SurDomaine(benchmark::State& etat) {
  std::vector<TRelation> v = Relations();
  // Numbering comes before the sort: a number stands for the creation rank in the table, counted
  // from 1, and it is what gets compared at the end.
  for (size_t i = 0; i < v.size(); ++i) v[i].Numero = static_cast<uint32_t>(i + 1);
  std::sort(v.begin(), v.end(), [](const TRelation& a, const TRelation& b) {
    return std::tie(a.Ressource, a.Cours) < std::tie(b.Ressource, b.Cours);
  });
  std::vector<uint32_t> tout;
  for (auto _ : etat) {
    size_t n = 0;
    tout.clear();
    for (uint32_t res = 1; res <= kRessources; ++res) {
      // Only Ressource matters in the probe, as the comparator ignores the rest. This holds
      // because the vector is sorted by resource first; a resource without relations gives an
      // empty range.
      auto [debut, fin] =
          std::equal_range(v.begin(), v.end(), TRelation{res, 0, 0, {}},
                           [](const TRelation& a, const TRelation& b) { return a.Ressource < b.Ressource; });
      // A vector per resource, as the query returns one per call, so that both sides pay for
      // building it.
      std::vector<uint32_t> r;
      for (auto it = debut; it != fin; ++it)
        if (!it->Domaine.EstDisjoint(kCherche)) r.push_back(it->Numero);
      n += r.size();
      tout.insert(tout.end(), r.begin(), r.end());
    }
    benchmark::DoNotOptimize(n);
  }
  kc::bench::VerifierResultat(etat, "relations", tout);
  etat.SetItemsProcessed(etat.iterations() * kRessources);
}

const std::vector<std::pair<uint32_t, TypeDomaine>>& Ajouts() {
  static const std::vector<std::pair<uint32_t, TypeDomaine>> v = [] {
    std::vector<std::pair<uint32_t, TypeDomaine>> r;
    std::mt19937 alea(7);
    for (uint32_t i = 0; i < kCles; ++i) {
      const int debut = 1 + static_cast<int>(alea() % 52);
      const int fin = std::min(52, debut + static_cast<int>(alea() % 12));
      // Keys span the full 32 bits. Should one come twice, both sides merge its weeks.
      r.push_back({static_cast<uint32_t>(alea()), Semaines(debut, fin)});
    }
    return r;
  }();
  return v;
}
// Removing these weeks drops some keys altogether: weeks 3 to 9 leave nothing, while 8 to 14 leave
// 11 to 14.
const TypeDomaine kEnleve = Semaines(1, 10);

void Association_AjouterEnleverCouples(benchmark::State& etat) {
  kc::TypeCardinalDomaineDynArray couples;
  for (auto _ : etat) {
    // A new map per iteration, since EnleverDomaine changes it; its construction is part of the
    // measure.
    kc::TPossede<kc::TAssociationCardinalDomaine> m(kc::Nouveau<kc::TAssociationCardinalDomaine>());
    for (const auto& [cle, d] : Ajouts()) m->AjouterDomaine(cle, d);
    m->EnleverDomaine(kEnleve);
    couples = m->GetCouples();
    benchmark::DoNotOptimize(couples.size());
  }
  std::vector<std::pair<uint32_t, uint64_t>> resultat;
  // Reduced to masks so that the result has the same type as the anchor's.
  for (const kc::TypeCardinalDomaine& c : couples) resultat.emplace_back(c.Numero, c.Domaine.Masque());
  kc::bench::VerifierResultat(etat, "couples", resultat);
  etat.SetItemsProcessed(etat.iterations() * kCles);
}

void Ancre_AjouterEnleverCouples(benchmark::State& etat) {
  std::vector<std::pair<uint32_t, uint64_t>> resultat;
  for (auto _ : etat) {
    std::map<uint32_t, uint64_t> m;
    for (const auto& [cle, d] : Ajouts()) {
      // count() comes first because m[cle] alone would insert an empty entry for a new key.
      const uint64_t v = (m.count(cle) ? m[cle] : 0) | d.Masque();
      if (v) m[cle] = v;
    }
    for (auto it = m.begin(); it != m.end();) {
      it->second &= ~kEnleve.Masque();
      // erase returns the following element, so the iterator stays valid when an emptied key goes.
      it = it->second ? std::next(it) : m.erase(it);
    }
    // The std::map yields keys in ascending order, so GetCouples has to do the same for the
    // results to agree.
    std::vector<std::pair<uint32_t, uint64_t>> couples(m.begin(), m.end());
    benchmark::DoNotOptimize(couples.size());
    resultat = std::move(couples);
  }
  kc::bench::VerifierResultat(etat, "couples", resultat);
  etat.SetItemsProcessed(etat.iterations() * kCles);
}

BENCHMARK(Relations_SurDomaine)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_SurDomaine)->Unit(benchmark::kMillisecond);
BENCHMARK(Association_AjouterEnleverCouples)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_AjouterEnleverCouples)->Unit(benchmark::kMicrosecond);

}  // namespace banc_relations_cours
}  // namespace

// Each pair names the measured class first and its anchor second, spelled as the functions
// registered above.
KC_BENCHMARK_RATIOS({{"Relations_SurDomaine", "Ancre_SurDomaine"},
                     {"Association_AjouterEnleverCouples", "Ancre_AjouterEnleverCouples"}})
