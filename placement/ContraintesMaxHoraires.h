#pragma once
// The kinds of threshold constraints on hours: the weekly and daily maximum
// of hours of a subject for a class, tutorial or option group, the subjects
// incompatible on one day, and the weekly and daily maximum of hours of a
// resource. Each adds up what the cousin courses bring over a zone (the
// whole evaluation grid for a week, the cousin's day for a day) and reports
// the places where the evaluated course would go beyond the limit. Hours
// are counted in places of the grid. The daily subject limit also values
// places by how far they keep the course from the other courses of its
// subject.

#include <cstdint>
#include <memory>

#include "core/xi/Listes.h"
#include "model/Domaine.h"
#include "model/GenreRessource.h"
#include "model/MatieresPonderations.h"
#include "placement/Contraintes.h"
#include "placement/Cousinages.h"
#include "placement/Cumuls.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

class TBaseXiKC;

// A threshold over the cousin courses of some subjects on a class-like
// resource.
class TContrainteMatiere : public TContrainteSeuilStd {
 public:
  TContrainteMatiere(TContexteEval* AContexte, TRessourceEvaluee* ARessource, bool AContrainteMemeJour,
                     const TypeEnsembleCardinal& AMatieresConcernees)
      : TContrainteSeuilStd(AContexte, ARessource, AContrainteMemeJour), FMatieresConcernees(AMatieresConcernees) {}

  // The inherited answer, a class, tutorial or option group as cousin
  // resource, and a cousin course of one of the subjects.
  bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
  // The subject whose limits apply: the lowest of the subjects counted.
  bool LireMatiere(TypeMatiere& AMatiere) const;

  TypeEnsembleCardinal FMatieresConcernees;
};

// Weekly hours of the course's subject (whole evaluation grid).
class TContrainteMaxHoraireSemaineMatiere : public TContrainteMatiere {
 public:
  TContrainteMaxHoraireSemaineMatiere(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                      const TypeEnsembleCardinal& AMatieresConcernees)
      : TContrainteMatiere(AContexte, ARessource, false, AMatieresConcernees) {}
  // The inherited answer; a class counts the cousins of classes only.
  bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
  TypeGrille Zone(const TCousinage* ACousinage) const override;
  int32_t Seuil() const override;
  TypeSymptome Symptome() const override;
};

// Daily hours of the course's subject; values the places by the subject's
// other courses of that day (strongly) and of the days around (weakly).
class TContrainteMaxHoraireJourMatiere : public TContrainteMatiere {
 public:
  TContrainteMaxHoraireJourMatiere(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                   const TypeEnsembleCardinal& AMatieresConcernees);
  ~TContrainteMaxHoraireJourMatiere() override;
  bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
  // Counts the cousin on its day and pushes the course away from it on its
  // day and the neighbouring days.
  void ContribuerCousinageFixe(TCousinage* ACousinage) override;
  // The repulsion of the place as a value (GVP_RepulsionMatiere).
  void CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace& ACibleValeur) override;
  int32_t Seuil() const override;
  TypeSymptome Symptome() const override;

  // Adds ANombre (times the days of the master grid on the same day) over
  // ADomaine at ACoord; nothing outside the evaluation grid.
  void Repousser(const TypeCoordGrille& ACoord, TypeDomaine ADomaine, bool AMemeJour, int32_t ANombre);

  std::unique_ptr<TIntegerParSemaineParPlace> FSemainesRepulsivesParPlace;  // over the evaluation grid, made on first use
};

// A course of an incompatible subject on the same day, whatever its length.
class TContrainteIncompatibiliteMatiere : public TContrainteMatiere {
 public:
  TContrainteIncompatibiliteMatiere(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                    const TypeEnsembleCardinal& AMatieresConcernees)
      : TContrainteMatiere(AContexte, ARessource, true, AMatieresConcernees) {}
  int32_t Contribution(const TCousinage* ACousinage) const override;
  int32_t Seuil() const override;
  TypeSymptome Symptome() const override;
};

// Weekly hours of the resource (whole evaluation grid).
class TContrainteMaxHoraireSemaineRessource : public TContrainteSeuilStd {
 public:
  TContrainteMaxHoraireSemaineRessource(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
      : TContrainteSeuilStd(AContexte, ARessource, false) {}
  bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
  TypeGrille Zone(const TCousinage* ACousinage) const override;
  int32_t Seuil() const override;
  TypeSymptome Symptome() const override;
};

// Daily hours of the resource.
class TContrainteMaxHoraireJourRessource : public TContrainteSeuilStd {
 public:
  TContrainteMaxHoraireJourRessource(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
      : TContrainteSeuilStd(AContexte, ARessource, true) {}
  bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
  int32_t Seuil() const override;
  TypeSymptome Symptome() const override;
};

// The subjects each subject kind counts for a course of subject AMatiere:
// the subject itself when it has the limit, the subjects related to it for
// incompatibility.
TypeEnsembleCardinal MatieresMaxHoraireSemaine(TBaseXiKC* ABaseXi, uint32_t AMatiere);
TypeEnsembleCardinal MatieresMaxHoraireJour(TBaseXiKC* ABaseXi, uint32_t AMatiere);
TypeEnsembleCardinal MatieresIncompatibles(TBaseXiKC* ABaseXi, uint32_t AMatiere);

// Kinds 6, 7, 8: one per evaluated class, tutorial or option group by
// superposition, when the course's subject has something to count.
extern const TMetaContrainte kMetaContrainteMaxHoraireSemaineMatiere;
extern const TMetaContrainte kMetaContrainteMaxHoraireJourMatiere;
extern const TMetaContrainte kMetaContrainteIncompatibiliteMatiere;
// Kinds 9, 10: one per evaluated teacher, class, tutorial or option group by
// superposition that has the limit.
extern const TMetaContrainte kMetaContrainteMaxHoraireSemaineRessource;
extern const TMetaContrainte kMetaContrainteMaxHoraireJourRessource;

}  // namespace kc
