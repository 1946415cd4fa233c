#pragma once
// The four measures of the table-section benchmarks: a section read into a
// new base by its descriptor, written by it, and the same bytes through the
// record codec alone (the anchor).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/AncreCodecSection.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"

namespace kc::bench {

// Reads the section of `tag` into a new base each time, made (with
// `preparer`, before its tables are instantiated) and freed outside the
// measure; the base must then hold `nombre` articles (`compter`).
template <class Preparer, class Compter>
void MesurerLectureSection(benchmark::State& state, const std::vector<uint8_t>& octets, const std::string& tag,
                           int64_t nombre, Preparer preparer, Compter compter) {
  std::unique_ptr<essai_tables::TBaseTablesKCNue> b;
  Intf<IResultat> r;
  for (auto _ : state) {
    state.PauseTiming();
    b.reset();
    b = std::make_unique<essai_tables::TBaseTablesKCNue>(TypeVersion{});
    preparer(*b->Xi);
    b->InstancierTout();
    state.ResumeTiming();
    r = essai_tables::LireSection(*b->Tables[tag], octets);
  }
  if (r || !b || compter(*b->Xi) != nombre) state.SkipWithError("section mal relue");
  state.SetItemsProcessed(state.iterations() * nombre);
}

template <class Base>
void MesurerEcritureSection(benchmark::State& state, Base& base, const std::string& tag, size_t taille,
                            int64_t nombre) {
  for (auto _ : state) {
    std::vector<uint8_t> o = essai_tables::EcrireSection(*base.Tables[tag]);
    if (o.size() != taille) state.SkipWithError("taille différente");
  }
  state.SetItemsProcessed(state.iterations() * nombre);
}

// The anchor: the same bytes through the codec alone.
template <class F>
void MesurerLectureCodec(benchmark::State& state, const std::vector<uint8_t>& octets, int64_t nombre) {
  for (auto _ : state) {
    int64_t n = 0;
    ParcourirSection<F>(octets, [&](const F& e) {
      benchmark::DoNotOptimize(e);
      ++n;
    });
    if (n != nombre) state.SkipWithError("nombre différent");
  }
  state.SetItemsProcessed(state.iterations() * nombre);
}

template <class F>
void MesurerEcritureCodec(benchmark::State& state, const std::vector<uint8_t>& octets, int64_t nombre) {
  const std::vector<F> enregistrements = DecoderSection<F>(octets);
  for (auto _ : state) {
    if (EcrireSectionCodec(enregistrements) != static_cast<int64_t>(octets.size()))
      state.SkipWithError("taille différente");
  }
  state.SetItemsProcessed(state.iterations() * nombre);
}

}  // namespace kc::bench
