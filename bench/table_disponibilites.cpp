// Reading and writing a "DISPONIBILITERESSOURCE" section of 200,000
// availabilities (a resource, two places and weeks each), beside the record
// codec alone on the same bytes (no table, no conversion): the ratio is what
// the descriptor adds to the codec.
#include <benchmark/benchmark.h>

#include "bench/MesuresSectionsKC.h"
#include "bench/Ratios.h"
#include "netbase/tables/NetTableKC_DisponibiliteRessource.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"

using namespace kc;
using namespace essai_tables;

namespace {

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

void BM_CodecSeulLecture(benchmark::State& state) {
  bench::MesurerLectureCodec<TypeNetDisponibilite>(state, Section().Octets, kNombreDisponibilites);
}

void BM_CodecSeulEcriture(benchmark::State& state) {
  bench::MesurerEcritureCodec<TypeNetDisponibilite>(state, Section().Octets, kNombreDisponibilites);
}

}  // namespace

BENCHMARK(BM_TableDisponibilitesLecture)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CodecSeulLecture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableDisponibilitesEcriture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodecSeulEcriture)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  essai_net::TBaseNetEssai::Initialiser();
  return kc::bench::MainAvecRatios(argc, argv,
                                   {{"BM_TableDisponibilitesLecture/iterations:5", "BM_CodecSeulLecture"},
                                    {"BM_TableDisponibilitesEcriture", "BM_CodecSeulEcriture"}});
}
