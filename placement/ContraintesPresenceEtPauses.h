#pragma once
// Three kinds of constraints on a resource's or a course's day: the yearly
// limit of days a teacher may be present (with its evaluator of week
// choice, which refuses the weeks that would go beyond it), the minimum
// spacing between two courses of a teacher or of a class-like resource on a
// day, and the breaks a course may not run across.

#include <cstdint>
#include <memory>
#include <vector>

#include "model/Domaine.h"
#include "placement/Contraintes.h"
#include "placement/Cousinages.h"
#include "placement/Cumuls.h"
#include "placement/Diagnostics.h"
#include "placement/Evaluation.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

class TParametresDemiPension;

// The days a teacher is present in the year. Each cousin brings the bit of
// its day (1 shl day) on its weeks, the same at every place.
class TContrainteMaxPresenceAnnuelle : public TContrainteCousins {
 public:
  TContrainteMaxPresenceAnnuelle(TContexteEval* AContexte, TRessourceEvaluee* ARessource, int32_t ASeuilJours);
  ~TContrainteMaxPresenceAnnuelle() override;

  // cFixe, cSynchrone, cHorsDomaine, cHorsDomaineSelf.
  TypeDependancesCousinages DependancesGerees() const override;
  TypeCategoriesContraintes GetCategories() const override;
  std::unique_ptr<TEvaluateurDomaine> GetEvaluateurDomaine() override;
  // New cumuls, no special diagnosis.
  void Initialiser() override;
  void ContribuerCousinageFixe(TCousinage* ACousinage) override;
  // Outside the evaluated weeks: the cousin's day on all its weeks; the
  // course itself also counts apart on its evaluated weeks.
  void ContribuerCousinageHorsDomaine(TCousinage* ACousinage, bool AEstSelf) override;
  // With the limit reached, the weeks of presence on which the place's day
  // is a new day; then the special diagnosis of a place whose every week
  // was refused.
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;
  // Whether the weeks ADomaine at ACoord keep the days within the limit
  // (or add no day).
  bool Acceptable(const TypeCoordGrille& ACoord, bool AAvecDomaineResidu, TypeDomaine ADomaine) const;

  // Per day of the master grid, the weeks of ADomaine whose mask holds it.
  std::vector<TypeDomaine> JoursDuCumul(const TCumul& ACumul, TypeDomaine ADomaine) const;
  TypeDomaine DomainePresence() const;

  int32_t FSeuilJours;
  std::unique_ptr<TCumulParPlace> FPresenceJoursParPlace;   // without details, over the evaluation grid
  std::unique_ptr<TCumulParPlace> FPresenceSeancesSoiMeme;  // the same, for the course itself
  TypeElementDiagnostic FDiagSpecial;
};

// Accepts a week while the yearly limit holds with it.
class TEvaluateurDomaineMaxPresenceAnnuelle : public TEvaluateurDomaine {
 public:
  explicit TEvaluateurDomaineMaxPresenceAnnuelle(TContrainteMaxPresenceAnnuelle* AContrainte)
      : FContrainte(AContrainte) {}

  void Initialiser(const TypeCoordGrille& ACoord, TypeDomaine ADomaine) override;
  void ContribuerSemaine(int32_t ASemaine, TypeValeurSemaine& AValeur) override;
  TypeAcceptationSemaine AccepterSemaine(int32_t ASemaine, bool AAvecDomaineResidu, TypeDomaine ADomaineSupp) override;
  // Every week refused: the constraint's special diagnosis names the
  // refused weeks among those tested.
  void CompleterDiagnosticToutRefuseCauseResidu(TypeDomaine ADomaineTeste) override;

  TContrainteMaxPresenceAnnuelle* FContrainte;  // not owned
  TypeCoordGrille FCoord = CoordHorsGrille();
  TypeDomaine FSemainesRefusees;
  bool FToutRefuse = false;
};

// The free places a teacher or a class-like resource keeps between two
// courses of a day (same-day constraint).
class TContrainteEspacementCours : public TContrainteCousins {
 public:
  TContrainteEspacementCours(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                             TParametresDemiPension* AParametres);

  // cFixe only.
  TypeDependancesCousinages DependancesGerees() const override;
  // The spacing of the resource's genre.
  void Initialiser() override;
  // The cousin is in the way of the courses ending, or starting, less than
  // the spacing away from it.
  void ContribuerCousinageFixe(TCousinage* ACousinage) override;
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;

  TParametresDemiPension* FParametres;  // not owned
  TypeHoraire FEspacement = 0;
};

// The breaks a course may not run across.
class TContrainteRecreation : public TContrainte {
 public:
  TContrainteRecreation(TContexteEval* AContexte, TParametresDemiPension* AParametres)
      : TContrainte(AContexte), FParametres(AParametres) {}

  // The places of the active breaks; applies when there is one.
  bool Appliquer() override;
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;

  TParametresDemiPension* FParametres;  // not owned
  std::vector<TypeHoraire> FRecres;
};

// Their kinds (17, 19 and 20) are declared with the others in EvaluateurCours.h.

}  // namespace kc
