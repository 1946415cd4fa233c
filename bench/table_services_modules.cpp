// Reading and writing a "RELATIONSERVICENOTATIONMODULENOTATION" section of
// 200,000 places of a mark service in a module, each with its three
// references resolved (the service, the module, the parent service), beside
// the record codec alone on the same bytes (no table, no conversion): the
// ratio is what the descriptor adds to the codec. 1,000 services and 200
// modules of one class: every service stands in every module, under the
// next service.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/MesuresSectionsKC.h"
#include "bench/Ratios.h"
#include "netbase/tables/NetTableKC_RelationServiceNotationModuleNotation.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"

namespace {
namespace banc_table_services_modules {

using namespace kc;
using namespace essai_tables;

constexpr int kNombreServices = 1000;
constexpr int kNombreModules = 200;
constexpr int kNombrePlaces = kNombreServices * kNombreModules;

// The services and modules the places refer to, the same in every base.
void CreerCibles(TBaseXiTablesKC& b) {
  const TReferences r = CreerReferences(b);
  for (int i = 0; i < kNombreServices; ++i) {
    TypeServiceNotation s;
    b.ServicesNotation->InitialiserArticle(s);
    s.NumeroMatiere = r.Matiere;
    b.ServicesNotation->Creer(s);
  }
  for (int i = 0; i < kNombreModules; ++i) {
    TypeModuleNotation m;
    b.ModulesNotation->InitialiserArticle(m);
    m.Libelle = "UE " + std::to_string(i + 1);
    m.NumeroRessource = r.Classe;
    m.Ordre = static_cast<uint32_t>(i + 1);
    b.ModulesNotation->Creer(m);
  }
}

struct TSection {
  TSection() : Base(TypeVersion{}) {
    CreerCibles(*Base.Xi);
    Base.InstancierTout();
    const std::vector<uint32_t> services = NumerosDe(*Base.Xi->ServicesNotation);
    for (uint32_t module : NumerosDe(*Base.Xi->ModulesNotation))
      for (int i = 0; i < kNombreServices; ++i) {
        TypeRelationServiceNotationModuleNotation place{0, services[i], module,
                                                        services[(i + 1) % kNombreServices], 1};
        Base.Xi->ServicesDesModules->Creer(place);
      }
    Octets = EcrireSection(*Base.Tables["RELATIONSERVICENOTATIONMODULENOTATION"]);
  }
  TBaseTablesKCNue Base;
  std::vector<uint8_t> Octets;
};

TSection& Section() {
  static TSection s;
  return s;
}

void BM_TablePlacesServicesLecture(benchmark::State& state) {
  bench::MesurerLectureSection(state, Section().Octets, "RELATIONSERVICENOTATIONMODULENOTATION", kNombrePlaces,
                               CreerCibles,
                               [](TBaseXiTablesKC& b) { return int64_t{b.ServicesDesModules->GetNbArticles()}; });
}

void BM_TablePlacesServicesEcriture(benchmark::State& state) {
  TSection& s = Section();
  bench::MesurerEcritureSection(state, s.Base, "RELATIONSERVICENOTATIONMODULENOTATION", s.Octets.size(),
                                kNombrePlaces);
}

void BM_TableServicesModules_CodecSeulLecture(benchmark::State& state) {
  bench::MesurerLectureCodec<TypeNetRelationServiceNotationModuleNotation>(state, Section().Octets, kNombrePlaces);
}

void BM_TableServicesModules_CodecSeulEcriture(benchmark::State& state) {
  bench::MesurerEcritureCodec<TypeNetRelationServiceNotationModuleNotation>(state, Section().Octets, kNombrePlaces);
}

BENCHMARK(BM_TablePlacesServicesLecture)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TableServicesModules_CodecSeulLecture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablePlacesServicesEcriture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableServicesModules_CodecSeulEcriture)->Unit(benchmark::kMillisecond);

}  // namespace banc_table_services_modules
}  // namespace

// The network base's units are registered before the measures.
KC_BENCHMARK_RATIOS({{"BM_TablePlacesServicesLecture/iterations:5", "BM_TableServicesModules_CodecSeulLecture"},
                     {"BM_TablePlacesServicesEcriture", "BM_TableServicesModules_CodecSeulEcriture"}},
                    essai_net::TBaseNetEssai::Initialiser)
