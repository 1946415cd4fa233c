#pragma once
// A benchmark main that prints, after the usual report, the ratio of each of
// our benchmarks to its plain anchor measured in the same run (real time per
// iteration, ours / anchor). A run that failed its checks makes the program
// answer 1.
//
// Each side of a pair hands what it computed to `VerifierResultat` under the
// pair's key: the first result kept is the reference, and a side whose
// result differs from it (other value, other bytes, other order) fails with
// the key in its message. Doubles compare to 1e-9 relative, as ours and the
// anchor may add in another order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace kc::bench {

namespace detail {

inline bool MemeValeur(double a, double b) {
  return a == b || std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}
template <class T>
bool MemeValeur(const T& a, const T& b);
template <class T, class U>
bool MemeValeur(const std::pair<T, U>& a, const std::pair<T, U>& b) {
  return MemeValeur(a.first, b.first) && MemeValeur(a.second, b.second);
}
template <class T>
bool MemeValeur(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!MemeValeur(a[i], b[i])) return false;
  return true;
}
template <class... T>
bool MemeValeur(const std::tuple<T...>& a, const std::tuple<T...>& b) {
  return std::apply([&](const T&... x) { return std::apply([&](const T&... y) { return (MemeValeur(x, y) && ...); }, b); },
                    a);
}
template <class T>
bool MemeValeur(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>)
    return MemeValeur(static_cast<double>(a), static_cast<double>(b));
  else
    return a == b;
}

inline std::map<std::string, std::any>& Reference() {
  static std::map<std::string, std::any> r;
  return r;
}

}  // namespace detail

// `resultat` (a value, a string of bytes, a vector, pair or tuple of them)
// against the first result given under `cle`; fails the run when they
// differ. Answers whether they are the same.
template <class T>
bool VerifierResultat(benchmark::State& state, const std::string& cle, const T& resultat) {
  auto [it, nouveau] = detail::Reference().try_emplace(cle, resultat);
  if (nouveau) return true;
  const T* reference = std::any_cast<T>(&it->second);
  if (reference && detail::MemeValeur(*reference, resultat)) return true;
  if (!state.error_occurred()) {
    const std::string message = "résultat différent de l'autre côté de la paire \"" + cle + "\"";
    state.SkipWithError(message.c_str());
  }
  return false;
}

// A 64-bit FNV-1a digest of values and texts in the order given, for a
// result too big to keep whole (a table of a million articles).
class TEmpreinte {
 public:
  void AjouterOctets(const void* p, size_t n) {
    const auto* o = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) FValeur = (FValeur ^ o[i]) * 0x100000001b3ull;
  }
  template <class T>
    requires std::is_arithmetic_v<T>
  void Ajouter(T v) {
    AjouterOctets(&v, sizeof v);
  }
  // The length first, so that "ab" + "c" differs from "a" + "bc".
  void Ajouter(std::string_view texte) {
    Ajouter(static_cast<uint64_t>(texte.size()));
    AjouterOctets(texte.data(), texte.size());
  }
  uint64_t Valeur() const { return FValeur; }
  friend bool operator==(const TEmpreinte&, const TEmpreinte&) = default;

 private:
  uint64_t FValeur = 0xcbf29ce484222325ull;
};

// Fails the run with `message` unless `condition` holds.
inline bool Verifier(benchmark::State& state, bool condition, const char* message) {
  if (!condition && !state.error_occurred()) state.SkipWithError(message);
  return condition;
}

class TRapporteurRatios : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.error_occurred)
        Echec = true;
      else if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        Temps[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Temps;
  bool Echec = false;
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
  if (rapporteur.Echec) std::printf("ÉCHEC : une mesure n'a pas passé ses vérifications\n");
  return rapporteur.Echec ? 1 : 0;
}

}  // namespace kc::bench

#define KC_BENCHMARK_MAIN_AVEC_RATIOS(...) \
  int main(int argc, char** argv) { return kc::bench::MainAvecRatios(argc, argv, __VA_ARGS__); }
