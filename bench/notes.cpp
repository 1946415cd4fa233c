// Marks: the weighted average of 30 and of 300 marks (coefficients, optional
// and bonus marks, extremes, a rounding rule), the median of 300 marks, and
// the operations of the mark arithmetic, each beside a plain anchor doing the
// same work on doubles or on whole hundredths. Each pair checks the same
// results: the marks as 8.8 values (the anchors write their hundredths back
// that way), the sums of a pass over the pairs of values.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/Ratios.h"
#include "model/CalculMoyenne.h"

namespace {
namespace banc_notes {

using namespace kc;

class TRequetes : public TRequetesCPCalculMoyenne {
 public:
  uint16_t GetBareme() override { return 0x1400; }
};

struct TEntree {
  uint16_t note, coef;
  bool facultative, bonus;
};

std::vector<TEntree> Entrees(size_t n) {
  std::mt19937 g(static_cast<uint32_t>(n));
  std::vector<TEntree> v(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t entier = g() % 20;
    v[i].note = ComposerNote(entier, g() % 100);
    v[i].coef = std::array<uint16_t, 4>{0x0100, 0x0200, 0x0132, 0x0032}[g() % 4];
    v[i].facultative = i % 7 == 3;
    v[i].bonus = i % 11 == 5;
  }
  return v;
}

TypeTableauDeNotes Table(TRequetes& q, const std::vector<TEntree>& v) {
  TypeTableauDeNotes t;
  InitialiserTableauDeNotes(t);
  for (const auto& e : v) q.AjouterNote(e.note, e.coef, e.facultative, e.bonus, false, 0x1400, false, t);
  return t;
}

// Whole hundredths as a mark or a fixed-point value: integer part * 256 +
// hundredths.
uint32_t EnNote(uint32_t centiemes) { return (centiemes / 100) << 8 | centiemes % 100; }
uint32_t Centiemes(uint16_t n) { return (n >> 8) * 100u + (n & 0xFF); }

void BM_Moyenne(benchmark::State& state) {
  TRequetes q;
  const auto t = Table(q, Entrees(static_cast<size_t>(state.range(0))));
  uint16_t moyenne = 0;
  for (auto _ : state) {
    moyenne = q.Moyenne(t, true, 0x0200, 0x0032, TypeArrondi::DemiPointLePlusProche);
    benchmark::DoNotOptimize(&moyenne);
  }
  bench::VerifierResultat(state, "moyenne/" + std::to_string(state.range(0)), moyenne);
}
// The same average on whole hundredths, for these marks (all on the base
// scale 20, none limited to marks above 10): the ordinary marks with the
// best one's coefficient times 2 and the worst one's times 0.5 (the best
// first; among equal marks the first of greatest coefficient), and the
// points above 10 of each bonus mark above 10, times its coefficient, added
// to the sum but not to the coefficients. When there are optional marks, a
// second sum over the ordinary marks and every optional mark above that
// first average (an optional mark that is also a bonus mark counting as a
// bonus), the extremes chosen among them, the bonus marks again. Products
// are truncated to hundredths (the factors of the extremes as reals, plus
// 0.01), quotients rounded to the hundredth; the result is rounded to the
// nearest half point, halves up, and capped at 20.
void BM_Moyenne_Ancre(benchmark::State& state) {
  struct TNote {
    uint32_t note, coef;
    bool facultative, bonus;
  };
  std::vector<TNote> v;
  for (const auto& e : Entrees(static_cast<size_t>(state.range(0))))
    v.push_back({Centiemes(e.note), Centiemes(e.coef), e.facultative, e.bonus});
  auto produit = [](uint32_t a, uint32_t b) { return a * b / 100; };
  auto quotient = [](uint32_t a, uint32_t b) { return a / b * 100 + (a % b * 100 + b / 2) / b; };
  auto parReel = [](uint32_t a, double facteur) {
    const double x = a / 100.0 * facteur;
    const uint32_t e = uint32_t(x), c = uint32_t((x - e) * 100 + 0.01);
    return e * 100 + c;
  };
  // The best and then the worst of the marks that are not bonus marks.
  auto extremes = [&](std::vector<TNote>& w) {
    size_t meilleure = w.size(), pire = w.size();
    for (size_t i = 0; i < w.size(); ++i)
      if (!w[i].bonus && (meilleure == w.size() || w[i].note > w[meilleure].note ||
                          (w[i].note == w[meilleure].note && w[i].coef > w[meilleure].coef)))
        meilleure = i;
    w[meilleure].coef = parReel(w[meilleure].coef, 2.0);
    for (size_t i = 0; i < w.size(); ++i)
      if (!w[i].bonus && (pire == w.size() || w[i].note < w[pire].note ||
                          (w[i].note == w[pire].note && w[i].coef > w[pire].coef)))
        pire = i;
    w[pire].coef = parReel(w[pire].coef, 0.5);
  };
  auto moyenneDe = [&](const std::vector<TNote>& w) {
    uint32_t s = 0, sc = 0;
    for (const TNote& n : w)
      if (!n.bonus) {
        s += produit(n.note, n.coef);
        sc += n.coef;
      } else if (n.note > 1000) {
        s += produit(n.note - 1000, n.coef);
      }
    return quotient(s, sc);
  };
  uint16_t moyenne = 0;
  for (auto _ : state) {
    std::vector<TNote> ordinaires, bonus, w;
    bool facultatives = false;
    for (const TNote& n : v) {
      if (!n.facultative && !n.bonus) ordinaires.push_back(n);
      if (n.bonus && n.note > 1000) bonus.push_back(n);
      facultatives = facultatives || n.facultative;
    }
    w = ordinaires;
    extremes(w);
    w.insert(w.end(), bonus.begin(), bonus.end());
    uint32_t resultat = moyenneDe(w);
    if (facultatives) {
      w = ordinaires;
      for (const TNote& n : v)
        if (n.facultative && n.note > resultat) w.push_back(n);
      extremes(w);
      w.insert(w.end(), bonus.begin(), bonus.end());
      resultat = moyenneDe(w);
    }
    moyenne = static_cast<uint16_t>(EnNote(std::min<uint32_t>(2000, (resultat + 25) / 50 * 50)));
    benchmark::DoNotOptimize(&moyenne);
  }
  bench::VerifierResultat(state, "moyenne/" + std::to_string(state.range(0)), moyenne);
}

void BM_Mediane(benchmark::State& state) {
  TRequetes q;
  const auto t = Table(q, Entrees(300));
  uint16_t mediane = 0;
  for (auto _ : state) {
    mediane = q.Mediane(t);
    benchmark::DoNotOptimize(&mediane);
  }
  bench::VerifierResultat(state, "médiane", mediane);
}
void BM_Mediane_Ancre(benchmark::State& state) {
  const auto v = Entrees(300);
  uint16_t mediane = 0;
  for (auto _ : state) {
    std::vector<uint16_t> notes;
    notes.reserve(v.size());
    for (const auto& e : v) notes.push_back(e.note);
    std::sort(notes.begin(), notes.end());
    // The mean of the two middle marks in hundredths, halves up.
    const uint32_t somme = Centiemes(notes[149]) + Centiemes(notes[150]);
    mediane = static_cast<uint16_t>(EnNote((somme + 1) / 2));
    benchmark::DoNotOptimize(&mediane);
  }
  bench::VerifierResultat(state, "médiane", mediane);
}

// The operations on 1024 pairs of values: ns per operation in the report.
constexpr size_t kPaires = 1024;
struct TPaires {
  std::vector<uint16_t> a, b;
  std::vector<double> r;
};
const TPaires& Paires() {
  static const TPaires p = [] {
    TPaires p;
    std::mt19937 g(7);
    for (size_t i = 0; i < kPaires; ++i) {
      p.a.push_back(ComposerNote(g() % 100, g() % 100));
      p.b.push_back(ComposerNote(1 + g() % 20, g() % 100));
      p.r.push_back((g() % 12800) / 100.0);
    }
    return p;
  }();
  return p;
}

// The sum of a pass (of doubles for an operation that answers one), checked
// under the pair's key.
template <class F>
void Operation(benchmark::State& state, const char* cle, F f) {
  const auto& p = Paires();
  using TSomme = std::conditional_t<std::is_floating_point_v<decltype(f(p, 0))>, double, uint64_t>;
  TSomme acc = 0;
  for (auto _ : state) {
    acc = 0;
    for (size_t i = 0; i < kPaires; ++i) acc += f(p, i);
    benchmark::DoNotOptimize(&acc);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPaires));
  bench::VerifierResultat(state, cle, acc);
}

// The anchors work on whole hundredths (and doubles for the conversions).

void BM_Additionner(benchmark::State& s) {
  Operation(s, "additionner", [](const TPaires& p, size_t i) { return AdditionnerDecimaux(p.a[i], p.b[i]); });
}
void BM_Additionner_Ancre(benchmark::State& s) {
  Operation(s, "additionner", [](const TPaires& p, size_t i) { return EnNote(Centiemes(p.a[i]) + Centiemes(p.b[i])); });
}
void BM_Ecart(benchmark::State& s) {
  Operation(s, "ecart", [](const TPaires& p, size_t i) { return EcartDecimaux(p.a[i], p.b[i]); });
}
void BM_Ecart_Ancre(benchmark::State& s) {
  Operation(s, "ecart", [](const TPaires& p, size_t i) {
    const int32_t d = int32_t(Centiemes(p.a[i])) - int32_t(Centiemes(p.b[i]));
    return EnNote(uint32_t(d < 0 ? -d : d));
  });
}
void BM_Multiplier(benchmark::State& s) {
  Operation(s, "multiplier", [](const TPaires& p, size_t i) { return MultiplierDecimaux(p.a[i], p.b[i]); });
}
void BM_Multiplier_Ancre(benchmark::State& s) {
  Operation(s, "multiplier", [](const TPaires& p, size_t i) { return EnNote(Centiemes(p.a[i]) * Centiemes(p.b[i]) / 100); });
}
void BM_MultiplierParReels(benchmark::State& s) {
  Operation(s, "multiplierparreels", [](const TPaires& p, size_t i) { return MultiplierDecimauxParReels(p.a[i], p.b[i]); });
}
void BM_MultiplierParReels_Ancre(benchmark::State& s) {
  Operation(s, "multiplierparreels", [](const TPaires& p, size_t i) {
    // The product of the reals, its hundredths truncated after adding 0.01.
    const double x = ((p.a[i] >> 8) + (p.a[i] & 0xFF) / 100.0) * ((p.b[i] >> 8) + (p.b[i] & 0xFF) / 100.0);
    uint32_t e = uint32_t(x), c = uint32_t((x - e) * 100 + 0.01);
    if (c >= 100) ++e, c -= 100;
    return (e << 8) + c;
  });
}
void BM_DiviserNote(benchmark::State& s) {
  Operation(s, "divisernote", [](const TPaires& p, size_t i) { return DiviserNote(p.a[i], p.b[i] >> 8); });
}
void BM_DiviserNote_Ancre(benchmark::State& s) {
  Operation(s, "divisernote", [](const TPaires& p, size_t i) {
    const uint32_t n = p.b[i] >> 8;
    return EnNote((Centiemes(p.a[i]) + n / 2) / n);
  });
}
void BM_DiviserDecimaux(benchmark::State& s) {
  Operation(s, "diviserdecimaux", [](const TPaires& p, size_t i) { return DiviserDecimaux(p.a[i], p.b[i]); });
}
void BM_DiviserDecimaux_Ancre(benchmark::State& s) {
  Operation(s, "diviserdecimaux", [](const TPaires& p, size_t i) {
    const uint32_t b = Centiemes(p.b[i]);
    return EnNote((Centiemes(p.a[i]) * 100 + b / 2) / b);
  });
}
void BM_NoteEnReel(benchmark::State& s) {
  Operation(s, "noteenreel", [](const TPaires& p, size_t i) { return NoteEnReel(p.a[i]); });
}
void BM_NoteEnReel_Ancre(benchmark::State& s) {
  Operation(s, "noteenreel", [](const TPaires& p, size_t i) { return (p.a[i] >> 8) + (p.a[i] & 0xFF) / 100.0; });
}
void BM_ReelEnNote(benchmark::State& s) {
  Operation(s, "reelennote", [](const TPaires& p, size_t i) { return ReelEnNote(p.r[i]); });
}
void BM_ReelEnNote_Ancre(benchmark::State& s) {
  Operation(s, "reelennote", [](const TPaires& p, size_t i) {
    const double x = p.r[i];
    uint32_t e = uint32_t(x), c = uint32_t((x - e) * 100 + 0.01);
    if (c >= 100) ++e, c -= 100;
    return (e << 8) + c;
  });
}
void BM_Arrondir(benchmark::State& s) {
  Operation(s, "arrondir", [](const TPaires& p, size_t i) {
    uint16_t n = p.a[i] & 0x7FFF;
    ArrondirDemiPointLePlusProche(n);
    return n;
  });
}
void BM_Arrondir_Ancre(benchmark::State& s) {
  Operation(s, "arrondir", [](const TPaires& p, size_t i) {
    // Half points, halves up.
    return EnNote(uint32_t(std::floor(Centiemes(p.a[i] & 0x7FFF) / 100.0 * 2 + 0.5)) * 50);
  });
}

BENCHMARK(BM_Moyenne)->Arg(30)->Arg(300);
BENCHMARK(BM_Moyenne_Ancre)->Arg(30)->Arg(300);
BENCHMARK(BM_Mediane);
BENCHMARK(BM_Mediane_Ancre);
BENCHMARK(BM_Additionner);
BENCHMARK(BM_Additionner_Ancre);
BENCHMARK(BM_Ecart);
BENCHMARK(BM_Ecart_Ancre);
BENCHMARK(BM_Multiplier);
BENCHMARK(BM_Multiplier_Ancre);
BENCHMARK(BM_MultiplierParReels);
BENCHMARK(BM_MultiplierParReels_Ancre);
BENCHMARK(BM_DiviserNote);
BENCHMARK(BM_DiviserNote_Ancre);
BENCHMARK(BM_DiviserDecimaux);
BENCHMARK(BM_DiviserDecimaux_Ancre);
BENCHMARK(BM_NoteEnReel);
BENCHMARK(BM_NoteEnReel_Ancre);
BENCHMARK(BM_ReelEnNote);
BENCHMARK(BM_ReelEnNote_Ancre);
BENCHMARK(BM_Arrondir);
BENCHMARK(BM_Arrondir_Ancre);

}  // namespace banc_notes
}  // namespace

KC_BENCHMARK_RATIOS({
    {"BM_Moyenne/30", "BM_Moyenne_Ancre/30"},
    {"BM_Moyenne/300", "BM_Moyenne_Ancre/300"},
    {"BM_Mediane", "BM_Mediane_Ancre"},
    {"BM_Additionner", "BM_Additionner_Ancre"},
    {"BM_Ecart", "BM_Ecart_Ancre"},
    {"BM_Multiplier", "BM_Multiplier_Ancre"},
    {"BM_MultiplierParReels", "BM_MultiplierParReels_Ancre"},
    {"BM_DiviserNote", "BM_DiviserNote_Ancre"},
    {"BM_DiviserDecimaux", "BM_DiviserDecimaux_Ancre"},
    {"BM_NoteEnReel", "BM_NoteEnReel_Ancre"},
    {"BM_ReelEnNote", "BM_ReelEnNote_Ancre"},
    {"BM_Arrondir", "BM_Arrondir_Ancre"},
})
