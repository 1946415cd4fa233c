#pragma once
// The constraints of an evaluation: one rule each, asked at every place of
// the grid for a diagnosis and a value. The abstract constraint, the
// constraint on one evaluated resource and the constraint driven by the
// cousinages of its resource; the kinds of constraints (one descriptor per
// kind, holding its name and its generating function) and the context
// initialisers; the steps of an evaluation that generate the constraints and
// hand the applied ones over to the evaluation.
//
// Cousin constraints must be made with TContrainteCousins::Creer: the
// creation reads the class's own AvecSurDiagnostic and DependancesGerees and
// declares the dependences on the resource, which a constructor cannot do
// (virtual calls there stay in the base class).

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/EnumSet.h"
#include "model/CardinalDomaine.h"
#include "model/Domaine.h"
#include "placement/ContextesEvaluation.h"
#include "placement/Cousinages.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

class TDiagnosticPlace;
class TValeurPlace;
class TEvaluateurDomaine;
class TEvaluation;

enum class TypeCategorieContrainte : uint8_t { cCategorieContrainteInterSemaine };
using TypeCategoriesContraintes = EnumSet<TypeCategorieContrainte, 0, 0>;

// One rule of the evaluation of a course. The context is not owned.
class TContrainte {
 public:
  explicit TContrainte(TContexteEval* AContexte) : FContexte(AContexte) {}
  TContrainte(const TContrainte&) = delete;
  TContrainte& operator=(const TContrainte&) = delete;
  virtual ~TContrainte();

  // Prepares the constraint; false when it has nothing to check (it is then
  // dropped).
  virtual bool Appliquer() = 0;
  // Adds the constraint's share of the value of the place (default: none).
  virtual void CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace& ACibleValeur);
  // Adds the constraint's diagnosis of the place.
  virtual void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) = 0;
  // The constraint's own evaluator of week choice, handed to the caller
  // (default: none).
  virtual std::unique_ptr<TEvaluateurDomaine> GetEvaluateurDomaine();
  // Default: the empty set.
  virtual TypeCategoriesContraintes GetCategories() const;

  TContexteEval* FContexte;
};

using TypeListeContraintes = std::vector<std::unique_ptr<TContrainte>>;

// A constraint about one evaluated resource (not owned).
class TContrainteRessource : public TContrainte {
 public:
  TContrainteRessource(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
      : TContrainte(AContexte), FRessource(ARessource) {}

  TRessourceEvaluee* FRessource;
};

// A constraint that turns the cousinages of its resource into obstructions
// per place.
class TContrainteCousins : public TContrainteRessource {
 public:
  // Use Creer: the constructor alone declares no dependence.
  TContrainteCousins(TContexteEval* AContexte, TRessourceEvaluee* ARessource, bool AContrainteMemeJour);
  ~TContrainteCousins() override;

  // Makes the constraint, then takes its AvecSurDiagnostic and adds its
  // DependancesGerees to the resource's declared dependences.
  template <class T, class... A>
  static std::unique_ptr<T> Creer(A&&... AArgs) {
    static_assert(std::is_base_of_v<TContrainteCousins, T>);
    auto c = std::make_unique<T>(std::forward<A>(AArgs)...);
    c->TerminerCreation();
    return c;
  }

  // Creates the obstructions per place, runs Initialiser, offers the
  // cousinages of each handled dependence (ascending) to AccepterCousinage
  // and hands the accepted ones to their contribution; answers Finaliser.
  bool Appliquer() override;

  // A query kept for the kinds that answer it; the engine never asks it.
  virtual bool QuestionBooleenne() const;
  // Default: cFixe and cSynchrone.
  virtual TypeDependancesCousinages DependancesGerees() const;
  // Whether the obstructions keep the weeks already recorded as direct
  // obstructions (default: false).
  virtual bool AvecSurDiagnostic() const;
  // Run at the start of Appliquer (default: nothing).
  virtual void Initialiser();
  // Outside the evaluated weeks: always. Else, for a same-day constraint and
  // a dependence other than the synchronous ones: the same-day weeks meet
  // the evaluated weeks and the cousin's day is in the evaluation grid.
  // Else: the weeks of all days meet the evaluated weeks.
  virtual bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance);
  virtual void ContribuerCousinageFixe(TCousinage* ACousinage) = 0;
  // cSynchrone and cSynchroneSelf (default: nothing).
  virtual void ContribuerCousinageSynchrone(TCousinage* ACousinage);
  // cNonPlace (default: nothing).
  virtual void ContribuerCousinageNonPlace(TCousinage* ACousinage);
  // cHorsDomaine (AEstSelf false) and cHorsDomaineSelf (true) (default: nothing).
  virtual void ContribuerCousinageHorsDomaine(TCousinage* ACousinage, bool AEstSelf);
  // The answer of Appliquer (default: true).
  virtual bool Finaliser();

  // The cousinage's course, or the evaluated course when it has none.
  uint32_t NumeroCousin(const TCousinage* ACousinage) const;
  // The weeks the cousin course already obstructs directly at ACoord; empty
  // with the over-diagnosis or without direct obstructions.
  TypeDomaine DomaineDejaGenantDirect(const TypeCoordGrille& ACoord, const TCousinage* ACousinage) const;
  // Records the cousinage's weeks of the day of ACoord, but those already
  // direct obstructions, as in the way at ACoord; answers those weeks.
  TypeDomaine ContribuerGenant(const TypeCoordGrille& ACoord, TCousinage* ACousinage);
  // Records the cousinage in the way at ACoord on ADomaine (nothing when empty).
  void AjouterGenantSurPlace(const TypeCoordGrille& ACoord, TCousinage* ACousinage, TypeDomaine ADomaine);
  // The cousin's day lies within the days of the evaluation grid.
  bool CousinDansGrilleEvaluation(const TCousinage* ACousinage) const;
  // The (course, weeks) of the cousinages in the way at ACoord whose
  // recorded weeks meet ADomaine: their same-day weeks (AMemeJour) or their
  // weeks of all days, cut to ADomaine; pairs without weeks are left out.
  TypeListeCardinalDomaine GenantsSurDomaine(const TypeCoordGrille& ACoord, TypeDomaine ADomaine,
                                             bool AMemeJour) const;
  // The cousinage of an entry of FGenantsParPlace.
  TCousinage* CousinageDeReference(int32_t AReference) const;

  bool FAvecSurDiagnostic = false;
  bool FContrainteMemeJour;
  // Per place, the cousinages in the way: an entry's reference is the
  // cousinage's position in FCousinagesGenants. Made by Appliquer.
  std::unique_ptr<TInfosParPlace> FGenantsParPlace;
  TypeEnsembleObjet FGenantsSynchrones;
  std::vector<TCousinage*> FCousinagesGenants;

 private:
  void TerminerCreation();
};

// A kind of constraint: its name and the function that generates its
// constraints for an evaluation context (usually one per evaluated resource
// it concerns). A list of kinds is a list of pointers to these constants.
struct TMetaContrainte {
  const char* Nom;
  TypeListeContraintes (*GenererContraintes)(TContexteEval* AContexte);

  // Appends to a list being built; a full list grows by 10. ANombre becomes
  // the list's count.
  static void AjouterALaListe(std::unique_ptr<TContrainte> AContrainte, TypeListeContraintes& AListe,
                              int32_t& ANombre);
};
using TypeMetaContraintes = std::vector<const TMetaContrainte*>;

// Prepares a master context before an evaluation.
class TInitialiseurContexte {
 public:
  TInitialiseurContexte() = default;
  TInitialiseurContexte(const TInitialiseurContexte&) = delete;
  TInitialiseurContexte& operator=(const TInitialiseurContexte&) = delete;
  virtual ~TInitialiseurContexte() = default;
  virtual void Appliquer(TContexteMaster* AContexte) = 0;
};
// A kind of initialiser: its name and its constructor.
struct TClasseInitialiseurContexte {
  const char* Nom;
  std::unique_ptr<TInitialiseurContexte> (*Creer)();
};
using TypeInitialiseursContexte = std::vector<const TClasseInitialiseurContexte*>;

// The steps of an evaluation run.
// Each kind makes one initialiser, applies it to the master, frees it.
void AppliquerInitialiseurs(const TypeInitialiseursContexte& AInitialiseurs, TContexteMaster* AContexte);
// The constraints of every kind, in the kinds' order.
TypeListeContraintes GenererContraintes(const TypeMetaContraintes& AMetaContraintes, TContexteEval* AContexte);
// Applies each constraint in order: those that answer true go to the
// evaluation, the others are destroyed at once. When one raises, every
// constraint not yet handed over is destroyed and the exception goes on.
void AppliquerContraintes(TypeListeContraintes AContraintes, TEvaluation& AEvaluation);

}  // namespace kc
