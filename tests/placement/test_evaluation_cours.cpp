// The evaluation of a course: the categories of symptoms, the value of a
// place with the evaluation's own coefficients, the choice of the best place
// and its tie-breaks, the table of places and the evaluation of a course of
// the base.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/Cours.h"
#include "model/ParametresDemiPension.h"
#include "placement/ContexteEvalCours.h"
#include "placement/Contraintes.h"
#include "placement/DiagnosticsCours.h"
#include "placement/EvaluationCours.h"
#include "tests/model/BaseEssai.h"

using namespace kc;

namespace essai_evaluation_cours {

using S = TypeSymptome;
using ::essai::Domaine;

// The largest Integer: sums saturate there.
constexpr int32_t kMaxInt = 2147483647;

// Both bounds belong to the domain: Intervalle(1, 4) holds the four weeks 1, 2, 3 and 4, and the
// expected counts of lessons below rely on it.
TypeDomaine Intervalle(int debut, int fin) {
  TypeDomaine d;
  d.AjouterIntervalle(debut, fin);
  return d;
}

// --- Categories of symptoms

struct CasCategorie {
  S Symptome;
  TypeCategorieSymptome Auto;    // outside a manual placement
  TypeCategorieSymptome Manuel;  // in a manual placement
};

// Each symptom is categorised as a set of one, with the same weeks in both modes.
// _DOccupeVerrouilleSouple is the one row whose category depends on the mode: 2 outside a manual
// placement, 4 in one.
TEST(CategoriesSymptomes, ChaqueSymptomeSeul) {
  const CasCategorie cas[] = {
      {S::_DAucune, 0, 0},
      {S::_DOccupe, 2, 2},
      {S::_DOccupeVerrouille, 4, 4},
      {S::_DOccupeVerrouilleSouple, 2, 4},
      {S::_DOccupeProtege, 4, 4},
      {S::_DGroupeSature, 4, 4},
      {S::_DEspacementCours, 2, 2},
      {S::_DIndispoCours, 1, 1},
      {S::_DIndispoRessource, 2, 2},
      {S::_DVoeuCours, 0, 0},
      {S::_DVoeuRessource, 0, 0},
      {S::_DMatieresIncompatibles, 1, 1},
      {S::_DMaxHeureJourMatiere, 1, 1},
      {S::_DMaxHeureHebdoMatiere, 1, 1},
      {S::_DDemiPension, 2, 2},
      {S::_DJourFerie, 3, 3},
      {S::_DMaxHeureJourRessource, 1, 1},
      {S::_DMaxHeureHebdoRessource, 1, 1},
      {S::_DHorsGrille, 2, 2},
      {S::_DSitesHeureTransition, 2, 2},
      {S::_DSitesDureeTrajet, 2, 2},
      {S::_DSitesNbTransitions, 2, 2},
      {S::_DMaxJoursAnnuelsRessource, 1, 1},
      {S::_DMaxJoursTravailles, 1, 1},
      {S::_DMaxDemiJoursTravailles, 1, 1},
      {S::_DPauses, 1, 1},
  };
  // Ties the table to the enumeration: a symptom counted in kNombreSymptomes but given no row
  // stops the test here, before the loop could pass without it.
  ASSERT_EQ(std::size(cas), static_cast<size_t>(kNombreSymptomes));
  const TDiagnosticPlaceCours automatique(Intervalle(1, 52), false);
  const TDiagnosticPlaceCours manuel(Intervalle(1, 52), true);
  for (const CasCategorie& c : cas) {
    const TypeSymptomes s{c.Symptome};
    // The message carries the number of the symptom, since the loop alone would not tell which row
    // failed.
    EXPECT_EQ(automatique.CategoriserSymptomes(s), c.Auto) << static_cast<int>(c.Symptome);
    EXPECT_EQ(manuel.CategoriserSymptomes(s), c.Manuel) << static_cast<int>(c.Symptome);
  }
}

// A set takes the highest category among its symptoms, not their sum: _DIndispoCours (1) with
// _DOccupe (2) gives 2. The mode is applied to each symptom before the maximum is taken, so
// _DJourFerie (3) with _DOccupeVerrouilleSouple gives 3 outside a manual placement (3 against 2)
// and 4 in one (3 against 4). An empty set and a set of wishes both give 0.
TEST(CategoriesSymptomes, EnsemblesMeles) {
  struct Cas {
    TypeSymptomes Symptomes;
    TypeCategorieSymptome Auto, Manuel;
  };
  const Cas cas[] = {
      {{}, 0, 0},
      {{S::_DVoeuCours, S::_DVoeuRessource}, 0, 0},
      {{S::_DVoeuCours, S::_DPauses}, 1, 1},
      {{S::_DIndispoCours, S::_DOccupe}, 2, 2},
      {{S::_DOccupe, S::_DJourFerie}, 3, 3},
      {{S::_DJourFerie, S::_DOccupeVerrouilleSouple}, 3, 4},
      {{S::_DJourFerie, S::_DGroupeSature}, 4, 4},
      {{S::_DMaxJoursTravailles, S::_DOccupeVerrouilleSouple}, 2, 4},
      {{S::_DIndispoCours, S::_DOccupeProtege, S::_DVoeuCours}, 4, 4},
  };
  const TDiagnosticPlaceCours automatique(Intervalle(1, 52), false);
  const TDiagnosticPlaceCours manuel(Intervalle(1, 52), true);
  for (size_t i = 0; i < std::size(cas); ++i) {
    EXPECT_EQ(automatique.CategoriserSymptomes(cas[i].Symptomes), cas[i].Auto) << i;
    EXPECT_EQ(manuel.CategoriserSymptomes(cas[i].Symptomes), cas[i].Manuel) << i;
  }
  // The limit is the same 4 in both modes. A manual placement changes the category of a symptom,
  // never this threshold.
  EXPECT_EQ(automatique.CategorieNonForcable(), 4);
  EXPECT_EQ(manuel.CategorieNonForcable(), 4);
}

// An element may carry weeks beyond those of the diagnostic. Here it covers 3 to 8 while the
// diagnostic was built on 1 to 4, so the answer is clipped to the common weeks, 3 and 4.
TEST(CategoriesSymptomes, DomaineDesSymptomesDansLesSemainesInitiales) {
  TDiagnosticPlaceCours d(Intervalle(1, 4), false);
  TypeElementDiagnostic e;
  e.InitPourCours(S::_DOccupe, Intervalle(3, 8));
  d.Ajouter(e);
  EXPECT_EQ(d.DomaineDesSymptomes(TypeSymptomes{S::_DOccupe}), Intervalle(3, 4));
}

// --- Value of a place

TEST(ValeurPlaceCours, CoefficientsEtSignes) {
  // The coefficients are derived from the weightings and stored by genre of value. The rows below
  // use four of them: 50 for GVP_VoeuxCours, -10 for GVP_RepulsionMatiere, 0 for
  // GVP_IndisposDuresCours and 1 for GVP_AncienneValeurEvalRess.
  const TypeCoefsValeurPlace coefs = TValeurPlaceCours::CoefsDesPonderations(PonderationsParDefaut);
  using V = TypeGenreValPlace;
  EXPECT_EQ(coefs, (TypeCoefsValeurPlace{15, 50, 0, 0, 500, -10, 1, 0}));
  struct Cas {
    // Selects the entry point, because the two treat signs in opposite ways in the estimate.
    // Through AjouterValeur a positive product counts and a negative one gives 0: 2 x 50 = 100,
    // but -2 x 50 gives 0, and -3 x -10 = 30, but 3 x -10 gives 0. Through AjouterValeurs the
    // negative product is kept, -2 x 50 = -100, and the positive one, -3 x -10, gives 0.
    bool UneValeur;  // AjouterValeur, else AjouterValeurs
    V Genre;
    int32_t Valeur;
    int32_t Estimation;
  };
  const Cas cas[] = {
      {true, V::GVP_VoeuxCours, 2, 100},        {true, V::GVP_VoeuxCours, -2, 0},
      {true, V::GVP_RepulsionMatiere, -3, 30}, {true, V::GVP_RepulsionMatiere, 3, 0},
      {false, V::GVP_VoeuxCours, -2, -100},     {false, V::GVP_RepulsionMatiere, -3, 0},
      {false, V::GVP_IndisposDuresCours, 9, 0}, {true, V::GVP_AncienneValeurEvalRess, 4, 4},
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    TValeurPlaceCours v(coefs);
    v.Clear();
    if (cas[i].UneValeur) {
      v.AjouterValeur(cas[i].Valeur, cas[i].Genre, Domaine({2}));
    } else {
      // Arrays per week are indexed from 0 while weeks are numbered from 1, so index 1 is week 2,
      // the single week of the domain passed along.
      TypeIntegerParSemaine vals{};
      vals[1] = cas[i].Valeur;
      v.AjouterValeurs(vals, cas[i].Genre, Domaine({2}));
    }
    // The raw value is kept as it was given, even in the rows where the estimate drops it to 0.
    // Valeur takes a week number, whereas the estimate is read by index.
    EXPECT_EQ(v.Valeur(cas[i].Genre, 2), cas[i].Valeur) << i;
    EXPECT_EQ(v.EstimerAncienneValeur(DomaineVide)[1], cas[i].Estimation) << i;
    // Week 1 is outside the domain of the call and must stay at 0.
    EXPECT_EQ(v.EstimerAncienneValeur(DomaineVide)[0], 0) << i;
  }
}

// Comparer gives the weighted gain of the second value over the first, summed over the weeks of
// the domain. On weeks 1 and 3 only week 1 carries the wish, hence 1 x 50 = 50. With the arguments
// swapped, weeks 1 and 2 both count against the second value, hence -100. An empty domain compares
// nothing and gives 0.
TEST(ValeurPlaceCours, ComparerEtDump) {
  TValeurPlaceCours a, b;
  a.Clear();
  b.Clear();
  b.AjouterValeur(1, TypeGenreValPlace::GVP_VoeuxCours, Domaine({1, 2}));
  EXPECT_EQ(a.Comparer(a, b, DomaineVide), 0);
  EXPECT_EQ(a.Comparer(a, b, Domaine({1, 3})), 50);
  EXPECT_EQ(a.Comparer(b, a, Domaine({1, 2})), -100);
  EXPECT_EQ(a.Dump(Intervalle(1, 52)), "todo");
}

// --- Table of places

TEST(ValPlaces, InterdireAvecUnVoeuNInterditPas) {
  // Interdire does two separate things: it records the cause at the place for the given weeks, and
  // it adds those weeks to the forbidden ones unless the cause is a wish or DAucune. A reader of
  // the table therefore cannot conclude from a recorded cause that the place is forbidden.
  struct Cas {
    TypeDiagnostic Cause;
    bool Interdit;
  };
  const Cas cas[] = {{TypeDiagnostic::DVoeuCours, false},
                     {TypeDiagnostic::DVoeuRessource, false},
                     {TypeDiagnostic::DAucune, false},
                     {TypeDiagnostic::DOccupe, true},
                     {TypeDiagnostic::DJourFerie, true}};
  for (const Cas& c : cas) {
    TValPlaces vp(4);
    vp.Init();
    vp.Interdire(2, Domaine({3, 4}), c.Cause, TypeGenreDiagnostic::DiagnoPourCours, nullptr, 0, 0);
    EXPECT_EQ(vp.DomaineImpossible(2), c.Interdit ? Domaine({3, 4}) : DomaineVide) << static_cast<int>(c.Cause);
    // The cause is recorded in every row, forbidding or not, and can be found from a part of its
    // weeks: week 4 alone is enough.
    EXPECT_TRUE(vp.DiagnosticsALaPlace(2, Domaine({4})).Contient(c.Cause)) << static_cast<int>(c.Cause);
    // Week 5 was not passed to Interdire, so the record must stay tied to weeks and not to the
    // place as a whole.
    EXPECT_FALSE(vp.DiagnosticsALaPlace(2, Domaine({5})).Contient(c.Cause)) << static_cast<int>(c.Cause);
    EXPECT_EQ(vp.DomaineImpossible(1), DomaineVide);
  }
}

// New values are added to those already stored, week by week and within the domain given. Week 1
// receives 2147483646 and then 5, which would overflow the Integer, so it stops at 2147483647.
TEST(ValPlaces, IntegrerNouvelleValeurSature) {
  TValPlaces vp(2);
  vp.Init();
  TypeIntegerParSemaine v{};
  v[0] = kMaxInt - 1;
  v[1] = 7;
  vp.IntegrerNouvelleValeur(1, v, Domaine({1, 2}));
  v[0] = 5;
  // The array still holds 7 for week 2, but the domain names week 1 alone. Week 2 must therefore
  // stay at 7 and not become 14.
  vp.IntegrerNouvelleValeur(1, v, Domaine({1}));
  EXPECT_EQ(vp.ValeurPlace(1, 1), kMaxInt);
  EXPECT_EQ(vp.ValeurPlace(1, 2), 7);
  // Places are numbered from 0, so this is the neighbour that neither call named.
  EXPECT_EQ(vp.ValeurPlace(0, 1), 0);
}

// A place is possible when its best weeks, once limited to the evaluation weeks, are not empty,
// are at least as many as required and meet no forbidden week. In the third row, weeks 1, 2 and 9
// are cut to two weeks, which is short of the three required. The last row shows that requiring 0
// weeks does not make an empty domain possible.
TEST(ValPlaces, SetMeilleurDomaine) {
  struct Cas {
    int32_t Requises;
    TypeDomaine Meilleur, Impossible;
    bool Possible;
  };
  const Cas cas[] = {
      {2, Domaine({1, 2}), DomaineVide, true},
      {3, Domaine({1, 2}), DomaineVide, false},      // fewer weeks than required
      {3, Domaine({1, 2, 9}), DomaineVide, false},   // week 9 is outside the evaluation weeks
      {1, Domaine({1, 2}), Domaine({2}), false},     // meets its forbidden weeks
      {0, DomaineVide, DomaineVide, false},
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    TValPlaces vp(3);
    vp.Init();
    // Gives the weeks that the best domain is clipped to. It is set before SetMeilleurDomaine so
    // that the limits are in place when the possibility is worked out.
    vp.FDomaineEvaluation = Intervalle(1, 4);
    vp.SetMeilleurDomaine(1, cas[i].Requises, cas[i].Meilleur, cas[i].Impossible, 2);
    EXPECT_EQ(vp.PlacePossible(1), cas[i].Possible) << i;
    // The best weeks and their category can be read back even for a place that is not possible, so
    // a caller has to test PlacePossible and not the mere presence of weeks.
    EXPECT_EQ(vp.MeilleurDomaine(1), cas[i].Meilleur * Intervalle(1, 4)) << i;
    EXPECT_EQ(vp.CategorieMeilleurDomaine(1), 2) << i;
  }
}

// --- Evaluations on the test base

// Per place number: symptoms of the course on weeks, and a wish value.
class TContrainteEssai : public TContrainte {
 public:
  // Both maps are keyed by place number and moved into the constraint, which thus owns its data
  // and does not depend on the row it was built from.
  TContrainteEssai(TContexteEval* AContexte, std::map<int32_t, std::pair<S, TypeDomaine>> ASymptomes,
                   std::map<int32_t, int32_t> AValeurs)
      : TContrainte(AContexte), Symptomes(std::move(ASymptomes)), Valeurs(std::move(AValeurs)) {}
  bool Appliquer() override { return true; }
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiag) override {
    // The search walks grid coordinates while the maps use place numbers, so the master context
    // does the conversion. On the grid of three slots a day, day 1 and slot 1, counted from 0,
    // make place 4.
    auto it = Symptomes.find(FContexte->ContexteMaster()->CoordEnPlace(ACoord));
    // A place without an entry gets no symptom, which leaves it free on the weeks evaluated.
    if (it == Symptomes.end()) return;
    TypeElementDiagnostic e;
    e.InitPourCours(it->second.first, it->second.second);
    ADiag.Ajouter(e);
  }
  void CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace& AValeur) override {
    auto it = Valeurs.find(FContexte->ContexteMaster()->CoordEnPlace(ACoord));
    // The wish is spread over all 52 weeks, so the evaluated weeks of a place share the same value
    // and no week is favoured. The cast to a reference throws if the evaluation ever supplies
    // another type of value, instead of ignoring the wish silently.
    if (it != Valeurs.end())
      dynamic_cast<TValeurPlaceCours&>(AValeur).AjouterValeur(it->second, TypeGenreValPlace::GVP_VoeuxCours,
                                                               Intervalle(1, 52));
  }
  std::map<int32_t, std::pair<S, TypeDomaine>> Symptomes;
  std::map<int32_t, int32_t> Valeurs;
};

// Two days of three slots; the course lasts one slot on weeks 1 to 4.
struct EvaluationCours : ::testing::Test, essai::TBaseEssai {
  // Six places numbered 0 to 5, three to a day. Number 6 is therefore the first one outside the
  // grid, which the tests use for a course that has no place.
  static constexpr int32_t kNbJours = 2, kNbHoraires = 3;

  std::unique_ptr<TEvaluationCours> Evaluation(uint32_t numeroCours, const TypePonderationsCalculateur& ponderations =
                                                                         PonderationsParDefaut) {
    // This master context limits the evaluation to the small grid and to weeks 1 to 4. Tests reach
    // it again through Contexte()->ContexteMaster() to turn coordinates into place numbers.
    auto* master = new TContexteMasterKC(racine.get(), kNbJours, kNbHoraires, Intervalle(1, 4), ponderations);
    auto contexte = std::make_unique<TContexteEvalCours>(master, numeroCours, 1, TypeDomaine());
    return std::make_unique<TEvaluationCours>(std::move(contexte), false);
  }
  // The three per-place stores of the best-place search, over the grid.
  struct Stockages {
    TypeDomaineParPlace ParCoord, Impossibles;
    TypeCategorieSymptomeParPlace Categories;
    // All three stores are laid out on one grid of the same shape as the evaluation's, so that a
    // coordinate designates the same place in each of them.
    Stockages() {
      TypeGrille grille;
      grille.InitMaster(kNbJours, kNbHoraires);
      ParCoord.Init(grille);
      Impossibles.Init(grille);
      Categories.Init(grille);
    }
  };
  // Writes to the parameters of the base, which the fixture shares among all the evaluations of a
  // test. The setting lasts until the next call, so tests call this before building the evaluation
  // that depends on it.
  void DemiPension(bool regrouper, int32_t place) {
    racine->ParametresDemiPension()->SetRegroupementAutourDP(regrouper);
    racine->ParametresDemiPension()->SetPlaceDemiJournee(place);
  }
};

// Each row makes places equal on the earlier criteria so that the next one decides. The order is:
// number of usable weeks, total value, priority or current place, distance to the half-board slot,
// then the first place met. For instance a symptom on week 1 leaves place 0 with three weeks
// against four elsewhere, and even a wish of 9 there does not win it back.
TEST_F(EvaluationCours, MeilleurePlaceDepartageDansLOrdre) {
  struct Cas {
    std::string Nom;
    bool Regrouper;
    int32_t PlaceDP;
    int32_t PlaceCourante;  // 6: outside the grid
    std::vector<uint32_t> Prioritaires;
    std::map<int32_t, std::pair<S, TypeDomaine>> Symptomes;
    std::map<int32_t, int32_t> Valeurs;
    int32_t Attendue;  // without gathering, place 3 (day 2, first slot) comes next after place 0
  };
  // A priority place beats the current one: with current place 1 and priority place 2, the answer
  // is 2. With gathering around slot 2, place 1 beats place 0 because it is nearer, but a course
  // already at place 5 stays there, as the current place is looked at first. Two priority places,
  // 1 and 4, remain equal to the end and the lower number wins.
  const Cas cas[] = {
      {"impossible", false, 0, 6, {}, {{0, {S::_DOccupe, Intervalle(1, 4)}}}, {}, 3},
      {"nombre de semaines", false, 0, 6, {}, {{0, {S::_DIndispoCours, Domaine({1})}}}, {}, 3},
      {"nombre de semaines avant total", false, 0, 6, {}, {{0, {S::_DIndispoCours, Domaine({1})}}}, {{0, 9}}, 3},
      {"total", false, 0, 6, {}, {}, {{4, 1}}, 4},
      {"total avant priorite", false, 0, 6, {2}, {}, {{4, 1}}, 4},
      {"place prioritaire", false, 0, 1, {2}, {}, {}, 2},
      {"place courante", false, 0, 1, {}, {}, {}, 1},
      {"priorite avant distance", true, 2, 5, {}, {}, {}, 5},
      {"distance autour de la demi-pension", true, 2, 6, {}, {}, {}, 1},
      {"distance sans regroupement", false, 2, 6, {}, {}, {}, 0},
      {"egalite complete", false, 0, 6, {1, 4}, {}, {}, 1},
  };
  for (const Cas& c : cas) {
    DemiPension(c.Regrouper, c.PlaceDP);
    const uint32_t numero = CoursPlace(c.PlaceCourante, 1, Intervalle(1, 4));
    auto eval = Evaluation(numero);
    // The constraint is handed over to the evaluation, but it first needs the evaluation's own
    // context, which it uses to convert coordinates.
    eval->AjouterContrainte(std::make_unique<TContrainteEssai>(eval->Contexte(), c.Symptomes, c.Valeurs));
    eval->Finaliser();
    TypeEnsembleCardinal prioritaires;
    for (uint32_t p : c.Prioritaires) prioritaires.Add(p);
    TypeCoordGrille coord;
    TypeDomaine meilleur;
    Stockages st;
    // All four weeks are sought for four lessons, without the residue. The chosen coordinate, its
    // weeks and the three stores are outputs of the call.
    const bool possible = eval->MeilleurePlaceCours(Intervalle(1, 4), 4, false, prioritaires, coord, meilleur,
                                                    st.ParCoord, st.Impossibles, st.Categories, nullptr);
    EXPECT_TRUE(possible) << c.Nom;
    EXPECT_EQ(eval->Contexte()->ContexteMaster()->CoordEnPlace(coord), c.Attendue) << c.Nom;
    EXPECT_EQ(eval->FNbSemainesMobiles, 0) << c.Nom;
  }
}

// When no place can be used, the search reports failure and leaves an invalid coordinate, yet
// still fills the stores for each place. The causes of a failure can thus be explained from them.
TEST_F(EvaluationCours, MeilleurePlaceToutImpossible) {
  DemiPension(false, 0);
  const uint32_t numero = CoursPlace(6, 1, Intervalle(1, 4));
  auto eval = Evaluation(numero);
  std::map<int32_t, std::pair<S, TypeDomaine>> symptomes;
  // Week 2 is blocked at all six places. The other three weeks stay free, but they are not among
  // those sought.
  for (int32_t p = 0; p < 6; ++p) symptomes[p] = {S::_DOccupe, Domaine({2})};
  eval->AjouterContrainte(std::make_unique<TContrainteEssai>(eval->Contexte(), symptomes, std::map<int32_t, int32_t>{}));
  Stockages st;
  TypeCoordGrille coord;
  TypeDomaine meilleur;
  // Only week 2 is sought: every place is forbidden there.
  EXPECT_FALSE(eval->MeilleurePlaceCours(Domaine({2}), 1, false, TypeEnsembleCardinal(), coord, meilleur, st.ParCoord,
                                         st.Impossibles, st.Categories, nullptr));
  EXPECT_TRUE(coord.EstInvalide());
  // Day 1 and slot 2, counted from 0, are place 5, the last of the grid: the search went through
  // to the end although it had found nothing.
  EXPECT_EQ(st.Impossibles.GetVal(CoordGrille(1, 2)), Domaine({2}));
  // The 2 is the category of _DOccupe outside a manual placement.
  EXPECT_EQ(st.Categories.GetVal(CoordGrille(1, 2)), 2);
}

// The coefficients of a value are those of its evaluation's weightings,
// whatever evaluation ran since.
TEST_F(EvaluationCours, CoefficientsParEvaluation) {
  TypePonderationsCalculateur a = PonderationsParDefaut;
  TypePonderationsCalculateur b = PonderationsParDefaut;
  // The wish coefficient is the one thing that tells the two sets apart: 50 by default, 7 here.
  b[static_cast<size_t>(TypeGenrePonderationCalculateur::VoeuCours)] = 7;
  const uint32_t numero = CoursPlace(0, 1, Intervalle(1, 4));
  // A wish of 1 on week 1 makes the estimate equal to the coefficient itself. The value is created
  // by the evaluation under test, so it reveals which coefficients that evaluation holds.
  auto estimation = [](TEvaluationCours& e) {
    auto v = e.CreerValeurPlace();
    dynamic_cast<TValeurPlaceCours&>(*v).AjouterValeur(1, TypeGenreValPlace::GVP_VoeuxCours, Domaine({1}));
    return dynamic_cast<TValeurPlaceCours&>(*v).EstimerAncienneValeur(DomaineVide)[0];
  };
  std::unique_ptr<TEvaluationCours> evals[3];
  // The order a, b, a matters. The estimates are read after all three evaluations have run, so if
  // coefficients were shared, the second would answer with the 50 of the last run instead of its
  // own 7.
  const TypePonderationsCalculateur* ponderations[3] = {&a, &b, &a};
  for (int i = 0; i < 3; ++i) {
    TypeEvaluationCours resultat;
    TValPlaces vp(temps.GetPlacesParSemaine());
    EvaluerCours(racine.get(), numero, Intervalle(1, 4), resultat, *ponderations[i], DomaineVide, false, false, false,
                 1, evals[i], nullptr, &vp);
    ASSERT_NE(evals[i], nullptr);
  }
  EXPECT_EQ(estimation(*evals[0]), 50);
  EXPECT_EQ(estimation(*evals[1]), 7);
  EXPECT_EQ(estimation(*evals[2]), 50);
}

TEST_F(EvaluationCours, CoefficientsDUneBaseNeuve) {
  const uint32_t numero = CoursPlace(0, 1, Intervalle(1, 4));
  TypeEvaluationCours resultat;
  std::unique_ptr<TEvaluationCours> eval;
  TValPlaces vp(temps.GetPlacesParSemaine());
  EvaluerCours(racine.get(), numero, Intervalle(1, 4), resultat, PonderationsParDefaut, DomaineVide, false, false,
               false, 1, eval, nullptr, &vp);
  ASSERT_NE(eval, nullptr);
  // The first evaluation run on a base must already hold the coefficients of the weightings it was
  // given, without an earlier run to set them up.
  EXPECT_EQ(eval->Coefs(), TValeurPlaceCours::CoefsDesPonderations(PonderationsParDefaut));
}

// The course can take place in weeks 1 to 4 and weeks 10 to 12 are asked for, so nothing is left
// to evaluate. EvaluerCours then returns a neutral result and creates no evaluation, which callers
// must expect before using the pointer.
TEST_F(EvaluationCours, SemainesPotentiellesHorsDesSemainesDemandees) {
  const uint32_t numero = CoursPlace(0, 1, Intervalle(1, 4), TypeEtatCours::APoser);
  TypeEvaluationCours resultat;
  // The flags start at true so that the checks below prove that EvaluerCours resets them, and not
  // merely that they were false from the start.
  resultat.PlacePossibleToutesSemaines = resultat.MeilleurePlacePossible = resultat.CoursAReplacer = true;
  std::unique_ptr<TEvaluationCours> eval;
  EvaluerCours(racine.get(), numero, Intervalle(10, 12), resultat, PonderationsParDefaut, DomaineVide, false, false,
               false, 1, eval, nullptr, nullptr);
  EXPECT_EQ(eval, nullptr);
  EXPECT_EQ(resultat.NumeroCours, numero);
  // No place is expressed by the number of places in a week, one past the last valid number since
  // places start at 0. It must not be used as an index.
  EXPECT_EQ(resultat.MeilleurePlace, temps.GetPlacesParSemaine());
  EXPECT_EQ(resultat.MeilleurDomaine, DomaineVide);
  EXPECT_FALSE(resultat.PlacePossibleToutesSemaines);
  EXPECT_FALSE(resultat.MeilleurePlacePossible);
  EXPECT_FALSE(resultat.CoursAReplacer);
}

// A course that is placed or imposed counts the weeks it occupies, here 4. In the other states it
// counts the number of weeks wanted, here 6. The weeks asked for do not reduce the count: 3 to 6
// share just two weeks with the placed ones, and the answer is still 4.
TEST_F(EvaluationCours, NbSeancesAPlacerCoursSimple) {
  struct Cas {
    TypeEtatCours Etat;
    int32_t Attendu;
  };
  // Six weeks wanted, placed on weeks 1 to 4; weeks 3 to 6 asked.
  const Cas cas[] = {{TypeEtatCours::Pose, 4}, {TypeEtatCours::Impose, 4}, {TypeEtatCours::APoser, 6},
                     {TypeEtatCours::EnEchec, 6}, {TypeEtatCours::NonPlacable, 6}};
  for (const Cas& c : cas) {
    const uint32_t numero = CoursPlace(0, 1, Intervalle(1, 4), c.Etat);
    ModifierCours(numero, [](TypeCours& r) { r.NombreSemaines = 6; });
    TypeDomaine d = Intervalle(3, 6);
    EXPECT_EQ(NbSeancesAPlacer(racine.get(), numero, d, false), c.Attendu) << static_cast<int>(c.Etat);
    // The domain is passed by reference, but for a simple course it comes back as it was. For a
    // parent course it is rewritten, as the next test shows.
    EXPECT_EQ(d, Intervalle(3, 6));
  }
}

// For a parent course the count is the number of weeks left once those of some children are
// removed. From weeks 1 to 6, the child that cannot be evaluated takes away 3 and 4 in both rows.
// The imposed child takes away 1 and 2 when imposed ones are excluded, which leaves 2 weeks
// instead of 4.
TEST_F(EvaluationCours, NbSeancesAPlacerPere) {
  struct Cas {
    bool ExclureImposes;
    int32_t Attendu;
    TypeDomaine Domaine;
  };
  const Cas cas[] = {{true, 2, Domaine({5, 6})}, {false, 4, Domaine({1, 2, 5, 6})}};
  for (const Cas& c : cas) {
    const uint32_t pere = CoursPlace(0, 1, Intervalle(1, 6), TypeEtatCours::APoser, TypeParenteCours::CoursPere);
    const uint32_t verrouille = CoursPlace(0, 1, Domaine({1, 2}), TypeEtatCours::Impose, TypeParenteCours::CoursFils);
    const uint32_t nonEvaluable = CoursPlace(1, 1, Domaine({3, 4}), TypeEtatCours::Pose, TypeParenteCours::CoursFils);
    // This child is placed and not imposed, so the flag alone explains why its weeks disappear
    // whatever ExclureImposes says.
    ModifierCours(nonEvaluable, [](TypeCours& r) { r.Compactabilite.Inclure(TypeGenreCompactabilite::NonEvaluable); });
    Fils(pere, verrouille);
    Fils(pere, nonEvaluable);
    // Built afresh for each row because the call narrows it in place. The caller gets the
    // remaining weeks this way, along with their number.
    TypeDomaine d = Intervalle(1, 6);
    EXPECT_EQ(NbSeancesAPlacer(racine.get(), pere, d, c.ExclureImposes), c.Attendu) << c.ExclureImposes;
    EXPECT_EQ(d, c.Domaine) << c.ExclureImposes;
  }
}

// The course has no resource and nothing stands in its way, so all places are equal on weeks and
// value and its current place wins. Best place and current place being the same, it does not have
// to be placed again.
TEST_F(EvaluationCours, CoursASaMeilleurePlace) {
  DemiPension(false, 0);
  const uint32_t numero = CoursPlace(0, 1, Intervalle(1, 4));
  TypeEvaluationCours resultat;
  std::unique_ptr<TEvaluationCours> eval;
  TDiagnostics diagnostics(racine.get(), static_cast<uint32_t>(temps.GetPlacesParSemaine()));
  TValPlaces vp(temps.GetPlacesParSemaine());
  EvaluerCours(racine.get(), numero, Intervalle(1, 4), resultat, PonderationsParDefaut, DomaineVide, false, false,
               false, 1, eval, &diagnostics, &vp);
  ASSERT_NE(eval, nullptr);
  EXPECT_EQ(resultat.MeilleurePlace, 0);
  EXPECT_EQ(resultat.MeilleurDomaine, Intervalle(1, 4));
  EXPECT_TRUE(resultat.MeilleurePlacePossible);
  EXPECT_TRUE(resultat.PlacePossibleToutesSemaines);
  EXPECT_FALSE(resultat.CoursAReplacer);
  EXPECT_TRUE(vp.PlacePossible(0));
  EXPECT_EQ(vp.MeilleurDomaine(0), Intervalle(1, 4));
  const int32_t p = temps.GetPlacesParJour();
  EXPECT_EQ(resultat.GetMeilleurDomaine(0, p), Intervalle(1, 4));
}


// A course copy is evaluated with its master course taken off the grid: the
// master's place is free, but for the weeks the copy keeps fixed when it is
// superposable.
TEST_F(EvaluationCours, CopieEvalueeSansSonCoursMaitre) {
  using F = TypeGenreFractionnement;
  struct Cas {
    const char* Nom;
    bool Copie;            // the course names the master as its original
    F Fractionnement;
    TypeDomaine SelfFixe;  // ADomaineSelfGenantFixe
    TypeDomaine Occupees;  // the master's weeks still in the way at its place
  };
  const Cas cas[] = {
      {"not a copy", false, F::NonFractionnable, DomaineVide, Intervalle(1, 4)},
      {"a copy", true, F::NonFractionnable, DomaineVide, DomaineVide},
      {"a superposable copy keeps its fixed weeks", true, F::Superposable, Domaine({1, 2}), Domaine({1, 2})},
      {"fixed weeks of a copy that is not superposable", true, F::SansSuperposition, Domaine({1, 2}),
       DomaineVide},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new teacher for each row: the masters of earlier rows stay in the base at place 25, and a
    // shared teacher would make them block the current row as well.
    const uint32_t prof = Ressource(G::Professeur, c.Nom);
    const uint32_t maitre = CoursPlace(25, 1, Intervalle(1, 4));
    // The common teacher is what makes the master an obstacle to the copy. Without this link place
    // 25 would be free in every row and the test would prove nothing.
    Lier(maitre, prof, Intervalle(1, 4));
    const uint32_t copieCours = CoursPlace(0, 1, Intervalle(1, 4), TypeEtatCours::APoser);
    ModifierCours(copieCours, [&](TypeCours& r) {
      // The copy occupies no week of its own, so any occupation found comes from the master.
      r.DomaineCours = DomaineVide;
      // A course number of 0 means that the course is not a copy, in which case the master blocks
      // all of its weeks 1 to 4.
      r.NumeroCoursCopie = c.Copie ? maitre : 0;
      r.Fractionnement = c.Fractionnement;
    });
    Lier(copieCours, prof, Intervalle(1, 4));
    TypeEvaluationCours resultat;
    std::unique_ptr<TEvaluationCours> eval;
    TValPlaces vp(temps.GetPlacesParSemaine());
    EvaluerCours(racine.get(), copieCours, Intervalle(1, 4), resultat, PonderationsParDefaut, c.SelfFixe, false,
                 false, false, 1, eval, nullptr, &vp);
    ASSERT_NE(eval, nullptr);
    // Fixed weeks count for a superposable copy and are ignored for the other kind: the same weeks
    // 1 and 2 stay occupied in the third row and are released in the fourth.
    EXPECT_EQ(vp.DomaineImpossible(25), c.Occupees);
    // The recorded cause must agree with the forbidden weeks. When the master is taken off, no
    // trace of occupation may remain.
    EXPECT_EQ(vp.DiagnosticsALaPlace(25, Intervalle(1, 4)).Contient(TypeDiagnostic::DOccupe), !c.Occupees.EstVide());
    // The places beside it are free either way.
    EXPECT_EQ(vp.DomaineImpossible(26), DomaineVide);
    EXPECT_EQ(vp.DomaineImpossible(24), DomaineVide);
    // The master is taken off for the evaluation only: the base keeps it.
    TypeCours m;
    // Read again from the base and not from a record in memory, to check what is really stored
    // after the evaluation.
    cours->LireArticleExistant(maitre, m);
    EXPECT_EQ(m.Place, 25);
    EXPECT_EQ(m.DomaineCours, Intervalle(1, 4));
  }
}

// With a record of diagnostics, the evaluation fills, place by place, the
// causes of the course and those of each of its relations.
TEST_F(EvaluationCours, DiagnosticsDuCoursEtDeChaqueRelation) {
  // Two slots long; a teacher busy on weeks 2 and 3 at place 25, the class
  // busy on week 4 at place 45 (20 places a day).
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t classe = Ressource(G::Classe, "6A");
  const uint32_t c = CoursPlace(0, 2, Intervalle(1, 4), TypeEtatCours::APoser);
  ModifierCours(c, [](TypeCours& r) { r.DomaineCours = DomaineVide; });
  // The relation numbers are kept because the diagnostics of a resource are looked up by resource
  // and relation together.
  const uint32_t relProf = Lier(c, prof, Intervalle(1, 4), 1);
  const uint32_t relClasse = Lier(c, classe, Intervalle(1, 4), 2);
  // Place 25 is slot 5 of the second day and place 45 slot 5 of the third, counting slots from 0.
  // The two obstacles are on different days, so the course cannot touch both at once.
  const uint32_t x = CoursPlace(25, 1, Domaine({2, 3}));
  Lier(x, prof, Domaine({2, 3}));
  const uint32_t y = CoursPlace(45, 1, Domaine({4}));
  Lier(y, classe, Domaine({4}));

  TDiagnostics diagnostics(racine.get(), static_cast<uint32_t>(temps.GetPlacesParSemaine()));
  TypeEvaluationCours resultat;
  std::unique_ptr<TEvaluationCours> eval;
  // No table of places is given here, and the record must be filled all the same. The second call
  // passes one, and both records are then compared with the same expected causes.
  EvaluerCours(racine.get(), c, Intervalle(1, 4), resultat, PonderationsParDefaut, DomaineVide, false, false, false,
               1, eval, &diagnostics, nullptr);
  ASSERT_NE(eval, nullptr);
  // The same record with a table of places of the caller's.
  TDiagnostics avecTable(racine.get(), static_cast<uint32_t>(temps.GetPlacesParSemaine()));
  TValPlaces vp(temps.GetPlacesParSemaine());
  EvaluerCours(racine.get(), c, Intervalle(1, 4), resultat, PonderationsParDefaut, DomaineVide, false, false, false,
               1, eval, &avecTable, &vp);
  ASSERT_NE(eval, nullptr);
  const TDiagnostic* dProf = diagnostics.DiagnosticRessource(prof, relProf, false);
  const TDiagnostic* dClasse = diagnostics.DiagnosticRessource(classe, relClasse, false);
  ASSERT_NE(dProf, nullptr);
  ASSERT_NE(dClasse, nullptr);

  using TD = TypeDiagnostic;
  struct Cas {
    const char* Nom;
    int32_t Place;
    TypeDiagnostics Cours, Prof, Classe;
    TypeDomaine SemainesProf, SemainesClasse;
  };
  // The course covers two slots, so starting at place 24 it also covers 25 and meets the teacher's
  // other lesson on weeks 2 and 3. Starting at 19 it would run over into place 20, which belongs
  // to the next day: that cause is charged to the course itself and to neither resource.
  const Cas cas[] = {
      {"the teacher's cousin", 25, {}, {TD::DOccupe}, {}, Domaine({2, 3}), DomaineVide},
      {"the teacher's cousin in the second slot", 24, {}, {TD::DOccupe}, {}, Domaine({2, 3}), DomaineVide},
      {"the class's cousin", 45, {}, {}, {TD::DOccupe}, DomaineVide, Domaine({4})},
      {"a free place", 40, {}, {}, {}, DomaineVide, DomaineVide},
      {"the last slot of a day: out of the grid", 19, {TD::DHorsGrille}, {}, {}, DomaineVide, DomaineVide},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    EXPECT_EQ(diagnostics.DiagnosticCours().DiagnosticsParDomaine(k.Place, Intervalle(1, 52)), k.Cours);
    EXPECT_EQ(dProf->DiagnosticsParDomaine(k.Place, Intervalle(1, 52)), k.Prof);
    EXPECT_EQ(dClasse->DiagnosticsParDomaine(k.Place, Intervalle(1, 52)), k.Classe);
    EXPECT_EQ(dProf->DomaineCause(k.Place, TD::DOccupe), k.SemainesProf);
    EXPECT_EQ(dClasse->DomaineCause(k.Place, TD::DOccupe), k.SemainesClasse);
    // The cumulative record and the table of places merge the three holders, so they are compared
    // with the union of the separate causes.
    const TypeDiagnostics tous = k.Cours + k.Prof + k.Classe;
    EXPECT_EQ(diagnostics.DiagnosticsCumulSurDomainePlaceParDomaine(k.Place, Intervalle(1, 52)), tous);
    EXPECT_EQ(avecTable.DiagnosticsCumulSurDomainePlaceParDomaine(k.Place, Intervalle(1, 52)), tous);
    EXPECT_EQ(vp.DiagnosticsALaPlace(k.Place, Intervalle(1, 4)), tous);
    // Every cause found here forbids its weeks, out of the grid included.
    const TypeDomaine interdites = k.Cours.Vide() ? k.SemainesProf + k.SemainesClasse : Intervalle(1, 4);
    EXPECT_EQ(vp.DomaineImpossible(k.Place), interdites);
    // Being free on some weeks is not enough: at place 25 weeks 1 and 4 are open, yet the place is
    // not possible. Of the five rows, place 40 alone has all four weeks.
    EXPECT_EQ(vp.PlacePossible(k.Place), k.Place == 40);
  }
  EXPECT_EQ(diagnostics.DiagnosticCours().DomaineCause(19, TD::DHorsGrille), Intervalle(1, 4));
  // Only the course's two relations have a record.
  EXPECT_EQ(diagnostics.TableDiagnosticsRessources().size(), 2u);
}

// An evaluator of week choice that refuses some weeks unless the residue is
// asked for, and counts the calls that asked for it.
class TEvaluateurDomaineResidu : public TEvaluateurDomaine {
 public:
  TEvaluateurDomaineResidu(TypeDomaine ARefusees, int32_t* AAppelsResidu)
      : Refusees(ARefusees), AppelsResidu(AAppelsResidu) {}
  // Gives weeks no value, so that acceptance alone decides which weeks are kept.
  void ContribuerSemaine(int32_t, TypeValeurSemaine&) override {}
  TypeAcceptationSemaine AccepterSemaine(int32_t ASemaine, bool AAvecDomaineResidu, TypeDomaine) override {
    // Counted once per week examined, hence possibly several times in one search. Tests should
    // check that the count is above 0 and not its exact value.
    if (AAvecDomaineResidu) ++*AppelsResidu;
    // A refused week becomes acceptable as soon as the residue is asked for. The other weeks are
    // accepted in both cases.
    return Refusees.Contient(ASemaine) && !AAvecDomaineResidu ? TypeAcceptationSemaine::cSemaineRefusee
                                                              : TypeAcceptationSemaine::cSemaineAcceptee;
  }
  TypeDomaine Refusees;
  int32_t* AppelsResidu;
};

// Forbids no place and merely supplies the evaluator above, so differences in the weeks found come
// from the acceptance of weeks and not from symptoms.
class TContrainteResidu : public TContrainte {
 public:
  TContrainteResidu(TContexteEval* AContexte, TypeDomaine ARefusees, int32_t* AAppelsResidu)
      : TContrainte(AContexte), Refusees(ARefusees), AppelsResidu(AAppelsResidu) {}
  bool Appliquer() override { return true; }
  void CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace&) override {}
  // Each call builds a new evaluator. The counter therefore lives outside and is shared by
  // pointer, otherwise the count would be lost with the evaluator.
  std::unique_ptr<TEvaluateurDomaine> GetEvaluateurDomaine() override {
    return std::make_unique<TEvaluateurDomaineResidu>(Refusees, AppelsResidu);
  }
  TypeDomaine Refusees;
  // Not owned: it points to a counter of the test, which must stay valid as long as the search
  // runs.
  int32_t* AppelsResidu;
};

// The best weeks are sought again with the residue only when it is asked
// for, the course has a place in the grid and the first search found some
// weeks but fewer than the lessons sought.
TEST_F(EvaluationCours, MeilleurePlaceRechercheAvecResidu) {
  DemiPension(false, 0);
  struct Cas {
    const char* Nom;
    bool AvecResidu;
    int32_t PlaceCourante;  // 6: outside the grid
    int32_t Seances;
    TypeDomaine Refusees;  // without the residue
    bool SecondeRecherche;
    TypeDomaine Attendues;  // at every place
  };
  // In the first row the first search keeps weeks 1 and 2, two for four lessons, so the second one
  // runs and brings back 3 and 4. Each later row removes one condition: residue not asked for,
  // course outside the grid, two weeks for two lessons, or no week found at all.
  const Cas cas[] = {
      {"too few weeks: sought again", true, 0, 4, Domaine({3, 4}), true, Intervalle(1, 4)},
      {"the residue not asked for", false, 0, 4, Domaine({3, 4}), false, Domaine({1, 2})},
      {"the course out of the grid", true, 6, 4, Domaine({3, 4}), false, Domaine({1, 2})},
      {"enough weeks", true, 0, 2, Domaine({3, 4}), false, Domaine({1, 2})},
      {"no week at all", true, 0, 4, Intervalle(1, 4), false, DomaineVide},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const uint32_t numero = CoursPlace(c.PlaceCourante, 1, Intervalle(1, 4));
    auto eval = Evaluation(numero);
    int32_t appelsResidu = 0;
    eval->AjouterContrainte(std::make_unique<TContrainteResidu>(eval->Contexte(), c.Refusees, &appelsResidu));
    eval->Finaliser();
    Stockages st;
    TypeCoordGrille coord;
    TypeDomaine meilleur;
    const bool possible = eval->MeilleurePlaceCours(Intervalle(1, 4), c.Seances, c.AvecResidu, TypeEnsembleCardinal(),
                                                    coord, meilleur, st.ParCoord, st.Impossibles, st.Categories,
                                                    nullptr);
    EXPECT_EQ(appelsResidu > 0, c.SecondeRecherche);
    EXPECT_EQ(meilleur, c.Attendues);
    // The search succeeds as soon as one week is found. Two weeks for four lessons still give
    // true, so the caller has to compare the number of weeks itself.
    EXPECT_EQ(possible, !c.Attendues.EstVide());
    // The weeks are checked at all six places, not just the chosen one. The number is split into
    // day and slot, for example 4 into day 1 and slot 1.
    for (int32_t p = 0; p < kNbJours * kNbHoraires; ++p)
      EXPECT_EQ(st.ParCoord.GetVal(CoordGrille(p / kNbHoraires, p % kNbHoraires)), c.Attendues) << p;
  }
}

}  // namespace essai_evaluation_cours
