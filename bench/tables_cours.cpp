// Reading and writing a "COURS" section of 200,000 courses with their
// references resolved, beside the record codec alone on the same bytes (no
// table, no conversion): the ratio is what the descriptor adds to the
// codec. The base a section is read into holds the same references as the
// base it was written from (the typology "Aucun" of the courses among them):
// read and written again, the section is then the same bytes.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/MesuresSectionsKC.h"
#include "bench/Ratios.h"
#include "netbase/tables/NetTableKC_Cours.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"

namespace {
namespace banc_tables_cours {

using namespace kc;
using namespace essai_tables;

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
  bench::MesurerLectureSection(
      state, Section().Octets, "COURS", kNombreCours,
      [](TBaseXiTablesKC& b) {
        const TReferences r = CreerReferences(b);
        RemplirTables(b, r, 0);
      },
      [](TBaseXiTablesKC& b) { return int64_t{b.Cours->GetNbArticles()}; });
}

void BM_TableCoursEcriture(benchmark::State& state) {
  TSection& s = Section();
  bench::MesurerEcritureSection(state, s.Base, "COURS", s.Octets.size(), kNombreCours);
}

void BM_TablesCours_CodecSeulLecture(benchmark::State& state) {
  bench::MesurerLectureCodec<TypeNetCours>(state, Section().Octets, kNombreCours);
}

void BM_TablesCours_CodecSeulEcriture(benchmark::State& state) {
  bench::MesurerEcritureCodec<TypeNetCours>(state, Section().Octets, kNombreCours);
}

BENCHMARK(BM_TableCoursLecture)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TablesCours_CodecSeulLecture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCoursEcriture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablesCours_CodecSeulEcriture)->Unit(benchmark::kMillisecond);

}  // namespace banc_tables_cours
}  // namespace

// The network base's units are registered before the measures.
KC_BENCHMARK_RATIOS({{"BM_TableCoursLecture/iterations:3", "BM_TablesCours_CodecSeulLecture"},
                     {"BM_TableCoursEcriture", "BM_TablesCours_CodecSeulEcriture"}},
                    essai_net::TBaseNetEssai::Initialiser)
