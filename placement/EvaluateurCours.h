#pragma once
// The evaluators: they turn a request to evaluate one item in a master
// context into a ready evaluation. The generic driver runs the context
// initialisers, creates the item's context and evaluation, asks each
// registered kind for its constraints, searches the cousinages, applies the
// constraints and hands those that apply to the evaluation. The course
// evaluator registers the twenty kinds of course constraints in their fixed
// order and searches the cousin courses of every evaluated resource of the
// course through the base's link cache.

#include <cstdint>
#include <memory>
#include <span>

#include "core/base/EnumSet.h"
#include "model/Domaine.h"
#include "placement/Contraintes.h"
#include "placement/ContextesEvaluation.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

class TBaseXiKC;
class TCacheLiens;
class TEvaluation;

enum class TypeOptionContrainteKC : uint8_t {
  oeAvecValeursPlaces,       // place values are computed
  oePourPlacementManuel,     // the evaluation serves a manual placement
  oeProtegerFilsVerrouilles  // locked children of an evaluated parent stay cousins
};
using TypeOptionsContrainteKC = EnumSet<TypeOptionContrainteKC, 0, 2>;

// The set of the options whose argument is true.
TypeOptionsContrainteKC OptionsContrainte(bool AAvecValeursPlaces, bool APourPlacementManuel,
                                          bool AProtegerFilsVerrouilles);

// The kinds of course constraints, in the course evaluator's order. Each is
// defined with its constraints: superposition (1, 2, 16) in
// ContraintesSuperposition, unavailabilities and holidays (3, 4) in
// ContraintesIndispo, half-board and worked days (5, 18) in
// ContraintesDemiPension, hour limits and incompatibility (6 to 10) in
// ContraintesMaxHoraires, sites (11 to 14) in ContraintesSite, place value
// (15) in ContraintesValeurPlace, yearly presence, spacing and breaks (17,
// 19, 20) in ContraintesPresenceEtPauses.
extern const TMetaContrainte kMetaContrainteIndispo;                     // 3
extern const TMetaContrainte kMetaContrainteJourFerie;                   // 4
extern const TMetaContrainte kMetaContrainteDemiPension;                 // 5
extern const TMetaContrainte kMetaContrainteMaxHoraireSemaineMatiere;    // 6
extern const TMetaContrainte kMetaContrainteMaxHoraireJourMatiere;       // 7
extern const TMetaContrainte kMetaContrainteIncompatibiliteMatiere;      // 8
extern const TMetaContrainte kMetaContrainteMaxHoraireSemaineRessource;  // 9
extern const TMetaContrainte kMetaContrainteMaxHoraireJourRessource;     // 10
extern const TMetaContrainte kMetaContrainteSiteTrajet;                  // 11
extern const TMetaContrainte kMetaContrainteSiteTrajetLong;              // 12
extern const TMetaContrainte kMetaContrainteSitePauses;                  // 13
extern const TMetaContrainte kMetaContrainteSiteNbChangements;           // 14
extern const TMetaContrainte kMetaContrainteValeurPlace;                 // 15
extern const TMetaContrainte kMetaContrainteMaxPresenceAnnuelle;         // 17
extern const TMetaContrainte kMetaContrainteDJT;                         // 18
extern const TMetaContrainte kMetaContrainteEspacementCours;             // 19
extern const TMetaContrainte kMetaContrainteRecreation;                  // 20

// The twenty kinds in registration order.
TypeMetaContraintes MetaContraintesCours();

// The generic driver of one evaluation.
class TEvaluateur {
 public:
  TEvaluateur(TypeInitialiseursContexte AInitialiseurs, TypeMetaContraintes AMetaContraintes);
  TEvaluateur(const TEvaluateur&) = delete;
  TEvaluateur& operator=(const TEvaluateur&) = delete;
  virtual ~TEvaluateur();

  // The context of the item; it owns the master context.
  virtual std::unique_ptr<TContexteEval> CreerContexteEval(uint32_t ACours,
                                                           std::unique_ptr<TContexteMaster> AContexteMaster,
                                                           TypeDomaine ADomaineSelfGenantFixe, TypeHoraire ADuree) = 0;
  // The evaluation that will own the context and the applied constraints.
  virtual std::unique_ptr<TEvaluation> CreerEvaluationDuContexte(std::unique_ptr<TContexteEval> AContexte) = 0;
  // Creates the cousinages of the context's evaluated resources.
  virtual void ChercherCousinages(TContexteEval* AContexte) = 0;

  // Initialisers on the master, context, evaluation, constraints of every
  // kind, cousinages, applied constraints handed over, evaluation
  // finalised. The master context goes to the evaluation's context; on an
  // exception everything made here is freed.
  std::unique_ptr<TEvaluation> CreerEvaluation(uint32_t ACours, std::unique_ptr<TContexteMaster> AContexteMaster,
                                               TypeHoraire ADuree, TypeDomaine ADomaineSelfGenantFixe);

  TypeInitialiseursContexte FInitialiseurs;
  TypeMetaContraintes FMetaContraintes;  // in registration order
};

class TEvaluateurCours : public TEvaluateur {
 public:
  // The twenty kinds, less one occurrence of each kind of
  // AContraintesIgnorees (a kind not registered is ignored).
  static std::unique_ptr<TEvaluateurCours> CreateComplet(TBaseXiKC* ABaseXi,
                                                         std::span<const TMetaContrainte* const> AContraintesIgnorees,
                                                         TypeOptionsContrainteKC AOptions);
  // Superposition and peak occupation only.
  static std::unique_ptr<TEvaluateurCours> CreateSuperposition(TBaseXiKC* ABaseXi, TypeOptionsContrainteKC AOptions);

  // The base's link cache is looked up once here.
  TEvaluateurCours(TBaseXiKC* ABaseXi, TypeMetaContraintes AMetaContraintes, TypeOptionsContrainteKC AOptions);

  // The master context must be a TContexteMasterKC; a missing course raises
  // the courses table's missing-article exception; a duration of 0 is the
  // course's own.
  std::unique_ptr<TContexteEval> CreerContexteEval(uint32_t ACours, std::unique_ptr<TContexteMaster> AContexteMaster,
                                                   TypeDomaine ADomaineSelfGenantFixe, TypeHoraire ADuree) override;
  std::unique_ptr<TEvaluation> CreerEvaluationDuContexte(std::unique_ptr<TContexteEval> AContexte) override;
  // The cousin courses of each evaluated resource (a TContexteEvalCours);
  // the resources of a re-targeted context that kept cousinages are left.
  void ChercherCousinages(TContexteEval* AContexte) override;

  // The (course, weeks) that directly hinder course ACours at APlace on the
  // weeks ADomaine, through a superposition evaluation on that place alone
  // with the default weightings.
  static TypeNumerosEtDomaines GetGenantsDirects(TBaseXiKC* ABaseXi, uint32_t ACours, TypeDomaine ADomaine,
                                                 int32_t APlace, TypeDomaine ADomaineSelfGenantFixe,
                                                 TypeOptionsContrainteKC AOptions);

  TBaseXiKC* FBaseXi;
  TypeOptionsContrainteKC FOptions;
  TCacheLiens* FCacheLiens = nullptr;  // the base's, not owned
};

}  // namespace kc
