// The choice of the best weeks (TEvaluation::MeilleurDomaine) against a
// plain anchor doing the same choice.
// - Ours: an evaluation over weeks 1 to 52 on a 5 x 40 grid, with the
//   standard evaluator and one constraint that diagnoses a place from a fixed
//   table of symptom categories per place and week (one element per category
//   present); MeilleurDomaine on all weeks at every place.
// - The anchor: from the same table with arrays, per place, the weeks of the
//   lowest forcable category present, the weeks of a category other than 0,
//   and that category.
// Both must give the same chosen weeks, impossible weeks and category at
// every place.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "placement/Contraintes.h"
#include "placement/ContextesEvaluation.h"
#include "placement/Diagnostics.h"
#include "placement/Evaluation.h"

namespace {
namespace banc_moteur_evaluation {

using kc::TypeCategorieSymptome;
using kc::TypeDomaine;

constexpr int kJours = 5;
constexpr int kHoraires = 40;
constexpr int kPlaces = kJours * kHoraires;
constexpr TypeCategorieSymptome kNonForcable = 4;  // categories 4 and 5 cannot be forced
constexpr TypeCategorieSymptome kAucune = 255;

using TypeCategoriesParSemaine = std::array<TypeCategorieSymptome, 53>;  // weeks 1 to 52

// Per place, a category 0 to 5 per week (fixed seed); a quarter of the places
// have no week of category 0.
const std::vector<TypeCategoriesParSemaine>& Table() {
  static const std::vector<TypeCategoriesParSemaine> t = [] {
    std::mt19937 alea(8103);
    std::vector<TypeCategoriesParSemaine> r(kPlaces);
    for (int p = 0; p < kPlaces; ++p) {
      const bool sansZero = p % 4 == 3;
      r[p][0] = 0;
      for (int w = 1; w <= 52; ++w) {
        int c = static_cast<int>(alea() % 6);
        if (sansZero && c == 0) c = 1 + static_cast<int>(alea() % 5);
        r[p][w] = static_cast<TypeCategorieSymptome>(c);
      }
    }
    return r;
  }();
  return t;
}

class TContexteBanc : public kc::TContexteEval {
 public:
  using kc::TContexteEval::TContexteEval;
  std::vector<kc::TRessourceEvaluee*> RessourcesEvaluees() override { return {}; }
};

// The category of a week: the highest symptom ordinal among its elements.
class TDiagnosticBanc : public kc::TDiagnosticPlace {
 public:
  TypeCategorieSymptome CategoriserSymptomes(const kc::TypeSymptomes& s) const override {
    TypeCategorieSymptome c = 0;
    for (int i = 0; i < kc::kNombreSymptomes; ++i)
      if (s.Contient(static_cast<kc::TypeSymptome>(i))) c = static_cast<TypeCategorieSymptome>(i);
    return c;
  }
  TypeCategorieSymptome CategorieNonForcable() const override { return kNonForcable; }
};

class TValeurBanc : public kc::TValeurPlace {
 public:
  void Clear() override {}
  int32_t Comparer(const TValeurPlace&, const TValeurPlace&, const TypeDomaine&) const override { return 0; }
  std::string Dump(const TypeDomaine&) const override { return {}; }
};

class TEvaluationBanc : public kc::TEvaluation {
 public:
  using kc::TEvaluation::TEvaluation;
  std::unique_ptr<kc::TValeurPlace> CreerValeurPlace() override { return std::make_unique<TValeurBanc>(); }
  std::unique_ptr<kc::TDiagnosticPlace> CreerDiagnosticPlace() override { return std::make_unique<TDiagnosticBanc>(); }
};

// Diagnoses a place from the table: one course element per category present.
class TContrainteTable : public kc::TContrainte {
 public:
  TContrainteTable(kc::TContexteEval* c, int32_t nbHoraires) : TContrainte(c), FNbHoraires(nbHoraires) {}
  bool Appliquer() override { return true; }
  void CalculerDiagnostic(const kc::TypeCoordGrille& coord, kc::TDiagnosticPlace& diag) override {
    const TypeCategoriesParSemaine& t = Table()[static_cast<size_t>(coord.Jour * FNbHoraires + coord.Horaire)];
    std::array<TypeDomaine, 6> parCategorie{};
    for (int w = 1; w <= 52; ++w) parCategorie[t[w]].AjouterSemaine(w);
    for (int c = 1; c < 6; ++c) {
      if (parCategorie[c].EstVide()) continue;
      kc::TypeElementDiagnostic e;
      e.InitPourCours(static_cast<kc::TypeSymptome>(c), parCategorie[c]);
      diag.Ajouter(e);
    }
  }
  int32_t FNbHoraires;
};

struct TypeChoix {
  uint64_t Choisies = 0, Impossibles = 0;
  int32_t Categorie = kAucune;
};

void Empreinte(kc::bench::TEmpreinte& e, const TypeChoix& c) {
  e.Ajouter(c.Choisies);
  e.Ajouter(c.Impossibles);
  e.Ajouter(c.Categorie);
}

void Evaluation_MeilleurDomaine(benchmark::State& etat) {
  kc::TypeGrille g;
  g.InitMaster(kJours, kHoraires);
  TEvaluationBanc eval(std::make_unique<TContexteBanc>(new kc::TContexteMaster(g, kc::DomainePlein), 1, 1));
  eval.AjouterContrainte(std::make_unique<TContrainteTable>(eval.Contexte(), kHoraires));
  eval.Finaliser();
  kc::bench::TEmpreinte e;
  bool uneCategorie = true;
  for (auto _ : etat) {
    e = {};
    for (int p = 0; p < kPlaces; ++p) {
      TypeDomaine impossibles;
      kc::TypeCategoriesSymptomes categories;
      const TypeDomaine r = eval.MeilleurDomaine(kc::CoordGrille(p / kHoraires, p % kHoraires), kc::DomainePlein,
                                                 false, impossibles, categories);
      TypeChoix c{r.Masque(), impossibles.Masque(), kAucune};
      uneCategorie = uneCategorie && categories.Nombre() <= 1;
      for (int k = 0; k < 6; ++k)
        if (categories.Contient(static_cast<TypeCategorieSymptome>(k))) c.Categorie = k;
      Empreinte(e, c);
    }
  }
  kc::bench::Verifier(etat, uneCategorie, "plus d'une catégorie choisie");
  etat.SetItemsProcessed(etat.iterations() * kPlaces);
  kc::bench::VerifierResultat(etat, "choix", e);
}

void Ancre_MeilleurDomaine(benchmark::State& etat) {
  kc::bench::TEmpreinte e;
  for (auto _ : etat) {
    e = {};
    for (int p = 0; p < kPlaces; ++p) {
      const TypeCategoriesParSemaine& t = Table()[static_cast<size_t>(p)];
      TypeChoix c;
      TypeCategorieSymptome meilleure = kAucune;
      for (int w = 1; w <= 52; ++w) {
        if (t[w] != 0) c.Impossibles |= uint64_t{1} << w;
        if (t[w] < kNonForcable && t[w] < meilleure) meilleure = t[w];
      }
      if (meilleure != kAucune) {
        c.Categorie = meilleure;
        for (int w = 1; w <= 52; ++w)
          if (t[w] == meilleure) c.Choisies |= uint64_t{1} << w;
      }
      benchmark::DoNotOptimize(c);
      Empreinte(e, c);
    }
  }
  etat.SetItemsProcessed(etat.iterations() * kPlaces);
  kc::bench::VerifierResultat(etat, "choix", e);
}

BENCHMARK(Evaluation_MeilleurDomaine)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ancre_MeilleurDomaine)->Unit(benchmark::kMicrosecond);

}  // namespace banc_moteur_evaluation
}  // namespace

KC_BENCHMARK_RATIOS({{"Evaluation_MeilleurDomaine", "Ancre_MeilleurDomaine"}})
