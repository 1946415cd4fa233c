#pragma once
// The kinds of constraints that protect a resource's day: the half-board
// (within the lunch window a resource keeps a free run at least as long as
// the lunch service, before or after its courses) and the worked days and
// half-days of a teacher per week (the day split into a morning and an
// afternoon at the lunch window, or at the half-day place).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/Domaine.h"
#include "placement/Contraintes.h"
#include "placement/Cousinages.h"
#include "placement/Cumuls.h"
#include "placement/Diagnostics.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

class TParametresDemiPension;

// The half-board parameters of the base of a course context; null for
// another context.
TParametresDemiPension* ParametresDemiPensionDuContexte(TContexteEval* AContexte);

// Per place and week, one more than the free places left for the lunch
// before, and after, a course starting at that place.
struct TypeOccup {
  TypeDomaine DomaineDP;
  TypeIntegerParSemaine OccupAvant{};
  TypeIntegerParSemaine OccupApres{};
};

class TOccupationDP {
 public:
  explicit TOccupationDP(const TypeGrille& AGrille);

  // The weeks of the place and, on them, both values; nothing outside.
  void Initialiser(const TypeCoordGrille& ACoord, TypeDomaine ADomaine, int32_t AValAvant, int32_t AValApres);
  // 52 zeros outside the grid.
  TypeIntegerParSemaine GetDureeAvant(const TypeCoordGrille& ACoord) const;
  TypeIntegerParSemaine GetDureeApres(const TypeCoordGrille& ACoord) const;
  // On each week of ADomaine, the value before (AAvant) or after becomes at
  // most max(AValeurMax, AValeursMax of the week).
  void SetCumulMax(const TypeCoordGrille& ACoord, TypeDomaine ADomaine, int32_t AValeurMax,
                   const TypeIntegerParSemaine& AValeursMax, bool AAvant);
  // The weeks blocked before and after: all of ADomaine on a blocked side,
  // else those of the place whose value is not above the lunch service.
  void GetDomainesDansSeuil(const TypeCoordGrille& ACoord, TypeDomaine ADomaine, int32_t ADureeService,
                            bool ADebutBloque, bool AFinBloquee, TypeDomaine& ADomaineBloqueAvant,
                            TypeDomaine& ADomaineBloqueApres) const;

  const TypeGrille& Grille() const { return FGrille; }

 private:
  TypeGrille FGrille;
  std::vector<TypeOccup> FOccupDP;
};

// The lunch of one resource (same-day constraint).
class TContrainteDemiPension : public TContrainteCousins {
 public:
  // AParametres: the base's half-board parameters, not owned.
  TContrainteDemiPension(TContexteEval* AContexte, TRessourceEvaluee* ARessource, TParametresDemiPension* AParametres);
  ~TContrainteDemiPension() override;

  // Applicable, then the cousins.
  bool Appliquer() override;
  // Reads the window and the service; false when no start place can reach
  // the window or the day is too short for a course and the service.
  bool Applicable();
  // The inherited answer, and the cousin overlaps the window on a day of
  // the window's grid.
  bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
  // The free runs of each start place of the window with no course.
  void Initialiser() override;
  // A cousin in the window shortens the runs of the start places before
  // and after it.
  void ContribuerCousinageFixe(TCousinage* ACousinage) override;
  // The weeks on which the lunch fits neither before nor after the course.
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;

  TParametresDemiPension* FParametres;
  TypeHoraire FDebutDemiPension = 0;
  TypeHoraire FFinDemiPension = 0;
  TypeHoraire FDureeService = 0;
  TypeGrille FGrilleDP;
  std::unique_ptr<TOccupationDP> FOccupationDP;
};

// The days and half-days a teacher works per week.
class TContrainteDJT : public TContrainteCousins {
 public:
  TContrainteDJT(TContexteEval* AContexte, TRessourceEvaluee* ARessource, TParametresDemiPension* AParametres,
                 int32_t ASeuilJour, int32_t ASeuilDemiJour);
  ~TContrainteDJT() override;

  // Each place counts the cousin's presence mask on the weeks it is there.
  void ContribuerCousinageFixe(TCousinage* ACousinage) override;
  // The weeks on which the course at the place adds a day (a half-day)
  // beyond the limit.
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;

  // Three bits per day, shifted by 3 x day: 4 present, 2 morning (starts
  // at or before the window's start), 1 afternoon (ends after the window's
  // end).
  int32_t Masque(int32_t AJour, TypeHoraire AHoraire, TypeHoraire ADuree) const;
  // The days and half-days of a weekly mask over the days of the master
  // grid; a presence within the window only counts one half-day.
  std::pair<int32_t, int32_t> Compter(int32_t AMasque) const;

  TypeHoraire FDebutMidi = 0;
  TypeHoraire FApresFinMidi = 0;
  int32_t FSeuilJour;
  int32_t FSeuilDemiJour;
  std::unique_ptr<TCumulParPlace> FPresenceParPlace;  // without details, over the evaluation grid
};

// Their kinds (5 and 18) are declared with the others in EvaluateurCours.h.

}  // namespace kc
