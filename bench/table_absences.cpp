// Reading and writing an ".ABE" section of 300,000 absences (a student, a
// reason, two letter templates, a span of the week grid and a modifier
// each), beside the record codec alone on the same bytes (no table, no
// conversion): the ratio is what the descriptor adds to the codec.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/MesuresSectionsKC.h"
#include "bench/Ratios.h"
#include "netbase/tables/NetTableKC_Absences.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"

namespace {
namespace banc_table_absences {

using namespace kc;
using namespace essai_tables;

constexpr int kNombreAbsences = 300000;
constexpr int kNombreEleves = 60;

// The students, the reason and the letter template the absences name, the
// same in every base.
void CreerCibles(TBaseXiTablesKC& b) {
  const TReferences r = CreerReferences(b, false);
  for (int i = 0; i < kNombreEleves; ++i) {
    TypeEleve e;
    b.Eleves->InitialiserArticle(e);
    e.Nom = "Eleve " + std::to_string(i);
    b.Eleves->Creer(e);
  }
  TypeMotifAbsence m;
  b.XiMotifAbsence()->InitialiserArticle(m);
  m.Libelle = "Maladie";
  b.XiMotifAbsence()->Creer(m);
  TypeFichierExterne f{0, 2, "releve.odt", 3, "900150983CD24FB0D6963F7D28E17F72"};
  TypeLettreTypeCP l;
  b.XiLettreType()->InitialiserArticle(l);
  l.Libelle = "Relevé";
  l.NumeroFichierExterne = b.Fichiers->Creer(f);
  l.NumeroEntete = r.Entete;
  b.XiLettreType()->Creer(l);
}

struct TSection {
  TSection() : Base(TypeVersion{}) {
    CreerCibles(*Base.Xi);
    Base.InstancierTout();
    const std::vector<uint32_t> eleves = NumerosDe(*Base.Xi->Eleves);
    const uint32_t motif = PremierNumero(*Base.Xi->XiMotifAbsence());
    const uint32_t lettre = PremierNumero(*Base.Xi->XiLettreType());
    const uint32_t prof = PremierNumero(*Base.Xi->Ressources);
    for (int i = 0; i < kNombreAbsences; ++i) {
      // (student, last week, last place) unique: 60 students, 50 weeks,
      // 100 places.
      const int q = i / kNombreEleves;
      TypeAbsenceEleve a;
      Base.Xi->XiAbsenceEleve()->InitialiserArticle(a);
      a.NumeroEleve = eleves[static_cast<size_t>(i % kNombreEleves)];
      a.SemaineDebut = a.SemaineFin = static_cast<uint32_t>(1 + q % 50);
      a.PlaceFin = q / 50;
      a.PlaceDebut = a.PlaceFin > 2 ? a.PlaceFin - 2 : 0;
      a.Reglee = (i % 3) == 0;
      a.NumeroMotifAbsence = motif;
      a.NumeroLettreTypeEleve = lettre;
      a.NumeroLettreTypeResponsable = (i % 2) ? lettre : 0;
      a.CompteurLettresEnvoyees = i % 4;
      a.Modifiant = {TypeGenreModifiant::dmRessource, prof};
      Base.Xi->XiAbsenceEleve()->Creer(a);
    }
    Octets = EcrireSection(*Base.Tables[".ABE"]);
  }
  TBaseTablesKCNue Base;
  std::vector<uint8_t> Octets;
};

TSection& Section() {
  static TSection s;
  return s;
}

void BM_TableAbsencesLecture(benchmark::State& state) {
  bench::MesurerLectureSection(state, Section().Octets, ".ABE", kNombreAbsences, CreerCibles,
                               [](TBaseXiTablesKC& b) { return int64_t{b.XiAbsenceEleve()->GetNbArticles()}; });
}

void BM_TableAbsencesEcriture(benchmark::State& state) {
  TSection& s = Section();
  bench::MesurerEcritureSection(state, s.Base, ".ABE", s.Octets.size(), kNombreAbsences);
}

void BM_TableAbsences_CodecSeulLecture(benchmark::State& state) {
  bench::MesurerLectureCodec<TypeNetAbsenceEleve>(state, Section().Octets, kNombreAbsences);
}

void BM_TableAbsences_CodecSeulEcriture(benchmark::State& state) {
  bench::MesurerEcritureCodec<TypeNetAbsenceEleve>(state, Section().Octets, kNombreAbsences);
}

BENCHMARK(BM_TableAbsencesLecture)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TableAbsences_CodecSeulLecture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableAbsencesEcriture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableAbsences_CodecSeulEcriture)->Unit(benchmark::kMillisecond);

}  // namespace banc_table_absences
}  // namespace

// The network base's units are registered before the measures.
KC_BENCHMARK_RATIOS({{"BM_TableAbsencesLecture/iterations:5", "BM_TableAbsences_CodecSeulLecture"},
                     {"BM_TableAbsencesEcriture", "BM_TableAbsences_CodecSeulEcriture"}},
                    essai_net::TBaseNetEssai::Initialiser)
