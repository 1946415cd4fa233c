#pragma once
// The evaluation of one course: the value of a place (contributions by kind
// and the estimate that ranks places), the diagnosis of a place with the
// categories of its symptoms, the choice of the best place of a course, the
// table of every place of a course, and EvaluerCours, the one road by which
// the course service and the placement evaluate a course.
//
// The coefficients that turn contributions into the estimate belong to each
// evaluation: they come from its master context's weightings, never from a
// table shared by the process, so one evaluation never changes another's.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/xi/Listes.h"
#include "model/Domaine.h"
#include "placement/ContexteEvalCours.h"
#include "placement/Diagnostics.h"
#include "placement/DiagnosticsCours.h"
#include "placement/Evaluation.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

class TBaseXiKC;

// The kinds of contribution to the value of a place.
enum class TypeGenreValPlace : uint8_t {
  GVP_VoeuxRessource,
  GVP_VoeuxCours,
  GVP_IndisposDuresRessource,
  GVP_IndisposDuresCours,
  GVP_NbTDMemeDuree,
  GVP_RepulsionMatiere,
  GVP_AncienneValeurEvalRess,
  GVP_EstimationAncienneValeur
};
inline constexpr int kNbGenresValPlace = 8;
// One coefficient per kind, indexed by the kind's ordinal.
using TypeCoefsValeurPlace = std::array<int32_t, kNbGenresValPlace>;

// The weightings callers pass when they have none of their own.
inline constexpr TypePonderationsCalculateur PonderationsParDefaut{10, 30, -10, -10, 50, 0, 15, 50, -10};

// The value of a place for a course, per kind and per week.
class TValeurPlaceCours : public TValeurPlace {
 public:
  // The coefficients of the default weightings.
  TValeurPlaceCours();
  explicit TValeurPlaceCours(const TypeCoefsValeurPlace& ACoefs);

  // The coefficients: all 0 but the four given and 1 for the former
  // resource value.
  static TypeCoefsValeurPlace DeclarerCoefs(int32_t ACoefVoeuCours, int32_t ACoefVoeuRessource, int32_t ACoefTD,
                                            int32_t ACoefRepulsionMatiere);
  // DeclarerCoefs from the weightings (VoeuCours, VoeuRessource, 500,
  // RegroupementMatiere).
  static TypeCoefsValeurPlace CoefsDesPonderations(const TypePonderationsCalculateur& APonderations);

  // Adds AValeur to the kind on the weeks, and coefficient x AValeur to the
  // estimate when that product is positive.
  void AjouterValeur(int32_t AValeur, TypeGenreValPlace AGenre, const TypeDomaine& ADomaine);
  // The same week by week; the estimate takes coefficient x value whenever
  // the coefficient is positive.
  void AjouterValeurs(const TypeIntegerParSemaine& AValeurs, TypeGenreValPlace AGenre, const TypeDomaine& ADomaine);
  void Clear() override;
  // The 52 weekly estimates (ADomaine is not used).
  TypeIntegerParSemaine EstimerAncienneValeur(const TypeDomaine& ADomaine) const;
  // The sum over ADomaine of (estimate of AVal2 - estimate of AVal1).
  int32_t Comparer(const TValeurPlace& AVal1, const TValeurPlace& AVal2, const TypeDomaine& ADomaine) const override;
  std::string Dump(const TypeDomaine& ADomaine) const override;

  int32_t Valeur(TypeGenreValPlace AGenre, int32_t ASemaine) const;
  const TypeCoefsValeurPlace& Coefs() const { return FCoefs; }

  std::array<TypeIntegerParSemaine, kNbGenresValPlace> FValeurs{};
  TypeCoefsValeurPlace FCoefs;
};

// The diagnosis of a place for a course: five categories of symptoms.
class TDiagnosticPlaceCours : public TDiagnosticPlace {
 public:
  TDiagnosticPlaceCours(const TypeDomaine& ADomaineDiagInitial, bool APourPlacementManuel);

  // 4 non-forcable, 3 bank holiday, 2 blocking, 1 tolerated, 0 none (or
  // wishes only).
  TypeCategorieSymptome CategoriserSymptomes(const TypeSymptomes& ASymptomes) const override;
  TypeCategorieSymptome CategorieNonForcable() const override { return 4; }
  // The inherited weeks within the initial weeks.
  TypeDomaine DomaineDesSymptomes(const TypeSymptomes& ASymptomes) const override;

  bool FPourPlacementManuel = false;
};


// The evaluation of one course in a course context.
class TEvaluationCours : public TEvaluation {
 public:
  // AContexte must be a TContexteEvalCours (raises otherwise).
  TEvaluationCours(std::unique_ptr<TContexteEval> AContexte, bool APourPlacementManuel);
  ~TEvaluationCours() override;

  // A value with this evaluation's coefficients.
  std::unique_ptr<TValeurPlace> CreerValeurPlace() override;
  // A course diagnosis on the evaluated weeks.
  std::unique_ptr<TDiagnosticPlace> CreerDiagnosticPlace() override;
  // The inherited evaluators; for a mobile course, then the number of
  // lessons and the place estimates.
  TypeEvaluateursDomaines CreerEvaluateursDomaines() override;
  TypeCoordGrille CoordPourFils(const TypeCoordGrille& ACoord, TEvaluation* AEvaluationFils) override;
  // Frees the work value, forgets the number of lessons sought, then the
  // inherited clean-up.
  void Nettoyer() override;

  void BesoinValeursPlaces();
  // The weekly estimates of the place's value.
  TypeIntegerParSemaine ValeursEstimees(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine);
  using TEvaluation::GetDiagnosticPlace;
  // The diagnosis at a place number (slots per day of the base).
  bool GetDiagnosticPlace(int32_t APlace, TDiagnosticPlace& ADiag, bool ACumuler);
  // The best place among the evaluation grid for ANombreSeances lessons on
  // ADomaine; see the unit's body for the order of preference. The three
  // stores are filled when not empty; AValeursDetaillees may be null.
  bool MeilleurePlaceCours(const TypeDomaine& ADomaine, int32_t ANombreSeances, bool AAvecDomaineResidu,
                           const TypeEnsembleCardinal& APlacesPrioritaires, TypeCoordGrille& AMeilleureCoord,
                           TypeDomaine& AMeilleurDomaine, TypeDomaineParPlace& ADomaineParCoord,
                           TypeDomaineParPlace& ADomaineImpossibleParCoord,
                           TypeCategorieSymptomeParPlace& ACategorieParCoord,
                           TIntegerParSemaineParPlace* AValeursDetaillees);

  TContexteEvalCours* ContexteCours() const;
  const TypeCoefsValeurPlace& Coefs() const { return FCoefs; }

  bool FPourPlacementManuel = false;
  int32_t FNbSemainesMobiles = 0;  // lessons sought by MeilleurePlaceCours, else 0
  std::unique_ptr<TValeurPlaceCours> FValeurPlace;
  TypeCoefsValeurPlace FCoefs;  // from the master context's weightings
};

// Refuses a week once the weeks accepted reach the number of lessons.
class TEvaluateurDomaineMobile : public TEvaluateurDomaine {
 public:
  explicit TEvaluateurDomaineMobile(int32_t ANbSemaines) : FNbSemaines(ANbSemaines) {}
  void ContribuerSemaine(int32_t ASemaine, TypeValeurSemaine& AValeur) override;
  TypeAcceptationSemaine AccepterSemaine(int32_t ASemaine, bool AAvecDomaineResidu,
                                         TypeDomaine ADomaineSupp) override;
  int32_t FNbSemaines;
};

// Adds the place's weekly estimates to the weeks' reduced values.
class TEvaluateurDomaineMeilleurePlace : public TEvaluateurDomaine {
 public:
  explicit TEvaluateurDomaineMeilleurePlace(TEvaluationCours* AEvaluation);
  void Initialiser(const TypeCoordGrille& ACoord, TypeDomaine ADomaine) override;
  void ContribuerSemaine(int32_t ASemaine, TypeValeurSemaine& AValeur) override;
  TypeAcceptationSemaine AccepterSemaine(int32_t ASemaine, bool AAvecDomaineResidu,
                                         TypeDomaine ADomaineSupp) override;
  TEvaluationCours* FEvaluation;  // not owned
  TypeIntegerParSemaine FValeurParSemaine{};
};

// One place of the table of places of a course.
struct TypeValPlace {
  TypeIntegerParSemaine ValInt{};
  TypeDomaine Impossible;
  std::array<TypeDiagnostics, 52> Diagnostics{};  // weeks 1 to 52
  TypeDomaine MeilleurDomaine;
  bool PlacePossible = false;
  TypeCategorieSymptome CategorieMeilleurDomaine = 0;
};

// The table of every place of a course's grid.
class TValPlaces {
 public:
  explicit TValPlaces(int32_t ANombrePlaces);

  // Every entry zero, the evaluation weeks all weeks.
  void Init();
  // Stored weeks within the evaluation weeks; empty outside the table.
  TypeDomaine DomaineImpossible(int32_t APlace) const;
  TypeDomaine MeilleurDomaine(int32_t APlace) const;
  int32_t ValeurPlace(int32_t APlace, int32_t ASemaine) const;
  bool PlacePossible(int32_t APlace) const;
  TypeCategorieSymptome CategorieMeilleurDomaine(int32_t APlace) const;
  // The causes recorded on the weeks of ADomaine.
  TypeDiagnostics DiagnosticsALaPlace(int32_t APlace, const TypeDomaine& ADomaine) const;
  // Records the cause on the weeks (a wish or no cause forbids nothing) and
  // in ADiagnostics when given.
  void Interdire(int32_t APlace, const TypeDomaine& ADomaine, TypeDiagnostic ACauseDiagno,
                 TypeGenreDiagnostic AGenreDiagno, TDiagnostics* ADiagnostics, uint32_t ANumeroRessource,
                 uint32_t ANumeroRelationCours);
  // Adds the weekly values on ADomaine, saturating.
  void IntegrerNouvelleValeur(int32_t APlace, const TypeIntegerParSemaine& AValeurs, const TypeDomaine& ADomaine);
  void SetMeilleurDomaine(int32_t APlace, int32_t ANbSemainesRequises, const TypeDomaine& AMeilleurDomaine,
                          const TypeDomaine& ADomaineImpossible, TypeCategorieSymptome ACategorieMeilleurDomaine);

  int32_t Nombre() const { return FNombre; }
  const TypeValPlace* Entree(int32_t APlace) const;

  int32_t FNombre;
  std::vector<TypeValPlace> FTable;
  TypeDomaine FDomaineEvaluation;

 private:
  TypeValPlace* EntreeModifiable(int32_t APlace);
};

// The course record of an evaluation.
struct TypeEvaluationCours {
  uint32_t NumeroCours = 0;
  int32_t MeilleurePlace = 0;
  TypeDomaine MeilleurDomaine;
  bool PlacePossibleToutesSemaines = false;
  bool MeilleurePlacePossible = false;
  bool CoursAReplacer = false;
  bool PereNonDeplacable = false;
  TypeDomaineParPlace MeilleurDomaineParPlace;
  TypeCategorieSymptomeParPlace CategoriesSymptomesParPlace;

  TypeDomaine GetMeilleurDomaine(int32_t APlace, int32_t ANombrePlaceParJour) const;
  TypeCategorieSymptome GetCategoriesSymptomes(int32_t APlace, int32_t ANombrePlaceParJour) const;
};

// Evaluates a course for the number of lessons it asks, on its own duration;
// the caller owns AEvaluationCours (null when nothing was evaluated).
void EvaluerCours(TBaseXiKC* ABaseXi, uint32_t ACours, const TypeDomaine& ADomaine, TypeEvaluationCours& AEvaluation,
                  const TypePonderationsCalculateur& APonderations, const TypeDomaine& ADomaineSelfGenantFixe,
                  bool AProtegerFilsVerrouilles, bool AIgnorerJoursFeries, bool APourPlacementManuel, uint8_t AMode,
                  std::unique_ptr<TEvaluationCours>& AEvaluationCours, TDiagnostics* ADiagnostics,
                  TValPlaces* AValPlaces);
// The same, the evaluation freed before returning.
void EvaluerCoursSansEvaluation(TBaseXiKC* ABaseXi, uint32_t ACours, const TypeDomaine& ADomaine,
                                TypeEvaluationCours& AEvaluation, const TypePonderationsCalculateur& APonderations,
                                const TypeDomaine& ADomaineSelfGenantFixe, bool AProtegerFilsVerrouilles,
                                bool AIgnorerJoursFeries, bool APourPlacementManuel, uint8_t AMode,
                                TDiagnostics* ADiagnostics, TValPlaces* AValPlaces);
// The full form: one lesson only when AUneSeance, the search restricted to
// ADomaineRecherche when not empty, the duration ADuree (0: the course's).
void EvaluerCoursComplet(TBaseXiKC* ABaseXi, uint32_t ACours, const TypeDomaine& ADomaine,
                         TypeEvaluationCours& AEvaluation, const TypePonderationsCalculateur& APonderations,
                         const TypeDomaine& ADomaineSelfGenantFixe, bool AProtegerFilsVerrouilles,
                         bool AIgnorerJoursFeries, bool APourPlacementManuel, uint8_t AMode,
                         std::unique_ptr<TEvaluationCours>& AEvaluationCours, TDiagnostics* ADiagnostics,
                         TValPlaces* AValPlaces, bool AUneSeance, const TypeDomaine& ADomaineRecherche,
                         TypeHoraire ADuree);
// The lessons still to place on ADomaine; for a parent course, the weeks of
// its children out of play leave ADomaine.
int32_t NbSeancesAPlacer(TBaseXiKC* ABaseXi, uint32_t ACours, TypeDomaine& ADomaine, bool AExclureImposes);
// Fills the table of places from the evaluation's diagnoses and values.
void TableDesPlaces(TBaseXiKC* ABaseXi, TValPlaces& AValPlaces, TEvaluationCours& AEvaluation,
                    bool APourPlacementManuel, const TypePonderationsCalculateur& APonderations,
                    TDiagnostics* ADiagnostics);

}  // namespace kc
