// One week added to 500 placed simple courses through the course service's
// ModifierDomainesTableau (each course checked, taken off the grid, given
// the week, its relations adjusted, placed again at its place on its former
// weeks and then, once its place is found free, on the new one, compacted),
// beside a plain anchor: the same course and relation records written
// straight through the tables in one transaction. Both leave the same
// records.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bench/BancServiceCours.h"
#include "bench/Ratios.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/OptionsOperationsCours.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "tests/model/DomainesEssai.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_domaines_cours {

using namespace kc;
using G = TypeGenreRessource;
using essai_domaines::Intervalle;

constexpr int kCours = 500;

// A base with one teacher per course and a class shared by none, and a
// course service.
struct TBanc : bench::TBancServiceCours {
  TBanc() {
    Refs = essai_placement::CreerReferencesCours(*Racine);
    for (int i = 0; i < kCours; ++i) {
      TypeRessource r;
      Racine->XiRessource()->InitialiserRessource(r, G::Professeur);
      r.Nom = "P" + std::to_string(i);
      Professeurs.push_back(Racine->XiRessource()->Creer(r));
    }
  }
  // The courses afresh: course i placed on weeks 1 to 10 at place i % 100
  // for one place, with its teacher on those weeks.
  void Preparer() {
    TXiCours* cours = Racine->XiCours();
    TXiRelationCours* relations = Racine->XiRelationCours();
    TXiRelationParenteCours* parentes = Racine->XiRelationParenteCours();
    Cours.clear();
    Service->ExecuterEnTransaction([&] {
      for (uint32_t r : parentes->GetNumerosArticles()) parentes->SupprimerArticle(r);
      for (uint32_t r : relations->GetNumerosArticles()) relations->SupprimerArticle(r);
      for (uint32_t c : cours->GetNumerosArticles()) cours->SupprimerArticle(c);
      const int32_t places = Racine->ParametresTemps()->GetNombrePlacesGrille();
      for (int i = 0; i < kCours; ++i) {
        TypeCours c;
        cours->InitialiserArticle(c);
        essai_placement::NommerReferencesCours(Refs, c);
        c.ParenteCours = TypeParenteCours::CoursSimple;
        c.Etat = TypeEtatCours::Pose;
        c.Place = i % places;
        c.Duree = 1;
        c.DomaineCours = c.DomainePotentiel = Intervalle(1, 10);
        c.NombreSemaines = 10;
        const uint32_t n = cours->Creer(c);
        essai_placement::CreerRelationCours(*Racine, n, Professeurs[static_cast<size_t>(i)], Intervalle(1, 10), 1);
        Cours.push_back(n);
      }
    });
  }
  // Per teacher, in their order: the place and the weeks of its placed
  // courses, and the weeks of its relations (the service may leave a course
  // in fractions at one place; the weeks are what both must agree on).
  using TypeReleve = std::tuple<uint32_t, int32_t, uint64_t, uint64_t>;
  std::vector<TypeReleve> Releve() {
    TXiCours* cours = Racine->XiCours();
    TXiRelationCours* relations = Racine->XiRelationCours();
    std::map<uint32_t, TypeReleve> parProf;
    for (uint32_t k : relations->GetNumerosArticles()) {
      const TypeRelationCours* x = relations->Donnees(k);
      const TypeCours* c = cours->Donnees(x->NumeroCours);
      TypeReleve& r = parProf.try_emplace(x->NumeroRessource, x->NumeroRessource, -1, 0, 0).first->second;
      std::get<3>(r) |= x->DomaineRelation.Masque();
      if (c->ParenteCours == TypeParenteCours::CoursPere || c->Etat != TypeEtatCours::Pose) continue;
      std::get<1>(r) = c->Place;
      std::get<2>(r) |= c->DomaineCours.Masque();
    }
    std::vector<TypeReleve> r;
    for (const auto& [prof, releve] : parProf) r.push_back(releve);
    return r;
  }

  essai_placement::TypeReferencesCours Refs;
  std::vector<uint32_t> Professeurs;
  std::vector<uint32_t> Cours;
};

void BM_ModifierDomainesTableau(benchmark::State& state) {
  TBanc banc;
  TypeParamModifExistenceCours q;
  Clear(q);
  q.DCAAjouter = Intervalle(11, 11);
  q.PeriodeAffichage = DomainePlein;
  q.PlaceFutur = banc.Racine->ParametresTemps()->GetNombrePlacesGrille();
  TCardinalDynArray dest;
  int32_t supprimes = 0;
  bool succes = true;
  for (auto _ : state) {
    state.PauseTiming();
    banc.Preparer();
    state.ResumeTiming();
    const Intf<IResultat> r = banc.Service->ModifierDomainesTableau(banc.Cours, q, false, 0, dest, supprimes,
                                                                   OOT_ContinuerSiErreur);
    succes = succes && !r && dest.size() == static_cast<size_t>(kCours) && supprimes == 0;
  }
  bench::Verifier(state, succes, "every course changed");
  bench::VerifierResultat(state, "cours", banc.Releve());
  state.SetItemsProcessed(state.iterations() * kCours);
}
BENCHMARK(BM_ModifierDomainesTableau)->Unit(benchmark::kMillisecond);

void BM_DomainesCours_EnregistrementsDansLesTables(benchmark::State& state) {
  TBanc banc;
  const TypeDomaine ajout = Intervalle(11, 11);
  TBaseXiKC& b = *banc.Racine;
  for (auto _ : state) {
    state.PauseTiming();
    banc.Preparer();
    state.ResumeTiming();
    banc.Service->ExecuterEnTransaction([&] {
      for (uint32_t n : banc.Cours) {
        TypeCours c;
        b.XiCours()->LireArticleExistant(n, c);
        c.DomaineCours = c.DomaineCours + ajout;
        c.DomainePotentiel = c.DomainePotentiel + ajout;
        c.NombreSemaines = c.DomaineCours.NombreSemaines();
        b.XiCours()->Modifier(n, c);
        for (uint32_t k : b.XiRelationCours()->GetRelationsDuCours(n)) {
          TypeRelationCours x;
          b.XiRelationCours()->LireArticleExistant(k, x);
          x.DomaineRelation = x.DomaineRelation + ajout;
          b.XiRelationCours()->Modifier(k, x);
        }
      }
    });
  }
  bench::VerifierResultat(state, "cours", banc.Releve());
  state.SetItemsProcessed(state.iterations() * kCours);
}
BENCHMARK(BM_DomainesCours_EnregistrementsDansLesTables)->Unit(benchmark::kMillisecond);

}  // namespace banc_domaines_cours
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_ModifierDomainesTableau", "BM_DomainesCours_EnregistrementsDansLesTables"}})
