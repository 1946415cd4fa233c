// The users table's login index (case and accents ignored): building it
// over 10,000 users, then 10,000 look-ups, beside a plain anchor that
// unscrambles and normalises the same logins, sorts them and searches them
// with a binary search. Both sides must give the same numbers in the same
// order (the index's order; the numbers found).
#include <algorithm>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "core/xi/TablesUtilisateurs.h"

namespace {
namespace banc_logins_utilisateurs {

using namespace kc;

constexpr int kNb = 10000;

// The product modulo the prime 100003 spreads the numbers without repeating one for i below kNb,
// so every login is distinct and the input is unsorted. For i = 13, 102947 % 100003 gives
// "prof2944"; multiples of 3 get the accented prefix. The largest product, about 79 million, fits
// an int.
std::string TexteLogin(int i) { return (i % 3 == 0 ? "Élève" : "prof") + std::to_string(i * 7919 % 100003); }

// Built on the first call and then shared by the benchmarks, so both sides of a pair work on the
// same users in the same order.
const std::vector<TypeUtilisateur>& Utilisateurs() {
  static const std::vector<TypeUtilisateur> v = [] {
    std::vector<TypeUtilisateur> r(kNb);
    for (int i = 0; i < kNb; ++i) {
      r[i].LoginUtilisateur.SetValeurEnClair(TexteLogin(i));
      r[i].Nom = "Nom" + std::to_string(i);
    }
    return r;
  }();
  return v;
}

const std::vector<TypeLoginChiffre>& Recherches() {
  static const std::vector<TypeLoginChiffre> v = [] {
    std::vector<TypeLoginChiffre> r(kNb);
    for (int i = 0; i < kNb; ++i) {
      // 31 and 10000 have no common factor, so each user is looked up exactly once, in a scattered
      // order. i = 1 takes user 31, "prof45483", searched as "Prof45483" so that a match depends
      // on ignoring case.
      std::string t = TexteLogin((i * 31) % kNb);
      if (t[0] == 'p') t[0] = 'P';
      r[i].SetValeurEnClair(t);
      r[i].FModeComparaison = 3;
    }
    return r;
  }();
  return v;
}

// A table filled without indexes; the login index is declared on it.
class TXiLogins : public TXiClientServeur<TypeUtilisateur> {
 public:
  TXiLogins() : TXiClientServeur<TypeUtilisateur>(0) {}
};

// Only the comparator, the index declaration and the first look-up are timed; filling and freeing
// the table happen while the clock is paused.
void BM_IndexLogins(benchmark::State& state) {
  std::vector<uint32_t> ordre;
  for (auto _ : state) {
    state.PauseTiming();
    auto* t = new TXiLogins();
    for (const TypeUtilisateur& u : Utilisateurs()) t->Inserer(&u);
    state.ResumeTiming();
    t->ModifierInfosChamps().RemplacerComparateur("LoginUtilisateur", [](const void* a, const void* b) -> int32_t {
      return TypeLoginChiffre::ComparerPourIndex(*static_cast<const TypeLoginChiffre*>(a),
                                                 *static_cast<const TypeLoginChiffre*>(b), 3);
    });
    auto* index = t->DeclarerIndex(true, {"LoginUtilisateur"});
    // Without this look-up the placing of the entries would be left out of the measure.
    benchmark::DoNotOptimize(index->ChercherNumero(Utilisateurs()[0]));  // places the entries
    state.PauseTiming();
    // Read before Free, while the table and its index still exist.
    ordre = index->TousLesNumeros();
    t->Free();
    state.ResumeTiming();
  }
  bench::VerifierResultat(state, "index", ordre);
}

void BM_IndexLogins_Ancre(benchmark::State& state) {
  std::vector<std::pair<std::string, uint32_t>> cles;
  for (auto _ : state) {
    cles = {};
    cles.reserve(kNb);
    uint32_t n = 0;
    for (const TypeUtilisateur& u : Utilisateurs()) {
      // Works on a copy, as the shared users are const. The mode is the same 3 that the index's
      // comparator passes, so both sides compare alike.
      TypeLoginChiffre l = u.LoginUtilisateur;
      l.FModeComparaison = 3;
      // Numbers run from 1 in insertion order, to be compared with those the table gives.
      cles.emplace_back(l.LoginEnClairNormalise(), ++n);
    }
    std::stable_sort(cles.begin(), cles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // No two logins are equal, so this scan goes through the whole sorted list.
    benchmark::DoNotOptimize(std::adjacent_find(cles.begin(), cles.end(),
                                                [](const auto& a, const auto& b) { return a.first == b.first; }));
  }
  std::vector<uint32_t> ordre;
  for (const auto& c : cles) ordre.push_back(c.second);
  bench::VerifierResultat(state, "index", ordre);
}

void BM_RechercheLogins(benchmark::State& state) {
  auto* t = new TXiUtilisateur(nullptr);
  for (TypeUtilisateur u : Utilisateurs()) t->Creer(u);
  // Calling Recherches() here also builds the searched logins before the timed loop starts.
  std::vector<uint32_t> trouves(Recherches().size());
  for (auto _ : state) {
    for (size_t i = 0; i < trouves.size(); ++i) trouves[i] = t->ChercherNumeroParLogin(Recherches()[i]);
    benchmark::DoNotOptimize(trouves.data());
  }
  t->Free();
  bench::VerifierResultat(state, "recherche", trouves);
}

void BM_RechercheLogins_Ancre(benchmark::State& state) {
  std::vector<std::pair<std::string, uint32_t>> cles;
  uint32_t n = 0;
  for (const TypeUtilisateur& u : Utilisateurs()) {
    TypeLoginChiffre l = u.LoginUtilisateur;
    l.FModeComparaison = 3;
    cles.emplace_back(l.LoginEnClairNormalise(), ++n);
  }
  // Sorted once, outside the measure: only the searches are timed.
  std::sort(cles.begin(), cles.end());
  std::vector<uint32_t> trouves(Recherches().size());
  for (auto _ : state) {
    for (size_t i = 0; i < trouves.size(); ++i) {
      std::string k = Recherches()[i].LoginEnClairNormalise();
      auto it = std::lower_bound(cles.begin(), cles.end(), k, [](const auto& e, const std::string& c) { return e.first < c; });
      // lower_bound may stop on the next greater key or at the end, hence the equality test; 0
      // means not found. "Prof45483" finds user index 31, so number 32.
      trouves[i] = it != cles.end() && it->first == k ? it->second : 0u;
    }
    benchmark::DoNotOptimize(trouves.data());
  }
  bench::VerifierResultat(state, "recherche", trouves);
}

BENCHMARK(BM_IndexLogins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexLogins_Ancre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RechercheLogins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RechercheLogins_Ancre)->Unit(benchmark::kMillisecond);

}  // namespace banc_logins_utilisateurs
}  // namespace

// These names carry no "/real_time" suffix because the benchmarks above are registered without
// UseRealTime.
KC_BENCHMARK_RATIOS({{"BM_IndexLogins", "BM_IndexLogins_Ancre"},
                     {"BM_RechercheLogins", "BM_RechercheLogins_Ancre"}})
