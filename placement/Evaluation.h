#pragma once
// The evaluation of one course in one evaluation context: the constraints
// applied to it, asked place by place for a diagnosis and a value, and the
// choice of the best weeks at a place by a chain of evaluators of week
// choice (the standard one ranks weeks by the category of their diagnosis;
// each constraint may add its own).
//
// The evaluation owns its context (and through it the master context unless
// detached), its applied constraints, its child evaluations and its
// evaluators. A derived evaluation that overrides Nettoyer runs it from its
// own destructor: the base destructor runs this class's Nettoyer only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/Domaine.h"
#include "placement/Contraintes.h"
#include "placement/ContextesEvaluation.h"
#include "placement/Diagnostics.h"
#include "placement/GrilleEvaluation.h"
#include "placement/MappingsMoteur.h"

namespace kc {

// Not yet computed, or nothing chosen yet: never a real category.
inline constexpr TypeCategorieSymptome kCategorieNonCalculee = 255;

// The value of one week at one place: its category (0 possible, higher
// worse) and, within it, a reduced value (higher better).
struct TypeValeurSemaine {
  int32_t ValReduite = 0;
  TypeCategorieSymptome Categorie = 0;

  static TypeValeurSemaine Create(TypeCategorieSymptome ACat, int32_t AVal) { return {AVal, ACat}; }
  bool EstCategorieImpossible() const { return Categorie != 0; }
  // X = the category, Y = minus the reduced value: ascending keys put the
  // lowest category first and, within it, the highest reduced value.
  TypeDeuxIntegers EnDeuxIntegers() const { return {Categorie, -ValReduite}; }
  static TypeValeurSemaine DepuisDeuxIntegers(const TypeDeuxIntegers& ADeux) {
    return {-ADeux.Y, static_cast<TypeCategorieSymptome>(ADeux.X)};
  }
};

enum class TypeAcceptationSemaine : uint8_t { cSemaineAcceptee, cSemaineRefusee, cSemaineRefuseeSaturation };

// One evaluator of week choice.
class TEvaluateurDomaine {
 public:
  TEvaluateurDomaine() = default;
  TEvaluateurDomaine(const TEvaluateurDomaine&) = delete;
  TEvaluateurDomaine& operator=(const TEvaluateurDomaine&) = delete;
  virtual ~TEvaluateurDomaine() = default;

  // Prepares for one place and the weeks chosen from (default: nothing).
  virtual void Initialiser(const TypeCoordGrille& ACoord, TypeDomaine ADomaine);
  // Adds its view of the week to the week's value.
  virtual void ContribuerSemaine(int32_t ASemaine, TypeValeurSemaine& AValeur) = 0;
  // Whether the week may join ADomaineSupp, the weeks accepted so far.
  virtual TypeAcceptationSemaine AccepterSemaine(int32_t ASemaine, bool AAvecDomaineResidu,
                                                 TypeDomaine ADomaineSupp) = 0;
  // Every week was refused and the residual diagnosis is asked for, on
  // ADomaineTeste (default: nothing).
  virtual void CompleterDiagnosticToutRefuseCauseResidu(TypeDomaine ADomaineTeste);
};
using TypeEvaluateursDomaines = std::vector<std::unique_ptr<TEvaluateurDomaine>>;

// The standard evaluator: a week's category is the category of its symptoms
// in the place's diagnosis; it accepts the weeks of the first forcable
// category it is offered.
class TEvaluateurDomainePossibilite : public TEvaluateurDomaine {
 public:
  explicit TEvaluateurDomainePossibilite(TEvaluation* AEval);

  // Re-initialises the diagnosis on ADomaine and diagnoses the place.
  void Initialiser(const TypeCoordGrille& ACoord, TypeDomaine ADomaine) override;
  // Raises the value's category to the week's, dropping its reduced value.
  void ContribuerSemaine(int32_t ASemaine, TypeValeurSemaine& AValeur) override;
  // First week: accepted when forcable. Then: accepted at the same
  // category, saturation at another forcable one, refused when non-forcable.
  TypeAcceptationSemaine AccepterSemaine(int32_t ASemaine, bool AAvecDomaineResidu,
                                         TypeDomaine ADomaineSupp) override;

  // The week's category at the current place, computed once.
  TypeCategorieSymptome CategorieSemaine(int32_t ASemaine);
  bool EstForcable(TypeCategorieSymptome ACategorie) const { return ACategorie < FCategorieNonForcable; }

  TEvaluation* FEval;  // not owned
  std::unique_ptr<TDiagnosticPlace> FDiag;
  TypeCategorieSymptome FMeilleure = kCategorieNonCalculee;
  std::array<TypeCategorieSymptome, 52> FEvalSemaine;  // weeks 1 to 52
  TypeCategorieSymptome FCategorieNonForcable;
};

class TEvaluation;
using TEvaluations = std::vector<std::unique_ptr<TEvaluation>>;

class TEvaluation {
 public:
  explicit TEvaluation(std::unique_ptr<TContexteEval> AContexte);
  TEvaluation(const TEvaluation&) = delete;
  TEvaluation& operator=(const TEvaluation&) = delete;
  // Nettoyer (this class's), then the context.
  virtual ~TEvaluation();

  // The evaluation's own evaluators of week choice (default: one standard
  // evaluator on this evaluation).
  virtual TypeEvaluateursDomaines CreerEvaluateursDomaines();
  // Where a child evaluation is asked about ACoord (default: ACoord).
  virtual TypeCoordGrille CoordPourFils(const TypeCoordGrille& ACoord, TEvaluation* AEvaluationFils);
  // Frees the constraints, the children (their master detached first) and
  // the evaluators, clears the categories; the context stays.
  virtual void Nettoyer();
  virtual std::unique_ptr<TValeurPlace> CreerValeurPlace() = 0;
  virtual std::unique_ptr<TDiagnosticPlace> CreerDiagnosticPlace() = 0;
  // Takes the constraint and its categories; a full array grows by 20.
  virtual void AjouterContrainte(std::unique_ptr<TContrainte> AContrainteAppliquee);

  // Trims the constraint array to its count.
  void Finaliser();
  // Fills ADiag (cleared first unless ACumuler) at ACoord: nothing more when
  // already complete, the out-of-grid symptom outside the evaluation grid,
  // else each constraint until complete, then the children. Answers whether
  // ACoord lies in the evaluation grid.
  bool GetDiagnosticPlace(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiag, bool ACumuler);
  // Fills AVP (cleared first unless ACumuler) from the constraints and the
  // children; nothing outside the evaluation grid.
  void GetValeurPlace(const TypeCoordGrille& ACoord, TValeurPlace& AVP, bool ACumuler);
  // The direct obstructions recorded at ACoord (ADomaine does not filter).
  TypeNumerosEtDomaines GetGenantsDirects(const TypeCoordGrille& ACoord, TypeDomaine ADomaine) const;
  // The best weeks at ACoord among ADomaine and the evaluated weeks;
  // AImpossible the evaluated weeks of a category other than 0, ACategories
  // the categories of the weeks chosen.
  TypeDomaine MeilleurDomaine(const TypeCoordGrille& ACoord, TypeDomaine ADomaine, bool AAvecDomaineResidu,
                              TypeDomaine& AImpossible, TypeCategoriesSymptomes& ACategories);
  // The chain of evaluators, built once: the evaluation's own, then each
  // constraint's in order.
  const TypeEvaluateursDomaines& EvaluateursDomaines();

  TContexteEval* Contexte() const { return FContexte.get(); }
  int32_t NbContraintesAppliquees() const { return FNbContraintesAppliquees; }
  TContrainte* ContrainteAppliquee(int32_t AIndex) const {
    return FContraintesAppliquees[static_cast<size_t>(AIndex)].get();
  }

  std::unique_ptr<TContexteEval> FContexte;
  TypeListeContraintes FContraintesAppliquees;  // its capacity grows by 20
  int32_t FNbContraintesAppliquees = 0;
  TEvaluations FEvaluationsFils;
  int32_t FNbEvaluationsFils = 0;
  TypeCategoriesContraintes FCategoriesContraintes;
  TypeEvaluateursDomaines FEvaluateursDomaines;
  bool FEvaluateursDomainesEnCache = false;
};

}  // namespace kc
