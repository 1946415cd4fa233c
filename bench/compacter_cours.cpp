// The compaction of a parent with 50 and with 200 children that cannot be
// merged (each at its own place, one in ten of another duration): every two
// children are compared (quadratic), nothing is merged, and the reasons
// found are stored on the family. Beside it a plain anchor compares the same
// records pairwise in a vector, criterion by criterion in the same order,
// and gathers the same reasons. Both answer the set stored.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "placement/InitialisationPlacement.h"
#include "services/ServiceCours.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_compacter_cours {

using namespace kc;
using GC = TypeGenreCompactabilite;

TypeDomaine Semaines() {
  TypeDomaine d;
  d.AjouterIntervalle(1, 30);
  return d;
}

// A base holding one parent and its children, and a course service.
struct TBanc {
  // Builds the whole scene before any timing. The children share references, state and weeks,
  // differing only in place and duration, so those two fields alone decide every comparison.
  explicit TBanc(int AEnfants) {
    // The comma expression runs both initialisers, client-server first, once per process, although
    // each benchmark run builds its own TBanc.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Racine = essai_placement::NouvelleRacine();
    Transactions = Intf<::essai::TBaseTransEssai>(Nouveau<::essai::TBaseTransEssai>(Racine.get()));
    TSetupBaseXi::SetBaseTrans(*Racine, Transactions.get());
    // Service is a bare pointer used for the calls, while Garde holds its interface for as long as
    // the bench lives.
    Service = Nouveau<TServiceCours>(&Liste, nullptr, Racine.get());
    Garde = Intf<IInterface>(Service->AsIInterface());
    const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*Racine);
    const auto cours = [&](TypeParenteCours parente, int32_t place, int32_t duree) {
      TypeCours c;
      Racine->XiCours()->InitialiserArticle(c);
      essai_placement::NommerReferencesCours(refs, c);
      c.ParenteCours = parente;
      c.Etat = TypeEtatCours::Pose;
      c.DomaineCours = c.DomainePotentiel = Semaines();
      c.NombreSemaines = Semaines().NombreSemaines();
      c.Place = place;
      c.Duree = duree;
      return Racine->XiCours()->Creer(c);
    };
    // The parent's place is the grid's number of places, whereas the children's places count up
    // from 0.
    Pere = cours(TypeParenteCours::CoursPere, Racine->ParametresTemps()->GetNombrePlacesGrille(), 1);
    for (int i = 0; i < AEnfants; ++i) {
      // Children 9, 19, 29 and so on last 2 places, the others 1: 5 of 50, or 20 of 200.
      const uint32_t f = cours(TypeParenteCours::CoursFils, i, i % 10 == 9 ? 2 : 1);
      TypeRelationParenteCours r{0, Pere, f};
      Racine->XiRelationParenteCours()->Creer(r);
      Enfants.push_back(f);
    }
  }
  // The list and the service's interface are let go while the base still exists. The root's link
  // to the transactions is then cut, because members are destroyed in reverse order and
  // Transactions goes before Racine.
  ~TBanc() {
    Liste.Vider();
    Garde = nullptr;
    TSetupBaseXi::SetBaseTrans(*Racine, nullptr);
  }

  TPossede<TBaseXiKC> Racine;
  Intf<::essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  TServiceCours* Service = nullptr;
  Intf<IInterface> Garde;
  uint32_t Pere = 0;
  std::vector<uint32_t> Enfants;
};

// The set as the ordinals it holds.
std::vector<int> Ordinaux(TypeEnsembleCompactabilite e) {
  // Listing the ordinals in a fixed order gives both sides a plain vector to compare.
  std::vector<int> r;
  for (GC g : {GC::NonIdentique, GC::NonCompactable, GC::NonEvaluable})
    if (e.Contient(g)) r.push_back(static_cast<int>(g));
  return r;
}

void Compacter(benchmark::State& state, int AEnfants) {
  TBanc banc(AEnfants);
  // The number of children is part of the key, so results for 50 and for 200 are kept apart.
  const std::string cle = "compactabilite" + std::to_string(AEnfants);
  for (auto _ : state) {
    uint32_t rendu = 0;
    // The same parent is compacted on each pass. That repeats the same work only because no child
    // is merged, which the check after the loop confirms.
    banc.Service->CompacterCours(banc.Pere, rendu);
    benchmark::DoNotOptimize(rendu);
  }
  bench::Verifier(state, banc.Racine->XiRelationParenteCours()->GetCoursFils(banc.Pere) == banc.Enfants,
                  "no child merged");
  bench::VerifierResultat(state, cle, Ordinaux(banc.Racine->XiCours()->Donnees(banc.Pere)->Compactabilite));
  // Counts pairs, not children: 50 children make 1,225 pairs and 200 make 19,900.
  state.SetItemsProcessed(state.iterations() * AEnfants * (AEnfants - 1) / 2);
}

bool Place(TypeEtatCours e) {
  return e == TypeEtatCours::Impose || e == TypeEtatCours::TjsPose || e == TypeEtatCours::Pose;
}
// Sizes are compared first because std::equal would otherwise read past a shorter b. The cast to
// unsigned char is needed since std::tolower is undefined for negative values. Folding goes byte
// by byte, so in the default C locale "É" and "é" in UTF-8 still differ.
bool MemeMemo(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// What keeps b from being merged into a, the first differing criterion
// deciding (fixed courses: no relation test).
TypeEnsembleCompactabilite Raisons(const TypeCours& a, const TypeCours& b) {
  // Duration comes first, so children 8 and 9 (durations 1 and 2) give both reasons here and their
  // places are never compared.
  if (a.Duree != b.Duree || a.NumeroMatiere != b.NumeroMatiere) return {GC::NonCompactable, GC::NonEvaluable};
  if (a.NumeroTypologie != b.NumeroTypologie || a.NumeroPonderationAvantApport != b.NumeroPonderationAvantApport ||
      a.NumeroPonderationApresApport != b.NumeroPonderationApresApport ||
      a.NumeroPonderationT2 != b.NumeroPonderationT2 || a.Protection != b.Protection ||
      a.Proprietaire != b.Proprietaire || !MemeMemo(a.Memo, b.Memo))
    return {GC::NonCompactable};
  const auto libre = [](TypeEtatCours e) { return e == TypeEtatCours::EnEchec || e == TypeEtatCours::APoser; };
  // Different states are accepted when both are free or both are placed: Impose with Pose goes on,
  // Pose with APoser stops here.
  if (a.Etat != b.Etat && (!libre(a.Etat) || !libre(b.Etat)) && !(Place(a.Etat) && Place(b.Etat)))
    return {GC::NonIdentique};
  if (a.CoursMobile != b.CoursMobile || a.Fractionnement != b.Fractionnement) return {GC::NonCompactable};
  // Testing b alone is enough: after the state test, a placed b implies a placed a. Children 0 and
  // 1 end here, having the same duration but different places. At equal places, a shared week
  // would give the same answer.
  if (Place(b.Etat) && (a.Place != b.Place || !(a.DomaineCours * b.DomaineCours).EstVide()))
    return {GC::NonIdentique};
  if (a.NumeroSite != b.NumeroSite) return {GC::NonCompactable};
  return {};
}

void Ancre(benchmark::State& state, int AEnfants) {
  TBanc banc(AEnfants);
  const std::string cle = "compactabilite" + std::to_string(AEnfants);
  std::vector<TypeCours> enfants;
  // The records are copied before the measure, so the timed loop makes no lookups in the base.
  for (uint32_t f : banc.Enfants) enfants.push_back(*banc.Racine->XiCours()->Donnees(f));
  TypeEnsembleCompactabilite stocke;
  for (auto _ : state) {
    TypeEnsembleCompactabilite r;
    for (size_t i = 0; i < enfants.size(); ++i)
      for (size_t j = i + 1; j < enfants.size(); ++j) r = r + Raisons(enfants[i], enfants[j]);
    // Removed after the union, so pairs differing only in place leave nothing behind. What remains
    // is NonCompactable and NonEvaluable, from the pairs of unequal duration.
    r.Exclure(GC::NonIdentique);
    stocke = r;
    benchmark::DoNotOptimize(stocke);
  }
  bench::VerifierResultat(state, cle, Ordinaux(stocke));
  state.SetItemsProcessed(state.iterations() * AEnfants * (AEnfants - 1) / 2);
}

void BM_CompacterCours50(benchmark::State& state) { Compacter(state, 50); }
void BM_Ancre50(benchmark::State& state) { Ancre(state, 50); }
void BM_CompacterCours200(benchmark::State& state) { Compacter(state, 200); }
void BM_Ancre200(benchmark::State& state) { Ancre(state, 200); }
BENCHMARK(BM_CompacterCours50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ancre50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompacterCours200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ancre200)->Unit(benchmark::kMillisecond);

}  // namespace banc_compacter_cours
}  // namespace

// Each size is paired with its own anchor, since the quadratic work makes times for 50 and 200
// children incomparable. The names must match the functions registered above.
KC_BENCHMARK_RATIOS({{"BM_CompacterCours50", "BM_Ancre50"}, {"BM_CompacterCours200", "BM_Ancre200"}})
