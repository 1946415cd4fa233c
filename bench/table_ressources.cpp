// Reading and writing a "RESSOURCE" section of 20,000 resources of every
// genre with their references resolved (civility, town and profile of the
// teachers, calendar of the groups, templates of the classes, site of the
// rooms), beside the record codec alone on the same bytes (no table, no
// conversion): the ratio is what the descriptor adds to the codec. The
// groups hold the default calendar, as a read gives one to a group without
// calendar: the section read and written again is then the same bytes.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/MesuresSectionsKC.h"
#include "bench/Ratios.h"
#include "netbase/tables/NetTableKC_Ressource.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"

namespace {
namespace banc_table_ressources {

using namespace kc;
using namespace essai_tables;

constexpr int kNombreRessources = 20000;

// What the resources refer to, the same in every base.
void CreerCibles(TBaseXiTablesKC& b) {
  CreerReferences(b);
  b.Ressources->Vider();
  TypeCalendrier cal;
  cal.Libelle = "Année";
  cal.EstParDefaut = true;
  b.Calendriers->Creer(cal);
  TypeSite site;
  site.Nom = "Principal";
  site.EstParDefaut = true;
  b.Sites->Creer(site);
  TypeCivilite civ{0, "Mme"};
  b.Civilites->Creer(civ);
  TypeAutorisationProfesseur profil;
  b.Autorisations->InitialiserArticle(profil);
  profil.OrigineCreation = TypeOrigineCreationAutorisationProfesseur::OCAPr_Pre_Profil1;
  profil.Libelle = "Profil 1";
  b.Autorisations->Creer(profil);
  TypeMaquetteBulletin bulletin;
  b.Bulletins->InitialiserArticle(bulletin);
  bulletin.Libelle = "Standard";
  bulletin.EstParDefaut = true;
  b.Bulletins->Creer(bulletin);
  TypeMaquetteReleve releve;
  b.Releves->InitialiserArticle(releve);
  releve.Libelle = "Standard";
  releve.EstParDefaut = true;
  b.Releves->Creer(releve);
}

struct TSection {
  TSection() : Base(TypeVersion{}) {
    CreerCibles(*Base.Xi);
    Base.InstancierTout();
    const uint32_t civilite = NumerosDe(*Base.Xi->Civilites).front();
    const uint32_t ville = NumerosDe(*Base.Xi->Lieux).front();
    const uint32_t calendrier = Base.Xi->Calendriers->GetCalendrierParDefaut();
    for (int i = 0; i < kNombreRessources; ++i) {
      TypeRessource r;
      Base.Xi->Ressources->InitialiserRessource(r, static_cast<TypeGenreRessource>(i % 6));
      r.Nom = "Ressource " + std::to_string(i);
      r.Code = "R" + std::to_string(i);
      r.Prenom = "Prénom";
      r.Email = "r" + std::to_string(i) + "@exemple.fr";
      if (r.Genre == TypeGenreRessource::Professeur) {
        r.NumeroCivilite = civilite;
        r.Adresse.Ville = ville;
        r.InfoNaissance.NumeroLieu = ville;
        r.QuotiteService = 1200 + i;
      }
      if (r.Genre == TypeGenreRessource::Groupe || r.Genre == TypeGenreRessource::TD ||
          r.Genre == TypeGenreRessource::Option)
        r.NumeroCalendrier = calendrier;
      Base.Xi->Ressources->Creer(r);
    }
    Octets = EcrireSection(*Base.Tables["RESSOURCE"]);
  }
  TBaseTablesKCNue Base;
  std::vector<uint8_t> Octets;
};

TSection& Section() {
  static TSection s;
  return s;
}

void BM_TableRessourcesLecture(benchmark::State& state) {
  bench::MesurerLectureSection(state, Section().Octets, "RESSOURCE", kNombreRessources, CreerCibles,
                               [](TBaseXiTablesKC& b) { return int64_t{b.Ressources->GetNbArticles()}; });
}

void BM_TableRessourcesEcriture(benchmark::State& state) {
  TSection& s = Section();
  bench::MesurerEcritureSection(state, s.Base, "RESSOURCE", s.Octets.size(), kNombreRessources);
}

void BM_TableRessources_CodecSeulLecture(benchmark::State& state) {
  bench::MesurerLectureCodec<TypeNetRessource>(state, Section().Octets, kNombreRessources);
}

void BM_TableRessources_CodecSeulEcriture(benchmark::State& state) {
  bench::MesurerEcritureCodec<TypeNetRessource>(state, Section().Octets, kNombreRessources);
}

BENCHMARK(BM_TableRessourcesLecture)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TableRessources_CodecSeulLecture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableRessourcesEcriture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableRessources_CodecSeulEcriture)->Unit(benchmark::kMillisecond);

}  // namespace banc_table_ressources
}  // namespace

// The network base's units are registered before the measures.
KC_BENCHMARK_RATIOS({{"BM_TableRessourcesLecture/iterations:5", "BM_TableRessources_CodecSeulLecture"},
                     {"BM_TableRessourcesEcriture", "BM_TableRessources_CodecSeulEcriture"}},
                    essai_net::TBaseNetEssai::Initialiser)
