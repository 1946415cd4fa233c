// RessourcesCompatibles (no placed course of one resource meets a placed
// course of the other) over a base of 5,000 placed courses, for pairs of
// resources holding 200 courses each, against a plain anchor doing the same
// work: a weeks x places bit matrix filled from each resource's courses,
// then the two matrices intersected.
// The pairs: two resources that never meet (every course looked at), and
// two that meet on one course only.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/Ratios.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "placement/CompatibiliteRessources.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_compatibilite_ressources {

using kc::TypeDomaine;

constexpr uint32_t kCours = 5000;
constexpr uint32_t kParRessource = 200;
constexpr uint32_t kAutresRessources = 22;  // 4,400 courses held by others

// A placed course as the anchor sees it.
struct TCoursSimple {
  uint64_t Semaines;
  int32_t Place, Duree;
};

struct TBase {
  kc::TPossede<kc::TBaseXiKC> Racine = kc::essai_placement::NouvelleRacine();
  // A and B never meet; C is B with one course moved onto one of A's.
  uint32_t A = 0, B = 0, C = 0;
  std::vector<std::pair<uint32_t, uint32_t>> Paires;
  std::map<uint32_t, std::vector<TCoursSimple>> Simples;  // by resource
  int32_t Places = 0;

  TBase() {
    kc::TBaseXiKC& r = *Racine;
    const kc::essai_placement::TypeReferencesCours refs = kc::essai_placement::CreerReferencesCours(r);
    Places = r.ParametresTemps()->GetNombrePlacesGrille();
    const auto ressource = [&](int i) {
      kc::TypeRessource x;
      r.XiRessource()->InitialiserRessource(x, kc::TypeGenreRessource::TD);
      x.Nom = "TD " + std::to_string(i);
      return r.XiRessource()->Creer(x);
    };
    A = ressource(0);
    B = ressource(1);
    C = ressource(2);
    std::vector<uint32_t> autres;
    for (uint32_t i = 0; i < kAutresRessources; ++i) autres.push_back(ressource(static_cast<int>(3 + i)));
    std::mt19937 alea(11);
    int32_t ordre = 0;
    const auto cours = [&](uint32_t porteur, int32_t place, int32_t duree, TypeDomaine semaines) {
      kc::TypeCours c;
      r.XiCours()->InitialiserArticle(c);
      kc::essai_placement::NommerReferencesCours(refs, c);
      c.DomainePotentiel = kc::DomainePlein;
      c.DomaineCours = semaines;
      c.Etat = kc::TypeEtatCours::Pose;
      c.Place = place;
      c.Duree = duree;
      const uint32_t n = r.XiCours()->Creer(c);
      kc::essai_placement::CreerRelationCours(r, n, porteur, semaines, ++ordre);
      Simples[porteur].push_back({semaines.Masque(), place, duree});
    };
    const auto semaines = [&] {
      TypeDomaine d;
      const int debut = 1 + static_cast<int>(alea() % 45);
      d.AjouterIntervalle(debut, debut + static_cast<int>(alea() % 8));
      return d;
    };
    // A in the first half of the week's places, B and C in the second.
    const int32_t moitie = Places / 2;
    uint32_t faits = 0;
    for (uint32_t i = 0; i < kParRessource; ++i, faits += 3) {
      const TypeDomaine da = semaines(), db = semaines();
      const int32_t pa = static_cast<int32_t>(alea() % static_cast<uint32_t>(moitie - 2));
      const int32_t pb = moitie + static_cast<int32_t>(alea() % static_cast<uint32_t>(Places - moitie - 2));
      cours(A, pa, 2, da);
      cours(B, pb, 2, db);
      if (i == kParRessource / 2)
        cours(C, pa + 1, 1, da);
      else
        cours(C, pb, 2, db);
    }
    for (; faits < kCours; ++faits)
      cours(autres[faits % autres.size()], static_cast<int32_t>(alea() % static_cast<uint32_t>(Places - 2)), 2,
            semaines());
    Paires = {{A, B}, {B, A}, {A, C}, {C, A}};
  }
};

TBase& Base() {
  static TBase b;
  return b;
}

void BM_RessourcesCompatibles(benchmark::State& etat) {
  TBase& b = Base();
  std::vector<int> reponses;
  for (auto _ : etat) {
    reponses.clear();
    for (const auto& [r1, r2] : b.Paires)
      reponses.push_back(kc::RessourcesCompatibles(b.Racine.get(), r1, r2, kc::TDateTime(), kc::TDateTime(), false));
    benchmark::DoNotOptimize(reponses.data());
  }
  kc::bench::VerifierResultat(etat, "compatibles", reponses);
  etat.SetItemsProcessed(etat.iterations() * static_cast<int64_t>(b.Paires.size()));
}

// The places of each week of a resource's courses, one bit each.
void Remplir(const std::vector<TCoursSimple>& cours, int32_t places, std::vector<uint64_t>& matrice) {
  const size_t mots = static_cast<size_t>(places) / 64 + 1;
  matrice.assign(53 * mots, 0);
  for (const TCoursSimple& c : cours)
    for (int semaine = 1; semaine <= 52; ++semaine) {
      if (!((c.Semaines >> semaine) & 1)) continue;
      for (int32_t p = c.Place; p < c.Place + c.Duree && p < places; ++p)
        matrice[static_cast<size_t>(semaine) * mots + static_cast<size_t>(p) / 64] |= uint64_t{1} << (p % 64);
    }
}

void BM_MatriceSemainesPlaces(benchmark::State& etat) {
  TBase& b = Base();
  std::vector<int> reponses;
  std::vector<uint64_t> m1, m2;
  for (auto _ : etat) {
    reponses.clear();
    for (const auto& [r1, r2] : b.Paires) {
      Remplir(b.Simples[r1], b.Places, m1);
      Remplir(b.Simples[r2], b.Places, m2);
      bool compatibles = true;
      for (size_t i = 0; i < m1.size() && compatibles; ++i) compatibles = (m1[i] & m2[i]) == 0;
      reponses.push_back(compatibles);
    }
    benchmark::DoNotOptimize(reponses.data());
  }
  kc::bench::VerifierResultat(etat, "compatibles", reponses);
  etat.SetItemsProcessed(etat.iterations() * static_cast<int64_t>(b.Paires.size()));
}

BENCHMARK(BM_RessourcesCompatibles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatriceSemainesPlaces)->Unit(benchmark::kMicrosecond);

}  // namespace banc_compatibilite_ressources
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_RessourcesCompatibles", "BM_MatriceSemainesPlaces"}})
