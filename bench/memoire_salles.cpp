// What 10,000 rooms cost in memory, in the same run:
//  - ours (`BM_Salles_Racine`): the rooms created in the resources table of
//    a whole data-model root (::essai::TBaseEssai), as the server holds them,
//    then every index of the table placed (one look-up through each, as the
//    first requests do); the heap bytes the rooms added, per room;
//  - after a download (`BM_Salles_Lecture`): the same rooms in a product
//    base (root and network base) written as the data server sends a base,
//    then read into a new product base, as a download ends; per room, the
//    bytes the read base holds beyond a new empty one;
//  - anchor (`BM_Salles_Ancre`): a std::vector of a plain struct holding the
//    fields the rooms were given, names and codes as std::string.
// Each side checks it holds the same rooms (count, and names by number).
// Heap bytes are counted by mallinfo2 (in use, mapped blocks included) and
// reported as the counter "octets_par_salle"; after the usual report the
// program prints the memory ratio of each side to the anchor.
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "model/Ressources.h"
#include "tests/model/BaseEssai.h"
#include "tests/netbase/BaseProduitEssai.h"

namespace {
namespace banc_memoire_salles {

using namespace kc;

constexpr uint32_t kNombreSalles = 10000;
constexpr uint32_t kNombreSites = 4;

std::string NomSalle(uint32_t i) { return "Salle de banc numéro " + std::to_string(i); }
std::string CodeSalle(uint32_t i) { return "S" + std::to_string(i); }
int32_t Capacite(uint32_t i) { return static_cast<int32_t>(20 + i % 200); }

size_t OctetsAlloues() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// Bytes per room of each side, for the memory ratios printed at the end.
double gOctetsRacine = 0, gOctetsLecture = 0, gOctetsAncre = 0;

// The rooms of a resources table: names by ascending number.
std::vector<std::string> NomsDesSalles(TXiRessource& t) {
  std::vector<std::string> noms;
  for (uint32_t n : t.GetRessourcesDeGenre(TypeGenreRessource::Salle)) noms.push_back(t.GetNomRessource(n, false, false));
  return noms;
}

std::vector<std::string> NomsAttendus() {
  std::vector<std::string> noms;
  for (uint32_t i = 1; i <= kNombreSalles; ++i) noms.push_back(NomSalle(i));
  return noms;
}

// Creates the rooms, on the sites given, in the table.
void CreerSalles(TXiRessource& t, const std::vector<uint32_t>& sites) {
  for (uint32_t i = 1; i <= kNombreSalles; ++i) {
    TypeRessource r;
    t.InitialiserRessource(r, TypeGenreRessource::Salle);
    r.Nom = NomSalle(i);
    r.Code = CodeSalle(i);
    r.EffectifSaisi = Capacite(i);
    r.NumeroSite = sites.empty() ? 0 : sites[i % sites.size()];
    r.NombreSalles = 1;
    t.Creer(r);
  }
}

// One look-up through every comparison index of the table, which places
// their pending entries (and computes the sort keys their searches use).
void PlacerIndex(TXiRessource& t) {
  TypeRessource cle;
  t.InitialiserRessource(cle, TypeGenreRessource::Salle);
  cle.Nom = NomSalle(kNombreSalles / 2);
  for (const auto& h : t.Hooks())
    if (auto* index = dynamic_cast<TIndexComparaison_*>(h.get())) benchmark::DoNotOptimize(index->ChercherNumeroArticle(&cle));
}

void BM_Salles_Racine(benchmark::State& state) {
  size_t octets = 0;
  std::vector<std::string> noms;
  for (auto _ : state) {
    state.PauseTiming();
    auto base = std::make_unique<::essai::TBaseEssai>();
    std::vector<uint32_t> sites;
    for (uint32_t s = 1; s <= kNombreSites; ++s) sites.push_back(base->Site("Site " + std::to_string(s)));
    const size_t avant = OctetsAlloues();
    state.ResumeTiming();
    CreerSalles(*base->ressources, sites);
    PlacerIndex(*base->ressources);
    state.PauseTiming();
    octets = OctetsAlloues() - avant;
    noms = NomsDesSalles(*base->ressources);
    base.reset();
    state.ResumeTiming();
  }
  kc::bench::Verifier(state, noms == NomsAttendus(), "les salles de la base ne sont pas celles créées");
  kc::bench::VerifierResultat(state, "salles", noms);
  gOctetsRacine = static_cast<double>(octets) / kNombreSalles;
  state.counters["octets_par_salle"] = gOctetsRacine;
}
BENCHMARK(BM_Salles_Racine)->Unit(benchmark::kMillisecond)->Iterations(3);

// The image of a product base holding the rooms, as the data server sends it.
const std::vector<uint8_t>& ImageAvecSalles() {
  static const std::vector<uint8_t> image = [] {
    essai_produit::TBaseProduitEssai b;
    b.Xi->InitialiserParametres();
    b.Xi->CreerArticlesInitiaux(nullptr, false);
    CreerSalles(*b.Xi->XiRessource(), {});
    return essai_produit::Image(*b.Net);
  }();
  return image;
}

void BM_Salles_Lecture(benchmark::State& state) {
  const std::vector<uint8_t>& image = ImageAvecSalles();
  size_t octets = 0;
  std::vector<std::string> noms;
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<essai_produit::TBaseProduitEssai>();
    const size_t avant = OctetsAlloues();
    state.ResumeTiming();
    essai_produit::LireImage(*b->Net, image);
    PlacerIndex(*b->Xi->XiRessource());
    state.PauseTiming();
    octets = OctetsAlloues() - avant;
    noms = NomsDesSalles(*b->Xi->XiRessource());
    b.reset();
    state.ResumeTiming();
  }
  kc::bench::Verifier(state, noms == NomsAttendus(), "les salles lues ne sont pas celles écrites");
  kc::bench::VerifierResultat(state, "salles", noms);
  gOctetsLecture = static_cast<double>(octets) / kNombreSalles;
  state.counters["octets_par_salle"] = gOctetsLecture;
}
BENCHMARK(BM_Salles_Lecture)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- the anchor

struct TSalleAncre {
  uint32_t Numero = 0;
  std::string Nom;
  std::string Code;
  int32_t Capacite = 0;
  uint32_t Site = 0;
  int32_t NombreSalles = 0;
  uint8_t Genre = 0;
};

void BM_Salles_Ancre(benchmark::State& state) {
  size_t octets = 0;
  std::vector<std::string> noms;
  for (auto _ : state) {
    const size_t avant = OctetsAlloues();
    std::vector<TSalleAncre> salles;
    salles.reserve(kNombreSalles);
    for (uint32_t i = 1; i <= kNombreSalles; ++i)
      salles.push_back({i, NomSalle(i), CodeSalle(i), Capacite(i), i % kNombreSites + 1, 1,
                        static_cast<uint8_t>(TypeGenreRessource::Salle)});
    benchmark::DoNotOptimize(salles.data());
    state.PauseTiming();
    octets = OctetsAlloues() - avant;
    noms.clear();
    for (const TSalleAncre& s : salles) noms.push_back(s.Nom);
    state.ResumeTiming();
  }
  kc::bench::VerifierResultat(state, "salles", noms);
  gOctetsAncre = static_cast<double>(octets) / kNombreSalles;
  state.counters["octets_par_salle"] = gOctetsAncre;
}
BENCHMARK(BM_Salles_Ancre)->Unit(benchmark::kMillisecond);

// The memory ratios, after the report, when the anchor ran.
void ImprimerRatiosMemoire() {
  if (gOctetsAncre > 0) {
    std::printf("octets par salle : racine %.0f, après lecture %.0f, ancre %.0f\n", gOctetsRacine, gOctetsLecture,
                gOctetsAncre);
    if (gOctetsRacine > 0) std::printf("ratio mémoire BM_Salles_Racine / BM_Salles_Ancre = %.2f\n", gOctetsRacine / gOctetsAncre);
    if (gOctetsLecture > 0)
      std::printf("ratio mémoire BM_Salles_Lecture / BM_Salles_Ancre = %.2f\n", gOctetsLecture / gOctetsAncre);
  }
}

}  // namespace banc_memoire_salles
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_Salles_Racine/iterations:3", "BM_Salles_Ancre"},
                     {"BM_Salles_Lecture/iterations:3", "BM_Salles_Ancre"}},
                    nullptr, banc_memoire_salles::ImprimerRatiosMemoire)
