// 1,000 courses created through the course service's Creer, each with a
// teacher, a class and a room (the right asked, one transaction per course,
// each resource added through AjouterRessource, the consistency check, one
// journal entry), beside a plain anchor: the same course and relation
// records written straight through the tables, one transaction per course.
// Both leave the same records.
#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "bench/BancServiceCours.h"
#include "bench/Ratios.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/SitesStatuts.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_creer_cours {

using namespace kc;
using G = TypeGenreRessource;

constexpr int kCours = 1000;
// With 1,000 courses over 30 resources of a kind, indices 0 to 9 carry 34 courses each and indices
// 10 to 29 carry 33.
constexpr int kParGenre = 30;
constexpr int32_t kDuree = 2;

// Both ends are included, so Semaines(1, 30) holds 30 weeks.
TypeDomaine Semaines(int a, int b) {
  TypeDomaine d;
  d.AjouterIntervalle(a, b);
  return d;
}

// A base with its subject, weighting, typology and resources, and a course
// service.
struct TBanc : bench::TBancServiceCours {
  TBanc() {
    const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*Racine);
    Matiere = refs.Matiere;
    // Neither benchmark names a weighting or a typology for its courses, yet Releve compares both
    // fields, so the base gets its initial weighting and its "none" typology here, before the
    // first course exists.
    Racine->XiPonderation()->SetPonderationInitiale(refs.Ponderation);
    Racine->XiTypologieCours()->SetTypologieAucun(refs.Typologie);
    const G genres[] = {G::Professeur, G::Classe, G::Salle};
    // The index g fixes the meaning of Ressources: 0 for teachers, 1 for classes, 2 for rooms.
    // RessourcesDe and Domaines rely on that order.
    for (int g = 0; g < 3; ++g)
      for (int i = 0; i < kParGenre; ++i) {
        TypeRessource r;
        Racine->XiRessource()->InitialiserRessource(r, genres[g]);
        r.Nom = "R" + std::to_string(g) + "-" + std::to_string(i);
        Ressources[g].push_back(Racine->XiRessource()->Creer(r));
      }
  }
  // The three resources of course i and their weeks.
  std::vector<uint32_t> RessourcesDe(int i) const {
    // One index serves all three kinds, so courses 1, 31 and 61 share the same teacher, class and
    // room.
    const size_t k = static_cast<size_t>(i % kParGenre);
    return {Ressources[0][k], Ressources[1][k], Ressources[2][k]};
  }
  // Matched by position with RessourcesDe: teacher and class take the course's 30 weeks, the room
  // only the first 15.
  static TDomaineDynArray Domaines() { return {Semaines(1, 30), Semaines(1, 30), Semaines(1, 15)}; }

  // Deletes every course and its relations.
  void Vider() {
    TXiCours* cours = Racine->XiCours();
    TXiRelationCours* relations = Racine->XiRelationCours();
    Service->ExecuterEnTransaction([&] {
      for (uint32_t c : cours->GetNumerosArticles()) {
        // Relations are looked up through their course, so they are deleted before it.
        for (uint32_t r : relations->GetRelationsDuCours(c)) relations->SupprimerArticle(r);
        cours->SupprimerArticle(c);
      }
    });
  }
  // Each course in creation order with its relations: the fields a new
  // course takes, then (resource, order, weeks) of its relations.
  using TypeReleveCours = std::tuple<int32_t, uint64_t, uint64_t, int32_t, int, int32_t, int, uint32_t, uint32_t,
                                     uint32_t, uint32_t, uint32_t, std::vector<std::tuple<uint32_t, int32_t, uint64_t>>>;
  std::vector<TypeReleveCours> Releve() {
    TXiCours* cours = Racine->XiCours();
    TXiRelationCours* relations = Racine->XiRelationCours();
    std::vector<uint32_t> numeros = cours->GetNumerosArticles();
    // Record numbers come in whatever order the table lists them; sorting on the identifier gives
    // both benchmarks the same sequence to compare.
    std::sort(numeros.begin(), numeros.end(),
              [&](uint32_t a, uint32_t b) { return cours->IdentDeNumero(a) < cours->IdentDeNumero(b); });
    std::vector<TypeReleveCours> r;
    for (uint32_t n : numeros) {
      const TypeCours* c = cours->Donnees(n);
      std::vector<std::tuple<uint32_t, int32_t, uint64_t>> rel;
      for (uint32_t k : relations->GetRelationsDuCours(n)) {
        const TypeRelationCours* x = relations->Donnees(k);
        rel.emplace_back(x->NumeroRessource, x->NumeroOrdre, x->DomaineRelation.Masque());
      }
      // Sorted by resource number first, so the order in which relations were attached does not
      // affect the comparison.
      std::sort(rel.begin(), rel.end());
      // The values must follow the order of TypeReleveCours. Several neighbours share a type, so
      // swapping two of them would still compile.
      r.emplace_back(c->Duree, c->DomaineCours.Masque(), c->DomainePotentiel.Masque(), c->NombreSemaines,
                     static_cast<int>(c->Etat), c->Place, static_cast<int>(c->Fractionnement), c->NumeroMatiere,
                     c->NumeroPonderationT2, c->NumeroTypologie, c->Proprietaire, c->NumeroSite, std::move(rel));
    }
    return r;
  }

  uint32_t Matiere = 0;
  std::vector<uint32_t> Ressources[3];
};

void BM_CreerCours_CreerDuService(benchmark::State& state) {
  // Built outside the measured loop, so each call of the function starts on a base of its own and
  // its setup is not timed.
  TBanc banc;
  const TypeDomaine semaines = Semaines(1, 30);
  const TDomaineDynArray domaines = TBanc::Domaines();
  int crees = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Emptying before each iteration, with the clock stopped, keeps the base from growing and
    // leaves the last iteration's 1,000 courses for Releve.
    banc.Vider();
    crees = 0;
    state.ResumeTiming();
    for (int i = 0; i < kCours; ++i) {
      // Reset for each course, so a number left by the previous one cannot be counted as a
      // success.
      uint32_t cree = 0;
      banc.Service->Creer(banc.Matiere, kDuree, banc.RessourcesDe(i), domaines, false, semaines, semaines,
                          semaines.NombreSemaines(), false, false, TypeOptionsOrdreCours(), cree);
      crees += cree != 0;
    }
  }
  bench::Verifier(state, crees == kCours, "every course created");
  bench::VerifierResultat(state, "cours", banc.Releve());
}
BENCHMARK(BM_CreerCours_CreerDuService)->Unit(benchmark::kMillisecond);

void BM_CreerCours_EnregistrementsDansLesTables(benchmark::State& state) {
  TBanc banc;
  const TypeDomaine semaines = Semaines(1, 30);
  const TDomaineDynArray domaines = TBanc::Domaines();
  TBaseXiKC& b = *banc.Racine;
  for (auto _ : state) {
    state.PauseTiming();
    banc.Vider();
    state.ResumeTiming();
    for (int i = 0; i < kCours; ++i) {
      banc.Service->ExecuterEnTransaction([&] {
        TypeCours c;
        b.XiCours()->InitialiserArticle(c);
        c.DomaineCours = c.DomainePotentiel = semaines;
        c.NombreSemaines = semaines.NombreSemaines();
        c.Duree = kDuree;
        c.NumeroMatiere = banc.Matiere;
        // The number of places in the grid is one past the last place when counting from 0: 200
        // for a grid of 200 places. Releve compares Place but not AnciennePlace.
        c.AnciennePlace = c.Place = b.ParametresTemps()->GetNombrePlacesGrille();
        c.Proprietaire = b.XiCopieUtilisateur()->GetCopieUtilisateurCourant();
        c.NumeroSite = b.XiSite()->GetSiteParDefaut(G::Salle);
        const uint32_t n = b.XiCours()->Creer(c);
        const std::vector<uint32_t> ressources = banc.RessourcesDe(i);
        // Each relation gets order number 1, a value that Releve compares too.
        for (size_t k = 0; k < ressources.size(); ++k)
          essai_placement::CreerRelationCours(b, n, ressources[k], domaines[k], 1);
      });
    }
  }
  bench::VerifierResultat(state, "cours", banc.Releve());
}
BENCHMARK(BM_CreerCours_EnregistrementsDansLesTables)->Unit(benchmark::kMillisecond);

}  // namespace banc_creer_cours
}  // namespace

// These strings must equal the registered function names; they take no "/real_time" suffix because
// neither registration asks for UseRealTime.
KC_BENCHMARK_RATIOS({{"BM_CreerCours_CreerDuService", "BM_CreerCours_EnregistrementsDansLesTables"}})
