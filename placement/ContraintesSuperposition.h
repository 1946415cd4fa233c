#pragma once
// The kinds of constraints about courses at the same time as the evaluated
// course: superposition (a resource takes part in one course at a time),
// peak occupation (a room group holds at once only as many courses as it
// has rooms) and the pull of a tutorial group towards the places where the
// other groups of its partition have courses of the same duration.

#include <cstdint>
#include <memory>

#include "model/Domaine.h"
#include "model/services/Commun_idl.h"
#include "placement/Contraintes.h"
#include "placement/Cousinages.h"
#include "placement/Cumuls.h"
#include "placement/Diagnostics.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

// A placed cousin makes the places where the evaluated course would overlap
// it occupied (direct obstructions).
class TContrainteSuperposition : public TContrainteCousins {
 public:
  TContrainteSuperposition(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
      : TContrainteCousins(AContexte, ARessource, true) {}

  bool AvecSurDiagnostic() const override { return true; }
  // cFixe only.
  TypeDependancesCousinages DependancesGerees() const override;
  void ContribuerCousinageFixe(TCousinage* ACousinage) override;
  // For each direct obstruction at the place on the diagnosis weeks, the
  // cousin's symptoms on its same-day weeks.
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;
  virtual TypeSymptomes SymptomesDuCousin(const TCousinage* ACousinage) const = 0;
};

// The superposition of the courses of the base.
class TContrainteSuperpositionCours : public TContrainteSuperposition {
 public:
  using TContrainteSuperposition::TContrainteSuperposition;
  // From the state of the cousin course: Impose locked, TjsPose softly
  // locked, else occupied; protected courses add _DOccupeProtege.
  TypeSymptomes SymptomesDuCousin(const TCousinage* ACousinage) const override;
};

// A room group saturated: more courses at once than rooms.
class TContraintePicOccupation : public TContrainteCousins {
 public:
  TContraintePicOccupation(TContexteEval* AContexte, TRessourceEvaluee* ARessource);
  ~TContraintePicOccupation() override;

  bool QuestionBooleenne() const override { return true; }
  bool AvecSurDiagnostic() const override { return true; }
  // cFixe, cSynchrone, cSynchroneSelf.
  TypeDependancesCousinages DependancesGerees() const override;
  // One room more at each place of the master grid the cousin covers.
  void ContribuerCousinageFixe(TCousinage* ACousinage) override;
  // A course placed at the same time takes a room on its weeks wherever the
  // evaluated course goes.
  void ContribuerCousinageSynchrone(TCousinage* ACousinage) override;
  // Over the slots the evaluated course would take: the weeks on which the
  // rooms are exceeded, one element per room reporting to the group, with
  // the courses in the way of every slot of a run of equal weeks.
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;

  // The group's number of rooms.
  int32_t NombreSalles() const;
  TCumulParPlace& Occupation();

  std::unique_ptr<TCumulParPlace> FOccupation;  // over the master grid, made on first use
  TCumul* FOccupationSynchrone = nullptr;       // cumul 0 of FCumulsAux
  std::unique_ptr<TCumuls> FCumulsAux;          // two cumuls without details; 1 is a work cumul
};

// Draws a tutorial group's course towards the places where the other groups
// of its partition have a course of the same duration (a value only).
class TContrainteSuperposerTD : public TContrainte {
 public:
  TContrainteSuperposerTD(TContexteEval* AContexte, TRessourceEvalueeKC* ARessource);
  ~TContrainteSuperposerTD() override;

  // Applies when some other group of the partition has such a course placed.
  bool Appliquer() override;
  // The weekly counts of the place as a value (GVP_NbTDMemeDuree).
  void CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace& ACibleValeur) override;
  // Nothing: the constraint forbids no place.
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;
  // Counts the placements of the relation's course when it is another
  // non-parent course of the evaluated duration; true when it has one.
  bool Attirer(uint32_t ANumeroRelation);

  TRessourceEvalueeKC* FRessource;
  uint32_t FNumeroRelation = 0;  // the resource's first course relation, 0 when none
  std::unique_ptr<TIntegerParSemaineParPlace> FCumulCousinsAttracteurs;  // over the evaluation grid
};

// Kind 1: one superposition per evaluated resource by superposition.
extern const TMetaContrainte kMetaContrainteSuperposition;
// Kind 2: one peak occupation per evaluated room group by occurrences.
extern const TMetaContrainte kMetaContraintePicOccupation;
// Kind 16: one per evaluated tutorial group, when place values are computed.
extern const TMetaContrainte kMetaContrainteSuperposerTD;

}  // namespace kc
