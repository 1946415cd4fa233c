#pragma once
// The pairs of a benchmark file and the checks of their results. A file
// registers its pairs with `KC_BENCHMARK_RATIOS` at static initialisation;
// the main of the benchmarks' program (main.cpp) prints, after the usual
// report, the ratio of each pair whose two sides ran (real time per
// iteration, ours / anchor). A run that failed its checks makes the program
// answer 1.
//
// Each side of a pair hands what it computed to `VerifierResultat` under the
// pair's key: the first result kept is the reference, and a side whose
// result differs from it (other value, other bytes, other order) fails with
// the key in its message. A key belongs to the file that gives it: files of
// the same program may use the same key for pairs of their own. Doubles
// compare to 1e-9 relative, as ours and the anchor may add in another order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>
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
// against the first result given under `cle` by the same file (`fichier`,
// the caller's: a helper of a header passes on its caller's); fails the run
// when they differ. Answers whether they are the same.
template <class T>
bool VerifierResultat(benchmark::State& state, const std::string& cle, const T& resultat,
                      const char* fichier = __builtin_FILE()) {
  if (std::string_view(fichier).ends_with(".h")) {
    // A header's key would be shared by every file that uses the header.
    const std::string message = "clé \"" + cle + "\" donnée depuis l'en-tête " + std::string(fichier);
    if (!state.error_occurred()) state.SkipWithError(message.c_str());
    return false;
  }
  const std::string cleFichier = std::string(fichier) + " : " + cle;
  auto [it, nouveau] = detail::Reference().try_emplace(cleFichier, resultat);
  if (nouveau) return true;
  const T* reference = std::any_cast<T>(&it->second);
  if (reference && detail::MemeValeur(*reference, resultat)) return true;
  if (!state.error_occurred()) {
    const std::string message = "résultat différent de l'autre côté de la paire \"" + cleFichier + "\"";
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

// The pairs of one file (names as the report gives them: "BM_X/8",
// "BM_X/real_time"), and what the run does for the file before the
// measures (a registration the file's benchmarks need) and after them (a
// figure of its own printed after the ratios).
struct TPairesFichier {
  std::vector<std::pair<std::string, std::string>> Paires;
  void (*Avant)() = nullptr;
  void (*Apres)() = nullptr;
};

inline std::vector<TPairesFichier>& PairesEnregistrees() {
  static std::vector<TPairesFichier> p;
  return p;
}

inline bool EnregistrerPaires(std::vector<std::pair<std::string, std::string>> paires, void (*avant)() = nullptr,
                              void (*apres)() = nullptr) {
  PairesEnregistrees().push_back({std::move(paires), avant, apres});
  return true;
}

}  // namespace kc::bench

// KC_BENCHMARK_RATIOS({{"OURS", "ANCHOR"}, ...} [, before [, after]]): the
// file's pairs, registered at static initialisation under a name of their
// own (files compiled together each register theirs).
#define KC_BENCHMARK_RATIOS(...) KC_BENCHMARK_RATIOS_NOM(__COUNTER__, __VA_ARGS__)
#define KC_BENCHMARK_RATIOS_NOM(n, ...) KC_BENCHMARK_RATIOS_DEFINIR(n, __VA_ARGS__)
#define KC_BENCHMARK_RATIOS_DEFINIR(n, ...)                                              \
  namespace {                                                                            \
  [[maybe_unused]] const bool kcPaires##n = kc::bench::EnregistrerPaires(__VA_ARGS__); \
  }
