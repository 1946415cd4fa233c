#pragma once
// The four measures of the table-section benchmarks: a section read into a
// new base by its descriptor, written by it, and the same bytes through the
// record codec alone (the anchor). Reading is checked on what was read (the
// base's section written again; the anchor's records encoded again, under
// "lecture"), writing on the bytes written ("écriture"), each key the calling
// file's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/AncreCodecSection.h"
#include "bench/Ratios.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"

namespace kc::bench {

inline void VerifierOctetsSection(benchmark::State& state, const char* cle, const std::vector<uint8_t>& octets,
                                  const char* fichier = __builtin_FILE()) {
  TEmpreinte e;
  e.AjouterOctets(octets.data(), octets.size());
  VerifierResultat(state, cle, std::pair(octets.size(), e.Valeur()), fichier);
}

// Reads the section of `tag` into a new base each time, made (with
// `preparer`, before its tables are instantiated) and freed outside the
// measure; the base must then hold `nombre` articles (`compter`).
template <class Preparer, class Compter>
void MesurerLectureSection(benchmark::State& state, const std::vector<uint8_t>& octets, const std::string& tag,
                           int64_t nombre, Preparer preparer, Compter compter, const char* fichier = __builtin_FILE()) {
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
  if (b) VerifierOctetsSection(state, "lecture", essai_tables::EcrireSection(*b->Tables[tag]), fichier);
}

template <class Base>
void MesurerEcritureSection(benchmark::State& state, Base& base, const std::string& tag, size_t taille,
                            int64_t nombre, const char* fichier = __builtin_FILE()) {
  std::vector<uint8_t> o;
  for (auto _ : state) {
    o = essai_tables::EcrireSection(*base.Tables[tag]);
    if (o.size() != taille) state.SkipWithError("taille différente");
  }
  state.SetItemsProcessed(state.iterations() * nombre);
  VerifierOctetsSection(state, "écriture", o, fichier);
}

// The anchor: the same bytes through the codec alone, the records read kept
// (as the table keeps them), moved into a vector reserved at the count the
// section announces (as the table reserves its articles).
template <class F>
void MesurerLectureCodec(benchmark::State& state, const std::vector<uint8_t>& octets, int64_t nombre,
                         const char* fichier = __builtin_FILE()) {
  std::vector<F> lus;
  for (auto _ : state) {
    state.PauseTiming();
    lus = {};  // the records of the last pass freed outside the measure, as the table's base is
    state.ResumeTiming();
    lus.reserve(static_cast<size_t>(nombre));
    ParcourirSection<F>(octets, [&](F& e) { lus.push_back(std::move(e)); });
    benchmark::DoNotOptimize(lus.data());
    if (static_cast<int64_t>(lus.size()) != nombre) state.SkipWithError("nombre différent");
  }
  state.SetItemsProcessed(state.iterations() * nombre);
  VerifierOctetsSection(state, "lecture", EcrireSectionCodec(lus, CompteurIdentsSection(octets)), fichier);
}

template <class F>
void MesurerEcritureCodec(benchmark::State& state, const std::vector<uint8_t>& octets, int64_t nombre,
                          const char* fichier = __builtin_FILE()) {
  const std::vector<F> enregistrements = DecoderSection<F>(octets);
  std::vector<uint8_t> o;
  for (auto _ : state) {
    o = EcrireSectionCodec(enregistrements, CompteurIdentsSection(octets));
    if (o.size() != octets.size()) state.SkipWithError("taille différente");
  }
  state.SetItemsProcessed(state.iterations() * nombre);
  VerifierOctetsSection(state, "écriture", o, fichier);
}

}  // namespace kc::bench
