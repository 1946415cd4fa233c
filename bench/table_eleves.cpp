// Reading and writing an "ELEVE" section of 100,000 students, each with its
// address (town and country), civility, insurer, mutual insurer,
// contribution reason, admission mode and mobile, beside the record codec
// alone on the same bytes (no table, no conversion): the ratio is what the
// descriptor adds to the codec.
#include <benchmark/benchmark.h>

#include "bench/MesuresSectionsKC.h"
#include "bench/Ratios.h"
#include "netbase/tables/NetTableKC_Eleve.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"

namespace {
namespace banc_table_eleves {

using namespace kc;
using namespace essai_tables;

constexpr int kNombreEleves = 100000;

// What the students refer to, the same in every base.
void CreerCibles(TBaseXiTablesKC& b) {
  CreerReferences(b, false);
  TypeCivilite civ{0, "Mme"};
  b.Civilites->Creer(civ);
  TypePays pays{0, "FRA", "France", "Française"};
  b.Pays->Creer(pays);
  TypeAssurance assurance{0, "Assurance du Nord"};
  b.Assurances->Creer(assurance);
  TypeMutuelle mutuelle{0, "Mutuelle étudiante"};
  b.Mutuelles->Creer(mutuelle);
  TypeMotifCotisation motif{0, "Boursier"};
  b.MotifsCotisation->Creer(motif);
  TypeModaliteAdmission admission{0, "Sur dossier"};
  b.ModalitesAdmission->Creer(admission);
}

struct TSection {
  TSection() : Base(TypeVersion{}) {
    CreerCibles(*Base.Xi);
    Base.InstancierTout();
    TBaseXiTablesKC& b = *Base.Xi;
    for (int i = 0; i < kNombreEleves; ++i) {
      TypeEleve e;
      e.Nom = "Nom" + std::to_string(i);
      e.Prenom = "Prénom";
      e.NumeroCivilite = PremierNumero(*b.Civilites);
      e.Adresse.Adresse1 = std::to_string(i % 200) + " rue des Lices";
      e.Adresse.CodePostal = "35000";
      e.Adresse.Ville = PremierNumero(*b.Lieux);
      e.Adresse.NumeroPays = PremierNumero(*b.Pays);
      e.Telephone.Portable = {"33", "6" + std::to_string(10000000 + i)};
      e.NumeroNational = std::to_string(1000000 + i);
      e.Cotisation = (i % 3) ? TypeCotisation::TC_Oui : TypeCotisation::TC_Sans;
      e.NumeroAssurance = PremierNumero(*b.Assurances);
      e.NumeroMutuelle = PremierNumero(*b.Mutuelles);
      e.MotifCotisation = PremierNumero(*b.MotifsCotisation);
      e.InfoNaissance.Date = EncodeDate(2000 + i % 8, 1 + i % 12, 1 + i % 28);
      e.InfoAnnee.NumeroModaliteAdmission = PremierNumero(*b.ModalitesAdmission);
      e.Email = "eleve" + std::to_string(i) + "@exemple.fr";
      b.Eleves->Creer(e);
    }
    Octets = EcrireSection(*Base.Tables["ELEVE"]);
  }
  TBaseTablesKCNue Base;
  std::vector<uint8_t> Octets;
};

TSection& Section() {
  static TSection s;
  return s;
}

void BM_TableElevesLecture(benchmark::State& state) {
  bench::MesurerLectureSection(state, Section().Octets, "ELEVE", kNombreEleves, CreerCibles,
                               [](TBaseXiTablesKC& b) { return int64_t{b.Eleves->GetNbArticles()}; });
}

void BM_TableElevesEcriture(benchmark::State& state) {
  TSection& s = Section();
  bench::MesurerEcritureSection(state, s.Base, "ELEVE", s.Octets.size(), kNombreEleves);
}

void BM_TableEleves_CodecSeulLecture(benchmark::State& state) {
  bench::MesurerLectureCodec<TypeNetEleve>(state, Section().Octets, kNombreEleves);
}

void BM_TableEleves_CodecSeulEcriture(benchmark::State& state) {
  bench::MesurerEcritureCodec<TypeNetEleve>(state, Section().Octets, kNombreEleves);
}

BENCHMARK(BM_TableElevesLecture)->Unit(benchmark::kMillisecond)->Iterations(3);
// As many passes as ours: a pass takes about half a second, and Google
// Benchmark would otherwise stop at one or two.
BENCHMARK(BM_TableEleves_CodecSeulLecture)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TableElevesEcriture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableEleves_CodecSeulEcriture)->Unit(benchmark::kMillisecond);

}  // namespace banc_table_eleves
}  // namespace

// The network base's units are registered before the measures.
KC_BENCHMARK_RATIOS({{"BM_TableElevesLecture/iterations:3", "BM_TableEleves_CodecSeulLecture/iterations:3"},
                     {"BM_TableElevesEcriture", "BM_TableEleves_CodecSeulEcriture"}},
                    essai_net::TBaseNetEssai::Initialiser)
