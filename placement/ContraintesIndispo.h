#pragma once
// The kinds of constraints that come from the calendar of a course and of
// its resources: the wishes and unavailabilities entered for the course and
// for each resource (an unavailability forbids the start places from which
// the course would cover it, a wish is reported and valued but forbids
// nothing), and the public holidays (the day of a holiday is forbidden on
// the holiday's weeks).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/Domaine.h"
#include "placement/Contraintes.h"
#include "placement/Cousinages.h"
#include "placement/Diagnostics.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

// One wish or unavailability over a range of places, with the element it
// reports (its symptom, its resource or none for the course, its weeks).
struct TypeIndispo {
  TypeCoordGrille CoordDebut;
  TypeCoordGrille CoordFin;
  TypeElementDiagnostic Diag;
};

// The wishes and unavailabilities of the course (no resource) or of one
// evaluated resource, by start place of the evaluation grid.
class TContrainteIndispo : public TContrainteRessource {
 public:
  TContrainteIndispo(TContexteEval* AContexte, TRessourceEvaluee* ARessource);
  ~TContrainteIndispo() override;

  // A new store over the evaluation grid, then ChargerIndispos; applies when
  // some record reached a start place.
  bool Appliquer() override;
  // One element per (resource, symptom) over the union of the weeks of the
  // records at the place that meet the diagnosis weeks.
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;
  // Reads the records and hands each to AjouterIndispo.
  virtual void ChargerIndispos() = 0;

  // Records AIndispo at every start place of the evaluation grid from which
  // the evaluated course would cover one of its places; kept only when it
  // reached one.
  void AjouterIndispo(const TypeIndispo& AIndispo);

  std::unique_ptr<TDomaineParSymptomeEtRessource> FCumul;  // made on the first diagnosis
  std::unique_ptr<TInfosParPlace> FIndisposParPlace;        // references into FIndispos
  std::vector<TypeIndispo> FIndispos;                       // the first FNbIndispos are used
  int32_t FNbIndispos = 0;
};

// From the records of the base: those of the course's parent course (the
// course itself when it is not a child) without resource, those of the
// resource with one.
class TContrainteIndispoKC : public TContrainteIndispo {
 public:
  using TContrainteIndispo::TContrainteIndispo;

  void ChargerIndispos() override;
  // For each record at the place, the cells the course shares with it, as a
  // value of the record's kind on its weeks.
  void CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace& ACibleValeur) override;
};

// The public holidays: per day of the evaluation grid, the evaluated weeks
// in which it is a holiday.
class TContrainteJourFerie : public TContrainte {
 public:
  using TContrainte::TContrainte;

  // Reads the holidays of the base; applies when one falls on a working day
  // of an evaluated week.
  bool Appliquer() override;
  // _DJourFerie on the holiday's weeks of the place's day.
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;

  // Day of the grid (0 = first working day) to its weeks of holiday.
  std::array<TypeDomaine, 7> FDomaineOuFerie{};
};

// Kind 3: one for the course, then one per evaluated resource.
extern const TMetaContrainte kMetaContrainteIndispo;
// Kind 4: one for the course.
extern const TMetaContrainte kMetaContrainteJourFerie;

}  // namespace kc
