#pragma once
// The kinds of constraints about the sites of courses: a person who moves
// from one site to another needs the travel time between two consecutive
// courses (kind 11), travels that take days or weeks forbid whole days
// (kind 12), changes of site may be allowed only at the site breaks
// (kind 13), and a day holds at most so many changes of site (kind 14).
// They concern teachers and the pupils' resources (classes, tutorial and
// option groups) and exist only when the base's site constraint is active
// and the evaluated course has sites.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/Exception.h"
#include "model/CardinalDomaine.h"
#include "model/Domaine.h"
#include "model/Ressources.h"
#include "placement/Contraintes.h"
#include "placement/Cousinages.h"
#include "placement/Diagnostics.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

class TBaseXiKC;
class TContrainteSite;

// A call that reached an abstract operation or class.
class EAbstractError : public Exception {
 public:
  using Exception::Exception;
  [[noreturn]] void Lever() const override { throw *this; }
};

// The site of each week of a list of (site, weeks): 0 no site, the site's
// number for one site, -1 for several; Domaine is the union of the weeks.
struct TypeSiteParSemaine {
  TypeDomaine Domaine;
  TypeIntegerParSemaine Sites{};
};
TypeSiteParSemaine SiteParSemaine(const TypeCardinalDomaineDynArray& ASites);

// How a site kind makes one of its constraints: the context, the evaluated
// resource and the sites of the evaluated course.
using TContrainteSiteClass = std::unique_ptr<TContrainteSite> (*)(TContexteEval* AContexte,
                                                                  TRessourceEvaluee* ARessource,
                                                                  const TypeCardinalDomaineDynArray& ASitesConcernes);

// The common base of the site constraints: the sites of the evaluated course
// and of the cousin being examined.
class TContrainteSite : public TContrainteCousins {
 public:
  // The abstract base cannot be made: raises EAbstractError. Each derived
  // class has its own Create.
  static std::unique_ptr<TContrainteSite> Create(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                                 const TypeCardinalDomaineDynArray& ASitesConcernes);

  // The sites of the evaluated course with their weeks over the evaluated
  // weeks, when the base's site constraint is active; else empty. Sites
  // without weeks are left out.
  static TypeCardinalDomaineDynArray GetSitesConcernesCoursEvalue(TContexteEval* AContexte);
  // The sites of a course over the weeks given, sites without weeks left
  // out; empty for a course without site.
  static TypeCardinalDomaineDynArray SitesDuCours(TBaseXiKC* ABaseXi, uint32_t ACours, TypeDomaine ADomaine);

  // cFixe and cSynchrone.
  TypeDependancesCousinages DependancesGerees() const override;
  // The inherited answer, a teacher, class, tutorial or option group as the
  // evaluated resource, and a cousin course with sites on the cousinage's
  // weeks (its same-day weeks for a same-day constraint), kept in
  // FSitesDuCousin.
  bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;

  // The cousin's day, slot and duration, the evaluated duration and the
  // first and last slots of the evaluation grid, in 64 bits so that a long
  // travel added to them cannot wrap around.
  struct TypePositions {
    int32_t Jour;
    int64_t Horaire, Duree, DureeEvaluee, PremierHoraire, DernierHoraire;
  };
  TypePositions Positions(const TCousinage* ACousinage) const;

  // The base of the evaluation's course context; null outside one.
  TBaseXiKC* BaseXi() const;

  TypeCardinalDomaineDynArray FSitesConcernes;
  TypeCardinalDomaineDynArray FSitesDuCousin;

 protected:
  // The creation shared by the derived classes: ASitesConcernes, or the
  // evaluated course's sites when null.
  TContrainteSite(TContexteEval* AContexte, bool AContrainteMemeJour,
                  const TypeCardinalDomaineDynArray* ASitesConcernes, TRessourceEvaluee* ARessource);
};

// Kind 11: a cousin on another site keeps the evaluated course away by the
// travel time, before and after it, on the weeks both sites meet.
class TContrainteSiteTrajet : public TContrainteSite {
 public:
  TContrainteSiteTrajet(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                        const TypeCardinalDomaineDynArray* ASitesConcernes = nullptr);
  static std::unique_ptr<TContrainteSite> Create(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                                 const TypeCardinalDomaineDynArray& ASitesConcernes);

  void ContribuerCousinageFixe(TCousinage* ACousinage) override;
  // One element per cousin in the way at the place, on its weeks there.
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;
};

// A window of places forbidden by a long travel in one week: from (day,
// slot) to (day, slot), both included, but on the excluded days.
struct TypeInterdiction {
  int32_t Semaine = 0;
  int32_t JourDebut = 0;
  int32_t JourFin = 0;
  TypeHoraire HoraireDebut = 0;
  TypeHoraire HoraireFin = 0;
  TCousinage* Cousinage = nullptr;
  uint8_t JoursExclus = 0;  // bit g: day g of the grid (0..6)

  bool Contient(const TypeCoordGrille& ACoord) const;
};

// Kind 12: travels counted in days (kind 2) or in weeks (kind 3) forbid the
// days before and after the cousin, across weeks.
class TContrainteSiteTrajetLong : public TContrainteSite {
 public:
  TContrainteSiteTrajetLong(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                            const TypeCardinalDomaineDynArray* ASitesConcernes = nullptr);
  static std::unique_ptr<TContrainteSite> Create(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                                 const TypeCardinalDomaineDynArray& ASitesConcernes);

  // cFixe, cSynchrone, cHorsDomaine, cHorsDomaineSelf.
  TypeDependancesCousinages DependancesGerees() const override;
  void ContribuerCousinageFixe(TCousinage* ACousinage) override;
  // The same as a placed cousin.
  void ContribuerCousinageHorsDomaine(TCousinage* ACousinage, bool AEstSelf) override;
  // One element per interdiction holding the place, on its week.
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;

  // The grid day and week offset reached from the cousin's day ACousin by
  // ANbJours calendar days (forward when positive), brought back toward the
  // cousin's day onto the nearest working day of the grid.
  void DecalerJour(int32_t AJourCousin, int64_t ANbJours, int64_t& ADecalageSemaines, int32_t& AJour) const;

  std::vector<TypeInterdiction> FInterdictions;
  int32_t FNbInterdictions = 0;

 private:
  void AjouterInterdiction(TCousinage* ACousinage, int32_t ASemaineCousin, int64_t ASemaine, int32_t AJourDebut,
                           TypeHoraire AHoraireDebut, int32_t AJourFin, TypeHoraire AHoraireFin);
};

// Kind 13: two courses next to each other on different sites need a site
// break between them.
class TContrainteSitePauses : public TContrainteSite {
 public:
  TContrainteSitePauses(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                        const TypeCardinalDomaineDynArray* ASitesConcernes = nullptr);
  ~TContrainteSitePauses() override;
  static std::unique_ptr<TContrainteSite> Create(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                                 const TypeCardinalDomaineDynArray& ASitesConcernes);

  // The course's site per week and the places of the active breaks.
  void Initialiser() override;
  // Keeps, per place and week, the nearest cousin after and before the
  // course (negative when it is on another site).
  void ContribuerCousinageFixe(TCousinage* ACousinage) override;
  // An element for each side whose nearest cousin is on another site with no
  // break between them.
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;

  TypeSiteParSemaine FSiteParSemaine;
  std::unique_ptr<TIntegerParSemaineParPlace> FDistancesCousinHaut;  // cousins after the course
  std::unique_ptr<TIntegerParSemaineParPlace> FDistancesCousinBas;   // cousins before the course
  std::vector<int32_t> FPauses;

 private:
  void Noter(std::unique_ptr<TIntegerParSemaineParPlace>& ADistances, const TypeCoordGrille& APlace, int32_t AEcart,
             uint32_t ASite, TypeDomaine ADomaine);
};

// Kind 14: the changes of site of a day, course and cousins together, stay
// within the maximum of the resource's genre.
class TContrainteSiteNbChangements : public TContrainteSite {
 public:
  TContrainteSiteNbChangements(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                               const TypeCardinalDomaineDynArray* ASitesConcernes = nullptr);
  static std::unique_ptr<TContrainteSite> Create(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                                 const TypeCardinalDomaineDynArray& ASitesConcernes);

  // One row per place of the evaluation grid, holding the course's site at
  // the place's slot; the threshold of the resource's genre.
  void Initialiser() override;
  // The cousin's sites join the rows of the start places of its day that do
  // not overlap it.
  void ContribuerCousinageFixe(TCousinage* ACousinage) override;
  // The evaluated weeks with more changes of site in the day than allowed.
  void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) override;

  // The site of slot AHoraire of the place's row, per week; null outside the
  // evaluation grid.
  TypeIntegerParSemaine* Ligne(const TypeCoordGrille& APlace, TypeHoraire AHoraire);

  std::vector<TypeIntegerParSemaine> FOccupation;  // NbHoraires entries per place
  TypeDomaine FDomaineAvecSite;
  int32_t FSeuil = 0;
  int32_t FNbHoraires = 0;  // slots per day of the master grid
};

// Makes one constraint of the class per evaluated resource by superposition
// of one of the genres, when the evaluated course has sites.
struct TMetaContrainteSite {
  static TypeListeContraintes _GenererContraintes(TContexteEval* AContexte, TContrainteSiteClass AContrainteClass,
                                                  TypeEnsembleGenresRessource AGenres);
};

// Kinds 11 to 14.
extern const TMetaContrainte kMetaContrainteSiteTrajet;
extern const TMetaContrainte kMetaContrainteSiteTrajetLong;
extern const TMetaContrainte kMetaContrainteSitePauses;
extern const TMetaContrainte kMetaContrainteSiteNbChangements;

}  // namespace kc
