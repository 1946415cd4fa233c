// Reading and writing a "NOTEDELEVE" section of 500,000 marks, each naming
// a student and an assignment, beside the record codec alone on the same
// bytes (no table, no conversion): the ratio is what the descriptor adds to
// the codec. The base a section is read into holds the same students and
// assignments (same idents) as the base it was written from: read and
// written again, the section is then the same bytes.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/MesuresSectionsKC.h"
#include "bench/Ratios.h"
#include "netbase/tables/NetTableKC_NoteDEleve.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"

namespace {
namespace banc_table_notes {

using namespace kc;
using namespace essai_tables;

constexpr int kNombreEleves = 1000;
constexpr int kNombreDevoirs = 500;
constexpr int kNombreNotes = kNombreEleves * kNombreDevoirs;

// The references, then students up to kNombreEleves, a marking service of
// the references' subject, a kind of assessment and kNombreDevoirs
// assignments of that service; their numbers.
struct TCibles {
  std::vector<uint32_t> Eleves, Devoirs;
};

TCibles PreparerCibles(TBaseXiTablesKC& b) {
  const TReferences r = CreerReferences(b);
  TCibles c;
  for (uint32_t n : b.Eleves->Numeros()) c.Eleves.push_back(n);
  for (int i = static_cast<int>(c.Eleves.size()); i < kNombreEleves; ++i) {
    TypeEleve e;
    b.Eleves->InitialiserArticle(e);
    e.Nom = "Élève " + std::to_string(i);
    c.Eleves.push_back(b.Eleves->Creer(e));
  }
  TypeServiceNotation s;
  b.ServicesNotation->InitialiserArticle(s);
  s.NumeroMatiere = r.Matiere;
  const uint32_t service = b.ServicesNotation->Creer(s);
  TypeGenreNotation g{0, "Contrôle continu", "CC", 0x00FF8000};
  const uint32_t genre = b.GenresNotation->Creer(g);
  for (int i = 0; i < kNombreDevoirs; ++i) {
    TypeDevoir d;
    b.Devoirs->InitialiserArticle(d);
    d.NumeroServiceNotation = service;
    d.NumeroGenreNotation = genre;
    d.DateDevoir = EncodeDate(2025, 9 + i % 4, 1 + i % 28);
    d.Coefficient = 0x0100;
    d.Bareme = 0x1400;
    c.Devoirs.push_back(b.Devoirs->Creer(d));
  }
  return c;
}

struct TSection {
  TSection() : Base(TypeVersion{}) {
    const TCibles c = PreparerCibles(*Base.Xi);
    Base.InstancierTout();
    for (int i = 0; i < kNombreNotes; ++i) {
      // Marks from 0 to 20.99, one in 50 a special code.
      const uint16_t note = i % 50 == 0 ? uint16_t{0xFFFE} : static_cast<uint16_t>(((i % 21) << 8) | (i % 100));
      TypeNoteDEleve n{0, note, c.Eleves[i % kNombreEleves], c.Devoirs[i / kNombreEleves]};
      Base.Xi->NotesEleves->Creer(n);
    }
    Octets = EcrireSection(*Base.Tables["NOTEDELEVE"]);
  }
  TBaseTablesKCNue Base;
  std::vector<uint8_t> Octets;
};

TSection& Section() {
  static TSection s;
  return s;
}

void BM_TableNotesLecture(benchmark::State& state) {
  bench::MesurerLectureSection(
      state, Section().Octets, "NOTEDELEVE", kNombreNotes, [](TBaseXiTablesKC& b) { PreparerCibles(b); },
      [](TBaseXiTablesKC& b) { return int64_t{b.NotesEleves->GetNbArticles()}; });
}

void BM_TableNotesEcriture(benchmark::State& state) {
  TSection& s = Section();
  bench::MesurerEcritureSection(state, s.Base, "NOTEDELEVE", s.Octets.size(), kNombreNotes);
}

void BM_TableNotes_CodecSeulLecture(benchmark::State& state) {
  bench::MesurerLectureCodec<TypeNetNoteDEleve>(state, Section().Octets, kNombreNotes);
}

void BM_TableNotes_CodecSeulEcriture(benchmark::State& state) {
  bench::MesurerEcritureCodec<TypeNetNoteDEleve>(state, Section().Octets, kNombreNotes);
}

BENCHMARK(BM_TableNotesLecture)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TableNotes_CodecSeulLecture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableNotesEcriture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableNotes_CodecSeulEcriture)->Unit(benchmark::kMillisecond);

}  // namespace banc_table_notes
}  // namespace

// The network base's units are registered before the measures.
KC_BENCHMARK_RATIOS({{"BM_TableNotesLecture/iterations:3", "BM_TableNotes_CodecSeulLecture"},
                     {"BM_TableNotesEcriture", "BM_TableNotes_CodecSeulEcriture"}},
                    essai_net::TBaseNetEssai::Initialiser)
