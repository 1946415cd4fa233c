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

void BM_CodecSeulLecture(benchmark::State& state) {
  bench::MesurerLectureCodec<TypeNetCours>(state, Section().Octets, kNombreCours);
}

void BM_CodecSeulEcriture(benchmark::State& state) {
  bench::MesurerEcritureCodec<TypeNetCours>(state, Section().Octets, kNombreCours);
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
