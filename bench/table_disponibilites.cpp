// Reading and writing a "DISPONIBILITERESSOURCE" section of 200,000
// availabilities (a resource, two places and weeks each), beside the record
// codec alone on the same bytes (no table, no conversion): the ratio is what
// the descriptor adds to the codec.
#include <benchmark/benchmark.h>

#include "bench/MesuresSectionsKC.h"
#include "bench/Ratios.h"
#include "netbase/tables/NetTableKC_DisponibiliteRessource.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"

namespace {
namespace banc_table_disponibilites {

using namespace kc;
using namespace essai_tables;

constexpr int kNombreDisponibilites = 200000;

// The resources the availabilities name, the same in every base.
void CreerCibles(TBaseXiTablesKC& b) { CreerReferences(b); }

struct TSection {
  TSection() : Base(TypeVersion{}) {
    CreerCibles(*Base.Xi);
    Base.InstancierTout();
    const std::vector<uint32_t> ressources = NumerosDe(*Base.Xi->Ressources);
    for (int i = 0; i < kNombreDisponibilites; ++i) {
      TypeDisponibiliteRessource d;
      d.Genre = (i % 3) ? TypeGenreDisponibilite::GRDisponibilite : TypeGenreDisponibilite::GRVoeu;
      d.NumeroRessource = ressources[static_cast<size_t>(i) % ressources.size()];
      d.PlaceDebut = i % 90;
      d.PlaceFin = i % 90 + 5;
      d.DomaineDisponibilite.AjouterIntervalle(1 + i % 40, 1 + i % 40 + 10);
      Base.Xi->DisponibilitesRessources->Creer(d);
    }
    Octets = EcrireSection(*Base.Tables["DISPONIBILITERESSOURCE"]);
  }
  TBaseTablesKCNue Base;
  std::vector<uint8_t> Octets;
};

TSection& Section() {
  static TSection s;
  return s;
}

void BM_TableDisponibilitesLecture(benchmark::State& state) {
  bench::MesurerLectureSection(state, Section().Octets, "DISPONIBILITERESSOURCE", kNombreDisponibilites, CreerCibles,
                               [](TBaseXiTablesKC& b) { return int64_t{b.DisponibilitesRessources->GetNbArticles()}; });
}

void BM_TableDisponibilitesEcriture(benchmark::State& state) {
  TSection& s = Section();
  bench::MesurerEcritureSection(state, s.Base, "DISPONIBILITERESSOURCE", s.Octets.size(), kNombreDisponibilites);
}

void BM_TableDisponibilites_CodecSeulLecture(benchmark::State& state) {
  bench::MesurerLectureCodec<TypeNetDisponibilite>(state, Section().Octets, kNombreDisponibilites);
}

void BM_TableDisponibilites_CodecSeulEcriture(benchmark::State& state) {
  bench::MesurerEcritureCodec<TypeNetDisponibilite>(state, Section().Octets, kNombreDisponibilites);
}

BENCHMARK(BM_TableDisponibilitesLecture)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TableDisponibilites_CodecSeulLecture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableDisponibilitesEcriture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableDisponibilites_CodecSeulEcriture)->Unit(benchmark::kMillisecond);

}  // namespace banc_table_disponibilites
}  // namespace

// The network base's units are registered before the measures.
KC_BENCHMARK_RATIOS({{"BM_TableDisponibilitesLecture/iterations:5", "BM_TableDisponibilites_CodecSeulLecture"},
                     {"BM_TableDisponibilitesEcriture", "BM_TableDisponibilites_CodecSeulEcriture"}},
                    essai_net::TBaseNetEssai::Initialiser)
