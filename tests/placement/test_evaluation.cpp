// The evaluation of a course: the diagnosis of a place (off the grid, already
// complete, stopping once complete, children cumulated), the value of a
// place, the choice of the best weeks by the chain of evaluators (lowest
// forcable category, impossible weeks, saturation, residual diagnosis, weeks
// outside the evaluated weeks), the chain built once, and the cleaning for
// reuse.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "placement/Contraintes.h"
#include "placement/Evaluation.h"
#include "tests/placement/EvaluationEssai.h"

using namespace kc;

namespace essai_evaluation {

using namespace kc::essai_moteur;
using A = TypeAcceptationSemaine;

// An evaluator of week choice that adds a reduced value per week, records
// what it is asked, and accepts everything, saturates after a number of
// accepted weeks, or refuses everything.
class TEvaluateurEnregistreur : public TEvaluateurDomaine {
 public:
  std::map<int32_t, int32_t> Valeurs;  // reduced value by week
  int32_t SaturationApres = -1;       // -1: never
  bool RefuseTout = false;

  std::vector<TypeDomaine> Initialisations;
  std::vector<int32_t> Demandees;
  std::vector<TypeDomaine> Residus;
  int32_t NbAcceptees = 0;

  void Initialiser(const TypeCoordGrille&, TypeDomaine ADomaine) override {
    Initialisations.push_back(ADomaine);
    NbAcceptees = 0;
  }
  void ContribuerSemaine(int32_t ASemaine, TypeValeurSemaine& AValeur) override {
    auto i = Valeurs.find(ASemaine);
    if (i != Valeurs.end()) AValeur.ValReduite += i->second;
  }
  TypeAcceptationSemaine AccepterSemaine(int32_t ASemaine, bool, TypeDomaine) override {
    Demandees.push_back(ASemaine);
    if (RefuseTout) return A::cSemaineRefusee;
    if (SaturationApres >= 0 && NbAcceptees >= SaturationApres) return A::cSemaineRefuseeSaturation;
    ++NbAcceptees;
    return A::cSemaineAcceptee;
  }
  void CompleterDiagnosticToutRefuseCauseResidu(TypeDomaine ADomaineTeste) override {
    Residus.push_back(ADomaineTeste);
  }
};

// A constraint that diagnoses every place of the grid with a category per
// week (a symptom of that ordinal), and hands over one recording evaluator.
class TContrainteCategories : public TContrainte {
 public:
  TContrainteCategories(TContexteEval* AContexte, std::map<int32_t, TypeCategorieSymptome> ACategories)
      : TContrainte(AContexte), Categories(std::move(ACategories)) {}
  bool Appliquer() override { return true; }
  void CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace& ADiagCible) override {
    ++NbDiagnostics;
    for (const auto& [semaine, categorie] : Categories)
      if (categorie != 0) AjouterCategorie(ADiagCible, categorie, Semaines({semaine}));
    if (Complete) ADiagCible.SetDomaineDiag(DomaineVide);
  }
  void CalculerValeur(const TypeCoordGrille&, TValeurPlace& ACibleValeur) override {
    static_cast<TValeurPlaceEssai&>(ACibleValeur).Somme += 10;
  }
  std::unique_ptr<TEvaluateurDomaine> GetEvaluateurDomaine() override {
    ++NbEvaluateurs;
    if (!AvecEvaluateur) return nullptr;
    auto e = std::make_unique<TEvaluateurEnregistreur>();
    Evaluateur = e.get();
    Evaluateur->Valeurs = Valeurs;
    Evaluateur->SaturationApres = SaturationApres;
    Evaluateur->RefuseTout = RefuseTout;
    return e;
  }
  TypeCategoriesContraintes GetCategories() const override { return Categories_; }

  std::map<int32_t, TypeCategorieSymptome> Categories;
  std::map<int32_t, int32_t> Valeurs;
  int32_t SaturationApres = -1;
  bool RefuseTout = false;
  bool AvecEvaluateur = true;
  bool Complete = false;  // marks the diagnosis complete
  TypeCategoriesContraintes Categories_;
  int NbDiagnostics = 0;
  int NbEvaluateurs = 0;
  TEvaluateurEnregistreur* Evaluateur = nullptr;  // owned by the evaluation
};

// An evaluation over weeks 1 to 10 on 5 days of 8 slots, course duration 2,
// categories from 3 on non-forcable, with one category constraint.
struct TEvaluationAvecCategories {
  explicit TEvaluationAvecCategories(std::map<int32_t, TypeCategorieSymptome> ACategories)
      : Eval(NouveauContexte(Intervalle(1, 10), 7, 5, 8, 2)) {
    auto c = std::make_unique<TContrainteCategories>(Eval.Contexte(), std::move(ACategories));
    Contrainte = c.get();
    Eval.AjouterContrainte(std::move(c));
    Eval.Finaliser();
  }
  TEvaluationEssai Eval;
  TContrainteCategories* Contrainte;
};

TypeCategoriesSymptomes Categories(std::initializer_list<TypeCategorieSymptome> c) {
  TypeCategoriesSymptomes r;
  for (auto x : c) r.Inclure(x);
  return r;
}

// --- The best weeks

TEST(MeilleurDomaine, ChoixParCategorie) {
  struct Cas {
    std::map<int32_t, TypeCategorieSymptome> CategoriesParSemaine;
    TypeDomaine Demande;
    bool AvecResidu;
    TypeDomaine Attendu, Impossible;
    TypeCategoriesSymptomes CategoriesAttendues;
    std::optional<TypeDomaine> Residu;
  };
  const Cas cas[] = {
      // The weeks of category 0; those of the forcable category 1 impossible.
      {{{3, 1}, {4, 1}}, Intervalle(1, 4), true, Semaines({1, 2}), Semaines({3, 4}), Categories({0}), {}},
      // No week of 0: the lowest forcable category present.
      {{{1, 2}, {2, 1}, {3, 1}}, Intervalle(1, 3), false, Semaines({2, 3}), Intervalle(1, 3), Categories({1}), {}},
      // Non-forcable weeks are never chosen, even offered first.
      {{{1, 3}, {2, 1}, {3, 5}, {4, 2}}, Intervalle(1, 4), false, Semaines({2}), Intervalle(1, 4), Categories({1}),
       {}},
      // All non-forcable: nothing, and the residual call on the asked weeks
      // but the impossible ones (week 11, outside the evaluated weeks, stays).
      {{{1, 3}, {2, 4}}, Semaines({1, 2, 11}), true, DomaineVide, Semaines({1, 2}), Categories({}), Semaines({11})},
      {{{1, 3}, {2, 4}}, Semaines({1, 2, 11}), false, DomaineVide, Semaines({1, 2}), Categories({}), {}},
      // Weeks outside the evaluated weeks: neither chosen nor impossible.
      {{{1, 1}, {2, 1}, {11, 4}}, Semaines({1, 2, 11, 12}), true, Semaines({1, 2}), Semaines({1, 2}),
       Categories({1}), {}},
      {{}, Intervalle(11, 20), true, DomaineVide, DomaineVide, Categories({}), Intervalle(11, 20)},
  };
  int n = 0;
  for (const Cas& c : cas) {
    TEvaluationAvecCategories e(c.CategoriesParSemaine);
    TypeDomaine impossible = Semaines({50});
    TypeCategoriesSymptomes categories = Categories({200});
    const TypeDomaine r = e.Eval.MeilleurDomaine(CoordGrille(1, 1), c.Demande, c.AvecResidu, impossible, categories);
    EXPECT_EQ(r, c.Attendu) << "cas " << n;
    EXPECT_EQ(impossible, c.Impossible) << "cas " << n;
    EXPECT_EQ(categories, c.CategoriesAttendues) << "cas " << n;
    ASSERT_NE(e.Contrainte->Evaluateur, nullptr);
    const std::vector<TypeDomaine> residus =
        c.Residu ? std::vector<TypeDomaine>{*c.Residu} : std::vector<TypeDomaine>{};
    EXPECT_EQ(e.Contrainte->Evaluateur->Residus, residus) << "cas " << n;
    // Every evaluator is prepared on the asked weeks among the evaluated ones.
    EXPECT_EQ(e.Contrainte->Evaluateur->Initialisations,
              std::vector<TypeDomaine>{c.Demande * Intervalle(1, 10)})
        << "cas " << n;
    ++n;
  }
}

// Saturation ends the choice at once: no later week is asked, and no
// residual call even when nothing was chosen.
TEST(MeilleurDomaine, SaturationTermineLeChoix) {
  struct Cas {
    int32_t SaturationApres;
    std::map<int32_t, int32_t> Valeurs;
    TypeDomaine Attendu;
    std::vector<int32_t> Demandees;
  };
  const Cas cas[] = {
      {0, {}, DomaineVide, {1}},
      // Within a category, the highest reduced value first.
      {2, {{1, 5}, {2, 9}, {3, 7}, {4, 1}}, Semaines({2, 3}), {2, 3, 1}},
      {-1, {{1, 5}, {2, 9}, {3, 7}, {4, 1}}, Intervalle(1, 4), {2, 3, 1, 4}},
  };
  int n = 0;
  for (const Cas& c : cas) {
    TEvaluationAvecCategories e({});
    e.Contrainte->SaturationApres = c.SaturationApres;
    e.Contrainte->Valeurs = c.Valeurs;
    TypeDomaine impossible;
    TypeCategoriesSymptomes categories;
    EXPECT_EQ(e.Eval.MeilleurDomaine(CoordGrille(0, 0), Intervalle(1, 4), true, impossible, categories), c.Attendu)
        << "cas " << n;
    EXPECT_EQ(e.Contrainte->Evaluateur->Demandees, c.Demandees) << "cas " << n;
    EXPECT_TRUE(e.Contrainte->Evaluateur->Residus.empty()) << "cas " << n;
    ++n;
  }
}

// A week refused by a later evaluator is left out, the others still chosen;
// all refused asks for the residual diagnosis.
TEST(MeilleurDomaine, RefusDUnEvaluateur) {
  TEvaluationAvecCategories e({});
  e.Contrainte->RefuseTout = true;
  TypeDomaine impossible;
  TypeCategoriesSymptomes categories;
  EXPECT_EQ(e.Eval.MeilleurDomaine(CoordGrille(0, 0), Intervalle(1, 3), true, impossible, categories), DomaineVide);
  EXPECT_EQ(e.Contrainte->Evaluateur->Demandees, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(e.Contrainte->Evaluateur->Residus, std::vector<TypeDomaine>{Intervalle(1, 3)});
  EXPECT_EQ(categories, Categories({}));
}

// The chain is built once: the evaluation's own evaluator, then the
// constraints' ones in order; rebuilt after Nettoyer.
TEST(Evaluation, ChaineDEvaluateursConstruiteUneFois) {
  TEvaluationEssai eval(NouveauContexte(Intervalle(1, 10)));
  auto c1 = std::make_unique<TContrainteCategories>(eval.Contexte(), std::map<int32_t, TypeCategorieSymptome>{});
  auto c2 = std::make_unique<TContrainteCategories>(eval.Contexte(), std::map<int32_t, TypeCategorieSymptome>{});
  auto c3 = std::make_unique<TContrainteCategories>(eval.Contexte(), std::map<int32_t, TypeCategorieSymptome>{});
  c2->AvecEvaluateur = false;
  TContrainteCategories *p1 = c1.get(), *p2 = c2.get(), *p3 = c3.get();
  eval.AjouterContrainte(std::move(c1));
  eval.AjouterContrainte(std::move(c2));
  eval.AjouterContrainte(std::move(c3));
  TypeDomaine impossible;
  TypeCategoriesSymptomes categories;
  eval.MeilleurDomaine(CoordGrille(0, 0), DomainePlein, false, impossible, categories);
  eval.MeilleurDomaine(CoordGrille(1, 0), DomainePlein, false, impossible, categories);
  EXPECT_EQ(eval.NbCreations, 1);
  EXPECT_EQ(p1->NbEvaluateurs, 1);
  EXPECT_EQ(p2->NbEvaluateurs, 1);
  EXPECT_EQ(p3->NbEvaluateurs, 1);
  const TypeEvaluateursDomaines& chaine = eval.EvaluateursDomaines();
  ASSERT_EQ(chaine.size(), 3u);
  EXPECT_NE(dynamic_cast<TEvaluateurDomainePossibilite*>(chaine[0].get()), nullptr);
  EXPECT_EQ(chaine[1].get(), p1->Evaluateur);
  EXPECT_EQ(chaine[2].get(), p3->Evaluateur);
  EXPECT_EQ(p1->Evaluateur->Initialisations.size(), 2u);

  eval.Nettoyer();
  EXPECT_FALSE(eval.FEvaluateursDomainesEnCache);
  eval.MeilleurDomaine(CoordGrille(0, 0), DomainePlein, false, impossible, categories);
  EXPECT_EQ(eval.NbCreations, 2);
}

// --- The diagnosis and the value of a place

// Places off the evaluation grid (duration 2: start slots 0 to 6 on days 0
// to 4): only the out-of-grid symptom on all weeks, no constraint asked.
TEST(Evaluation, DiagnosticHorsGrille) {
  const TypeCoordGrille coords[] = {CoordGrille(1, 7), CoordGrille(5, 0), CoordGrille(-1, 3), CoordHorsGrille()};
  for (const TypeCoordGrille& coord : coords) {
    TEvaluationAvecCategories e({{2, 1}});
    TDiagnosticEssai diag;
    diag.Create(DomainePlein);
    EXPECT_FALSE(e.Eval.GetDiagnosticPlace(coord, diag, false)) << coord.Jour << "," << coord.Horaire;
    ASSERT_EQ(diag.NbElements(), 1);
    EXPECT_EQ(diag.Element(0).Symptome, TypeSymptome::_DHorsGrille);
    EXPECT_EQ(diag.Element(0).Domaine, DomainePlein);
    EXPECT_EQ(e.Contrainte->NbDiagnostics, 0);
  }
}

// A diagnosis already complete gets nothing more, on or off the grid; the
// answer still says whether the place is on the grid.
TEST(Evaluation, DiagnosticDejaComplet) {
  struct Cas {
    TypeCoordGrille Coord;
    bool Cumuler;
    bool Attendu;
  };
  const Cas cas[] = {{CoordGrille(1, 1), false, true},
                     {CoordGrille(1, 7), false, false},
                     {CoordGrille(1, 1), true, true},
                     {CoordGrille(1, 7), true, false}};
  int n = 0;
  for (const Cas& c : cas) {
    TEvaluationAvecCategories e({{2, 1}});
    TDiagnosticEssai diag;
    int32_t elements = 0;
    if (c.Cumuler) {
      // An element already there and no week left to diagnose.
      diag.Create(DomainePlein);
      AjouterCategorie(diag, 4, Semaines({9}));
      diag.SetDomaineDiag(DomaineVide);
      elements = 1;
    } else {
      diag.Create(DomaineVide);  // the clearing leaves no week to diagnose
    }
    EXPECT_EQ(e.Eval.GetDiagnosticPlace(c.Coord, diag, c.Cumuler), c.Attendu) << "cas " << n;
    EXPECT_EQ(diag.NbElements(), elements) << "cas " << n;
    EXPECT_EQ(e.Contrainte->NbDiagnostics, 0) << "cas " << n;
    ++n;
  }
}

// The constraints are asked in order until the diagnosis is complete.
TEST(Evaluation, DiagnosticArreteQuandComplet) {
  TEvaluationAvecCategories e({{2, 1}});
  e.Contrainte->Complete = true;
  auto suivante =
      std::make_unique<TContrainteCategories>(e.Eval.Contexte(), std::map<int32_t, TypeCategorieSymptome>{{3, 2}});
  TContrainteCategories* p = suivante.get();
  e.Eval.AjouterContrainte(std::move(suivante));
  TDiagnosticEssai diag;
  diag.Create(DomainePlein);
  EXPECT_TRUE(e.Eval.GetDiagnosticPlace(CoordGrille(2, 3), diag, false));
  EXPECT_EQ(e.Contrainte->NbDiagnostics, 1);
  EXPECT_EQ(p->NbDiagnostics, 0);
  EXPECT_EQ(diag.NbElements(), 1);

  // Not complete: both are asked, after clearing the earlier elements.
  e.Contrainte->Complete = false;
  EXPECT_TRUE(e.Eval.GetDiagnosticPlace(CoordGrille(2, 3), diag, false));
  EXPECT_EQ(p->NbDiagnostics, 1);
  EXPECT_EQ(diag.NbElements(), 2);
}

// Cleared unless cumulating; off the grid nothing is added.
TEST(Evaluation, ValeurPlace) {
  struct Cas {
    TypeCoordGrille Coord;
    bool Cumuler;
    int32_t Attendu;
  };
  const Cas cas[] = {{CoordGrille(1, 1), false, 10},
                     {CoordGrille(1, 1), true, 15},
                     {CoordGrille(1, 7), false, 0},
                     {CoordGrille(1, 7), true, 5}};
  int n = 0;
  for (const Cas& c : cas) {
    TEvaluationAvecCategories e({});
    auto vp = e.Eval.CreerValeurPlace();
    static_cast<TValeurPlaceEssai&>(*vp).Somme = 5;
    e.Eval.GetValeurPlace(c.Coord, *vp, c.Cumuler);
    EXPECT_EQ(static_cast<TValeurPlaceEssai&>(*vp).Somme, c.Attendu) << "cas " << n;
    ++n;
  }
}

// A child evaluation on the same master context cumulates into the
// diagnosis and the value; cleaning frees it without freeing the master.
TEST(Evaluation, EvaluationFilleCumuleeEtNettoyee) {
  TEvaluationAvecCategories e({{2, 1}});
  TContexteMaster* master = e.Eval.Contexte()->ContexteMaster();
  auto fille = std::make_unique<TEvaluationEssai>(std::make_unique<TContexteEvalEssai>(master, 8, 2));
  auto c = std::make_unique<TContrainteCategories>(fille->Contexte(), std::map<int32_t, TypeCategorieSymptome>{{5, 2}});
  TContrainteCategories* pc = c.get();
  fille->AjouterContrainte(std::move(c));
  e.Eval.FEvaluationsFils.push_back(std::move(fille));
  e.Eval.FNbEvaluationsFils = 1;

  TDiagnosticEssai diag;
  diag.Create(DomainePlein);
  EXPECT_TRUE(e.Eval.GetDiagnosticPlace(CoordGrille(0, 0), diag, false));
  EXPECT_EQ(pc->NbDiagnostics, 1);
  EXPECT_EQ(diag.DomaineDesSymptomes(TypeSymptomes{static_cast<TypeSymptome>(2)}), Semaines({5}));
  auto vp = e.Eval.CreerValeurPlace();
  e.Eval.GetValeurPlace(CoordGrille(0, 0), *vp, false);
  EXPECT_EQ(static_cast<TValeurPlaceEssai&>(*vp).Somme, 20);

  e.Eval.Nettoyer();
  EXPECT_EQ(e.Eval.FNbEvaluationsFils, 0);
  EXPECT_TRUE(e.Eval.FEvaluationsFils.empty());
  // The master context is still the parent's.
  EXPECT_EQ(e.Eval.Contexte()->ContexteMaster(), master);
  EXPECT_EQ(master->FDomaineEvaluation, Intervalle(1, 10));
}

TEST(Evaluation, GenantsDirects) {
  auto ctx = NouveauContexte(DomainePlein);
  TContexteEval* pctx = ctx.get();
  TEvaluationEssai eval(std::move(ctx));
  EXPECT_TRUE(eval.GetGenantsDirects(CoordGrille(1, 1), DomainePlein).empty());
  pctx->AjouterGenantDirect(CoordGrille(1, 1), 12, Semaines({3}));
  pctx->AjouterGenantDirect(CoordGrille(1, 1), 4, Semaines({9}));
  const TypeNumerosEtDomaines attendu{{4, Semaines({9}), 1}, {12, Semaines({3}), 1}};
  // The weeks given do not filter.
  EXPECT_EQ(eval.GetGenantsDirects(CoordGrille(1, 1), Semaines({40})), attendu);
}

// --- Cleaning for reuse

class TContrainteComptee : public TContrainte {
 public:
  TContrainteComptee(TContexteEval* AContexte, int& ANbDetruites) : TContrainte(AContexte), FNb(ANbDetruites) {}
  ~TContrainteComptee() override { ++FNb; }
  bool Appliquer() override { return true; }
  void CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace&) override {}
  TypeCategoriesContraintes GetCategories() const override {
    return {TypeCategorieContrainte::cCategorieContrainteInterSemaine};
  }
  int& FNb;
};

TEST(Evaluation, NettoyerVidePourReutiliser) {
  int detruites = 0;
  TEvaluationEssai eval(NouveauContexte(Intervalle(1, 10), 7, 5, 8, 2));
  TContexteEval* ctx = eval.Contexte();
  eval.AjouterContrainte(std::make_unique<TContrainteComptee>(ctx, detruites));
  eval.AjouterContrainte(std::make_unique<TContrainteComptee>(ctx, detruites));
  EXPECT_TRUE(eval.FCategoriesContraintes.Contient(TypeCategorieContrainte::cCategorieContrainteInterSemaine));
  TypeDomaine impossible;
  TypeCategoriesSymptomes categories;
  eval.MeilleurDomaine(CoordGrille(0, 0), DomainePlein, false, impossible, categories);
  ASSERT_TRUE(eval.FEvaluateursDomainesEnCache);

  eval.Nettoyer();
  EXPECT_EQ(detruites, 2);
  EXPECT_EQ(eval.NbContraintesAppliquees(), 0);
  EXPECT_TRUE(eval.FCategoriesContraintes.Vide());
  EXPECT_FALSE(eval.FEvaluateursDomainesEnCache);
  EXPECT_TRUE(eval.FEvaluateursDomaines.empty());
  EXPECT_EQ(eval.Contexte(), ctx);

  // Reused with a new constraint.
  auto c = std::make_unique<TContrainteCategories>(ctx, std::map<int32_t, TypeCategorieSymptome>{{1, 1}, {2, 2}});
  eval.AjouterContrainte(std::move(c));
  eval.Finaliser();
  EXPECT_EQ(eval.MeilleurDomaine(CoordGrille(0, 0), Intervalle(1, 2), false, impossible, categories), Semaines({1}));
  EXPECT_EQ(categories, Categories({1}));
}

// --- The value of a week

TEST(ValeurSemaine, ConversionEtOrdre) {
  const TypeValeurSemaine v = TypeValeurSemaine::Create(2, 30);
  EXPECT_TRUE(v.EstCategorieImpossible());
  EXPECT_FALSE(TypeValeurSemaine::Create(0, 5).EstCategorieImpossible());
  const TypeValeurSemaine retour = TypeValeurSemaine::DepuisDeuxIntegers(v.EnDeuxIntegers());
  EXPECT_EQ(retour.Categorie, 2);
  EXPECT_EQ(retour.ValReduite, 30);
  // Lower category first, then the higher reduced value.
  EXPECT_TRUE(TypeValeurSemaine::Create(1, 0).EnDeuxIntegers() < TypeValeurSemaine::Create(2, 99).EnDeuxIntegers());
  EXPECT_TRUE(TypeValeurSemaine::Create(1, 8).EnDeuxIntegers() < TypeValeurSemaine::Create(1, 3).EnDeuxIntegers());
}

}  // namespace essai_evaluation
