// MoyennesTableauDeDevoirs and MedianesTableauDeDevoirs of 5,000 assignments
// of 30 marks each, in the process (the operations themselves, without SOAP:
// key conversion, the mark records of each assignment, the average query's
// working table, the 16-bit result on the wire), beside a plain anchor: the
// mean and the median of the same 16-bit marks held in vectors, in whole
// hundredths, rounded as the fixed-point division rounds (to the nearest
// hundredth, halves up). Both must give the same values.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/BaseBanc.h"
#include "bench/Ratios.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/Eleves.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresNotation.h"
#include "model/ServicesNotation.h"
#include "webservice/operations/SvcWNotation.h"

namespace {
namespace banc_statistiques_notation_svcw {

using namespace kc;

constexpr int kNombreDevoirs = 5000;
constexpr int kNotesParDevoir = 30;

// A published base with a scale of 20, one marking service, 30 students and
// 5,000 assignments on that scale (coefficient 1), each with one mark per
// student: 0.00 to 19.99, drawn once. The same marks are kept in vectors, one
// per assignment, in the keys' order.
struct TBase {
  TBase() : Base(banc::NouvelleBaseBanc()) {
    Base->ParametresNotation()->SetBaremeNotation(20);
    TypeMatiere m;
    Base->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = "BANC";
    TypeServiceNotation s;
    Base->XiServiceNotation()->InitialiserArticle(s);
    s.NumeroMatiere = Base->XiMatiere()->Creer(m);
    const uint32_t service = Base->XiServiceNotation()->Creer(s);
    TypeGenreNotation g;
    g.Libelle = "Écrit";
    const uint32_t genre = Base->XiGenreNotation()->Creer(g);
    std::vector<uint32_t> eleves;
    for (int i = 0; i < kNotesParDevoir; ++i) {
      TypeEleve e;
      Base->XiEleve()->InitialiserArticle(e);
      e.Nom = "Élève " + std::to_string(i);
      eleves.push_back(Base->XiEleve()->Creer(e));
    }
    std::mt19937 aleas(118);
    for (int i = 0; i < kNombreDevoirs; ++i) {
      TypeDevoir d;
      Base->XiDevoir()->InitialiserArticle(d);
      d.NumeroServiceNotation = service;
      d.NumeroGenreNotation = genre;
      d.DateDevoir = TDateTime(45900 + i % 200);
      d.Coefficient = 0x0100;
      d.Bareme = 0x1400;
      const uint32_t devoir = Base->XiDevoir()->Creer(d);
      Cles.push_back(static_cast<TKcSvcWCleDevoir>(Base->XiDevoir()->IdentDeNumero(devoir)));
      std::vector<uint16_t>& notes = Notes.emplace_back();
      for (uint32_t eleve : eleves) {
        TypeNoteDEleve n;
        n.NumeroDevoir = devoir;
        n.NumeroEleve = eleve;
        n.Note = ComposerNote(aleas() % 20, aleas() % 100);
        Base->XiNoteDEleve()->Creer(n);
        notes.push_back(n.Note);
      }
    }
    SetBaseXiKC(Base.get());
  }
  TPossede<TBaseXiKC> Base;
  TKcSvcWTableauClesDevoirs Cles;
  std::vector<std::vector<uint16_t>> Notes;
};

TBase& Donnees() {
  static TBase base;
  return base;
}

std::vector<double> EnReels(const TKcSvcWTableauNotes& notes) {
  std::vector<double> v;
  v.reserve(notes.size());
  for (TKcSvcWNote n : notes) v.push_back(static_cast<double>(n));
  return v;
}

// A positive mark in whole hundredths, and back as the wire gives it.
uint32_t EnCentiemes(uint16_t note) { return (note >> 8) * 100u + (note & 0xFFu); }
double DeCentiemes(uint32_t c) { return static_cast<double>(c / 100) + static_cast<double>(c % 100) / 100; }
// a / b to the nearest whole number, halves up.
uint32_t DiviserArrondi(uint32_t a, uint32_t b) { return (2 * a + b) / (2 * b); }

void Notation_MoyennesTableauDeDevoirs(benchmark::State& state) {
  TBase& d = Donnees();
  TKcSvcWTableauNotes r;
  for (auto _ : state) {
    TSvcWNotation operations;
    r = operations.MoyennesTableauDeDevoirs(d.Cles);
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["devoirs"] = static_cast<double>(d.Cles.size());
  bench::VerifierResultat(state, "moyennes", EnReels(r));
}

void Ancre_MoyennesVecteurs(benchmark::State& state) {
  TBase& d = Donnees();
  std::vector<double> r;
  for (auto _ : state) {
    r.clear();
    for (const std::vector<uint16_t>& notes : d.Notes) {
      uint32_t somme = 0;
      for (uint16_t n : notes) somme += EnCentiemes(n);
      r.push_back(DeCentiemes(DiviserArrondi(somme, static_cast<uint32_t>(notes.size()))));
    }
    benchmark::DoNotOptimize(r.data());
  }
  bench::VerifierResultat(state, "moyennes", r);
}

void Notation_MedianesTableauDeDevoirs(benchmark::State& state) {
  TBase& d = Donnees();
  TKcSvcWTableauNotes r;
  for (auto _ : state) {
    TSvcWNotation operations;
    r = operations.MedianesTableauDeDevoirs(d.Cles);
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["devoirs"] = static_cast<double>(d.Cles.size());
  bench::VerifierResultat(state, "medianes", EnReels(r));
}

void Ancre_MedianesVecteurs(benchmark::State& state) {
  TBase& d = Donnees();
  std::vector<double> r;
  std::vector<uint32_t> tri;
  for (auto _ : state) {
    r.clear();
    for (const std::vector<uint16_t>& notes : d.Notes) {
      tri.clear();
      for (uint16_t n : notes) tri.push_back(EnCentiemes(n));
      std::sort(tri.begin(), tri.end());
      const size_t m = tri.size() / 2;
      // An even count: the mean of the two middle marks.
      const uint32_t mediane = tri.size() % 2 ? tri[m] : DiviserArrondi(tri[m - 1] + tri[m], 2);
      r.push_back(DeCentiemes(mediane));
    }
    benchmark::DoNotOptimize(r.data());
  }
  bench::VerifierResultat(state, "medianes", r);
}

BENCHMARK(Notation_MoyennesTableauDeDevoirs)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_MoyennesVecteurs)->Unit(benchmark::kMillisecond);
BENCHMARK(Notation_MedianesTableauDeDevoirs)->Unit(benchmark::kMillisecond);
BENCHMARK(Ancre_MedianesVecteurs)->Unit(benchmark::kMillisecond);

}  // namespace banc_statistiques_notation_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"Notation_MoyennesTableauDeDevoirs", "Ancre_MoyennesVecteurs"},
                     {"Notation_MedianesTableauDeDevoirs", "Ancre_MedianesVecteurs"}})
