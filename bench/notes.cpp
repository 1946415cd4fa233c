// Marks: the weighted average of 30 and of 300 marks (coefficients, optional
// and bonus marks, extremes, a rounding rule), the median of 300 marks, and
// the operations of the mark arithmetic, each beside a plain anchor doing the
// same work on doubles or on whole hundredths.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/Ratios.h"
#include "model/CalculMoyenne.h"

namespace {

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
    v[i].coef = std::array<uint16_t, 4>{0x0100, 0x0200, 0x0132, 0x0080}[g() % 4];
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

void BM_Moyenne(benchmark::State& state) {
  TRequetes q;
  const auto t = Table(q, Entrees(static_cast<size_t>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(q.Moyenne(t, true, 0x0200, 0x0080, TypeArrondi::DemiPointLePlusProche));
}
// The same average on doubles: ordinary marks with the extremes weighted,
// optional marks above the first average, bonus points above 10, rounded
// to the half point and capped.
void BM_Moyenne_Ancre(benchmark::State& state) {
  const auto v = Entrees(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<double> notes, coefs;
    double bonus = 0;
    size_t meilleure = 0, pire = 0;
    for (const auto& e : v) {
      const double n = (e.note >> 8) + (e.note & 0xFF) / 100.0, c = (e.coef >> 8) + (e.coef & 0xFF) / 100.0;
      if (e.bonus) {
        bonus += std::max(0.0, n - 10);
      } else if (!e.facultative) {
        notes.push_back(n);
        coefs.push_back(c);
        if (n > notes[meilleure]) meilleure = notes.size() - 1;
        if (n < notes[pire]) pire = notes.size() - 1;
      }
    }
    coefs[meilleure] *= 2;
    coefs[pire] *= 0.5;
    double s = 0, sc = 0;
    for (size_t i = 0; i < notes.size(); ++i) {
      s += notes[i] * coefs[i];
      sc += coefs[i];
    }
    const double premiere = (s + bonus) / sc;
    for (const auto& e : v) {
      const double n = (e.note >> 8) + (e.note & 0xFF) / 100.0, c = (e.coef >> 8) + (e.coef & 0xFF) / 100.0;
      if (e.facultative && !e.bonus && n > premiere) {
        s += n * c;
        sc += c;
      }
    }
    benchmark::DoNotOptimize(std::min(20.0, std::nearbyint((s + bonus) / sc * 2) / 2));
  }
}

void BM_Mediane(benchmark::State& state) {
  TRequetes q;
  const auto t = Table(q, Entrees(300));
  for (auto _ : state) benchmark::DoNotOptimize(q.Mediane(t));
}
void BM_Mediane_Ancre(benchmark::State& state) {
  const auto v = Entrees(300);
  for (auto _ : state) {
    std::vector<uint16_t> notes;
    notes.reserve(v.size());
    for (const auto& e : v) notes.push_back(e.note);
    std::sort(notes.begin(), notes.end());
    benchmark::DoNotOptimize((notes[149] + notes[150]) / 2);
  }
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

template <class F>
void Operation(benchmark::State& state, F f) {
  const auto& p = Paires();
  for (auto _ : state) {
    uint64_t acc = 0;
    for (size_t i = 0; i < kPaires; ++i) acc += f(p, i);
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPaires));
}

// The anchors work on whole hundredths (and doubles for the conversions).
uint32_t Centiemes(uint16_t n) { return (n >> 8) * 100u + (n & 0xFF); }

void BM_Additionner(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) { return AdditionnerDecimaux(p.a[i], p.b[i]); });
}
void BM_Additionner_Ancre(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) { return Centiemes(p.a[i]) + Centiemes(p.b[i]); });
}
void BM_Ecart(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) { return EcartDecimaux(p.a[i], p.b[i]); });
}
void BM_Ecart_Ancre(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) {
    const int32_t d = int32_t(Centiemes(p.a[i])) - int32_t(Centiemes(p.b[i]));
    return uint32_t(d < 0 ? -d : d);
  });
}
void BM_Multiplier(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) { return MultiplierDecimaux(p.a[i], p.b[i]); });
}
void BM_Multiplier_Ancre(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) { return Centiemes(p.a[i]) * Centiemes(p.b[i]) / 100; });
}
void BM_MultiplierParReels(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) { return MultiplierDecimauxParReels(p.a[i], p.b[i]); });
}
void BM_MultiplierParReels_Ancre(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) {
    return uint32_t(Centiemes(p.a[i]) / 100.0 * (Centiemes(p.b[i]) / 100.0) * 100 + 0.01);
  });
}
void BM_DiviserNote(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) { return DiviserNote(p.a[i], p.b[i] >> 8); });
}
void BM_DiviserNote_Ancre(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) {
    const uint32_t n = p.b[i] >> 8;
    return (Centiemes(p.a[i]) + n / 2) / n;
  });
}
void BM_DiviserDecimaux(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) { return DiviserDecimaux(p.a[i], p.b[i]); });
}
void BM_DiviserDecimaux_Ancre(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) {
    const uint32_t b = Centiemes(p.b[i]);
    return (Centiemes(p.a[i]) * 100 + b / 2) / b;
  });
}
void BM_NoteEnReel(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) { return uint64_t(NoteEnReel(p.a[i]) * 100); });
}
void BM_NoteEnReel_Ancre(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) { return uint64_t(Centiemes(p.a[i]) / 100.0 * 100); });
}
void BM_ReelEnNote(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) { return ReelEnNote(p.r[i]); });
}
void BM_ReelEnNote_Ancre(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) {
    const double x = p.r[i];
    const uint32_t e = uint32_t(x);
    return (e << 8) + uint32_t((x - e) * 100 + 0.01);
  });
}
void BM_Arrondir(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) {
    uint16_t n = p.a[i] & 0x7FFF;
    ArrondirDemiPointLePlusProche(n);
    return n;
  });
}
void BM_Arrondir_Ancre(benchmark::State& s) {
  Operation(s, [](const TPaires& p, size_t i) {
    return uint32_t(std::nearbyint(Centiemes(p.a[i] & 0x7FFF) / 100.0 * 2) / 2 * 100);
  });
}

}  // namespace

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

KC_BENCHMARK_MAIN_AVEC_RATIOS({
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
