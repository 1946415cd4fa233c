// Reading and writing a "COURS" section of 200,000 courses with their
// references resolved, beside the record codec alone on the same bytes (no
// table, no conversion): the ratio is what the descriptor adds to the
// codec.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AncreCodecSection.h"
#include "bench/Ratios.h"
#include "netbase/tables/NetTableKC_Cours.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"

using namespace kc;
using namespace essai_tables;

namespace {

constexpr int kNombreCours = 200000;

struct TSection {
  TSection() : Base(TypeVersion{}) {
    TReferences r = CreerReferences(*Base.Xi);
    Base.InstancierTout();
    RemplirTables(*Base.Xi, r, 0);
    for (int i = 0; i < kNombreCours; ++i) {
      TypeCours c = CoursEssaiRempli(r, i);
      Base.Xi->Cours->Creer(c);
    }
    Octets = EcrireSection(*Base.Tables["COURS"]);
  }
  TypeCours CoursEssaiRempli(const TReferences& r, int i) {
    TypeCours c = CoursEssai(*Base.Xi, r, i % 50);
    c.NumeroTypologie = Base.Xi->Typologies->GetTypologieAucun();
    return c;
  }
  TBaseTablesKCNue Base;
  std::vector<uint8_t> Octets;
};

TSection& Section() {
  static TSection s;
  return s;
}

void BM_TableCoursLecture(benchmark::State& state) {
  TSection& s = Section();
  std::unique_ptr<TBaseTablesKCNue> b;
  Intf<IResultat> r;
  for (auto _ : state) {
    // A new base each time, made and freed outside the measure.
    state.PauseTiming();
    b.reset();
    b = std::make_unique<TBaseTablesKCNue>(TypeVersion{});
    CreerReferences(*b->Xi);
    b->InstancierTout();
    state.ResumeTiming();
    r = LireSection(*b->Tables["COURS"], s.Octets);
  }
  if (r || !b || b->Xi->Cours->GetNbArticles() != kNombreCours) state.SkipWithError("section mal relue");
  state.SetItemsProcessed(state.iterations() * kNombreCours);
}

void BM_TableCoursEcriture(benchmark::State& state) {
  TSection& s = Section();
  for (auto _ : state) {
    std::vector<uint8_t> o = EcrireSection(*s.Base.Tables["COURS"]);
    if (o.size() != s.Octets.size()) state.SkipWithError("taille différente");
  }
  state.SetItemsProcessed(state.iterations() * kNombreCours);
}

// The anchor: the same bytes through the codec alone.
void BM_CodecSeulLecture(benchmark::State& state) {
  TSection& s = Section();
  for (auto _ : state) {
    uint32_t n = 0;
    bench::ParcourirSection<TypeNetCours>(s.Octets, [&](const TypeNetCours& e) {
      benchmark::DoNotOptimize(e);
      ++n;
    });
    if (n != kNombreCours) state.SkipWithError("nombre différent");
  }
  state.SetItemsProcessed(state.iterations() * kNombreCours);
}

void BM_CodecSeulEcriture(benchmark::State& state) {
  TSection& s = Section();
  static const std::vector<TypeNetCours> enregistrements = bench::DecoderSection<TypeNetCours>(s.Octets);
  for (auto _ : state) {
    if (bench::EcrireSectionCodec(enregistrements) != static_cast<int64_t>(s.Octets.size()))
      state.SkipWithError("taille différente");
  }
  state.SetItemsProcessed(state.iterations() * kNombreCours);
}

}  // namespace

BENCHMARK(BM_TableCoursLecture)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CodecSeulLecture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCoursEcriture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodecSeulEcriture)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  essai_net::TBaseNetEssai::Initialiser();
  return kc::bench::MainAvecRatios(argc, argv,
                                   {{"BM_TableCoursLecture/iterations:3", "BM_CodecSeulLecture"},
                                    {"BM_TableCoursEcriture", "BM_CodecSeulEcriture"}});
}
