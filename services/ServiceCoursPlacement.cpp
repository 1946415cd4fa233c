// The course service: placing a course at a place of the week grid on
// weeks, taking courses off the grid, making them placeable or not, locking
// and unlocking them, swapping two placed courses, and replacing a resource
// of a course while placing it. The placing itself is the engine's
// (PoserCoursEtEnregistrer); here it is decided whether a place may be
// taken and what happens around it.
#include <map>
#include <memory>
#include <vector>

#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/OptionsOperationsCours.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "placement/AccesSalles.h"
#include "placement/BatchCours.h"
#include "placement/DiagnosticsCours.h"
#include "placement/EvaluationCours.h"
#include "placement/GardesCurseurs.h"
#include "placement/PlacementCours.h"
#include "placement/ResultatsBase.h"
#include "placement/SupTestsCours.h"
#include "placement/SupportCours.h"
#include "services/ServiceCours.h"

namespace kc {

namespace {

using E = TypeEtatCours;
using P = TypeParenteCours;
using S = TypeSymptome;
using TO = TypeOperationUtilisateur;

// The symptoms of a place, in the three sets that decide whether it may be
// taken. The wishes are in none: they never refuse a place.
constexpr TypeSymptomes kSymptomesFeriesPlacement{S::_DJourFerie};
// These refuse a place even with ForcerSurBleu. ForcerSurRouge alone gets past them, because
// PlacerDansLaTransaction then skips the evaluation of the place altogether.
constexpr TypeSymptomes kSymptomesDurs{S::_DOccupe,           S::_DOccupeVerrouille,     S::_DOccupeVerrouilleSouple,
                                       S::_DOccupeProtege,    S::_DGroupeSature,         S::_DEspacementCours,
                                       S::_DIndispoRessource, S::_DDemiPension,          S::_DHorsGrille,
                                       S::_DSitesHeureTransition, S::_DSitesDureeTrajet, S::_DSitesNbTransitions};
// These refuse a place by default and drop out of the test as soon as ForcerSurBleu is set, which
// a booking does on every call.
constexpr TypeSymptomes kSymptomesSouples{S::_DIndispoCours,          S::_DMatieresIncompatibles,
                                          S::_DMaxHeureJourMatiere,   S::_DMaxHeureHebdoMatiere,
                                          S::_DMaxHeureJourRessource, S::_DMaxHeureHebdoRessource,
                                          S::_DMaxJoursAnnuelsRessource, S::_DMaxJoursTravailles,
                                          S::_DMaxDemiJoursTravailles, S::_DPauses};

// The two locked states. Impose is the harder one: a request for it replaces TjsPose, while a
// request for TjsPose on an Impose course leaves it Impose.
bool EstVerrouille(E e) { return e == E::Impose || e == E::TjsPose; }

// "No place": the number of places of the week grid.
int32_t HorsGrille(TBaseXiKC* b) { return b->ParametresTemps()->GetNombrePlacesGrille(); }

}  // namespace

// --- placing

struct TServiceCours::TypeDemandePlacement {
  // ModifierPlace and ModifierPlaceReservation fill this struct by position. Changing the order of
  // the fields means changing both calls too, since neighbouring bools or domains would swap
  // without a compile error.
  uint32_t Cours = 0;
  // Counts as a grid place only when Etat is a placed state; otherwise PlacerDansLaTransaction
  // overwrites it with the off-grid value.
  int32_t Place = 0;
  E Etat = E::Pose;
  // The weeks asked for. They are the weeks tested against the symptoms and the weeks handed to
  // the engine.
  TypeDomaine Domaine;
  bool ForcerSurBleu = false;
  bool ForcerSurRouge = false;
  bool PlacementSurJourFerie = false;
  bool VerrouillageActif = false;
  TypeDomaine DomaineTraitement;
  TypeDomaine DomaineSelfGenantFixe;
  // Deletes the course the engine reports as left outside the placement, instead of handing its
  // number back to the caller.
  bool SupprimerHorsFraction = false;
  // The booking right in place of the right to change courses.
  bool Reservation = false;
};

// Returns the weeks on which the course may not take the asked place. The course is evaluated on
// all weeks and over the whole week grid, then the diagnosis of the one place is read and reduced
// to the weeks that carry a refusing symptom. It only reads; the caller compares the answer with
// the weeks it wants.
TypeDomaine TServiceCours::SemainesRefuseesALaPlace(const TypeDemandePlacement& ADemande) {
  TBaseXiKC* b = BaseXiKC();
  const int32_t places = b->ParametresTemps()->GetPlacesParSemaine();
  TValPlaces valeurs(places);
  TDiagnostics diagnostics(b, static_cast<uint32_t>(places));
  TypeEvaluationCours evaluation;
  std::unique_ptr<TEvaluationCours> evaluationCours;
  EvaluerCours(b, ADemande.Cours, DomainePlein, evaluation, PonderationsParDefaut, ADemande.DomaineSelfGenantFixe,
               ADemande.VerrouillageActif, ADemande.PlacementSurJourFerie, true, 1, evaluationCours, &diagnostics,
               &valeurs);
  // Nothing was evaluated: the course has no week to be placed on.
  if (!evaluationCours) return DomaineVide;
  // The diagnosis is created by the evaluation object and then filled for the asked place, so the
  // place must already be known to lie in the grid. PlacerDansLaTransaction checks that before it
  // calls.
  std::unique_ptr<TDiagnosticPlace> diagnostic = evaluationCours->CreerDiagnosticPlace();
  evaluationCours->GetDiagnosticPlace(ADemande.Place, *diagnostic, false);
  TypeSymptomes refusants = kSymptomesFeriesPlacement + kSymptomesDurs;
  if (!ADemande.ForcerSurBleu) refusants = refusants + kSymptomesSouples;
  const TypeCours* c = b->XiCours()->Donnees(ADemande.Cours);
  // Weeks outside the potential weeks of the course are cut from the answer. With potential weeks
  // 1 to 10 and a refusing symptom on weeks 8 to 12, the answer is weeks 8 to 10.
  return c->DomainePotentiel * diagnostic->DomaineDesSymptomes(refusants);
}

// Common path of ordinary placements and bookings: it opens the operation, checks existence and
// rights inside the transaction, lets PlacerDansLaTransaction do the work and journals the result.
void TServiceCours::PlacerCours(const TypeDemandePlacement& ADemande, uint32_t& ANumeroCoursDest,
                                uint32_t& ANumeroCoursHorsPlacement) {
  // Cleared before anything can throw, so a refused placement leaves 0 in both outputs rather than
  // an old number.
  ANumeroCoursDest = ANumeroCoursHorsPlacement = 0;
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TO::TO_CoursPlacement);
  ExecuterEnTransaction([&] {
    TBaseXiKC* b = BaseXiKC();
    // Existence comes before the rights, so an unknown number is reported as such and the access
    // test runs on a real course.
    b->XiCours()->VerifierArticleExiste(ADemande.Cours);
    if (AccesCoursInterdit(b, ADemande.Cours)) LeverResultat<TResultatBaseDroitsInsuffisants>();
    // A booking needs the right to book rooms and does not ask for the right to change courses; an
    // ordinary placement needs the latter. The access test on the course itself applies to both.
    if (ADemande.Reservation ? !PeutReserverLesSalles() : !PeutModifierLesCours())
      LeverResultat<TResultatBaseDroitsInsuffisants>();
    PlacerDansLaTransaction(ADemande, ANumeroCoursDest, ANumeroCoursHorsPlacement);
    // Journaled under the number given back by the placement, which may differ from the one asked
    // for.
    JournaliserCours(TO::TO_CoursPlacement, ANumeroCoursDest);
  });
}

// Adjusts a copy of the request, refuses it if a wanted week is forbidden, then has the engine
// place the course and treats what was left outside. It checks no rights and opens no transaction
// itself; PlacerCours does both first.
void TServiceCours::PlacerDansLaTransaction(const TypeDemandePlacement& ADemande, uint32_t& ANumeroCoursDest,
                                            uint32_t& ANumeroCoursHorsPlacement) {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TGardeCurseur<TXiCours> curseur(cours);
  TypeDemandePlacement d = ADemande;
  if (d.ForcerSurRouge) d.ForcerSurBleu = true;

  TypeCours c;
  cours->LireArticleExistant(d.Cours, c);
  // A place comes from the caller: one outside the grid is refused before
  // anything is read or written; an unplaced state has no place.
  const int32_t horsGrille = HorsGrille(b);
  // Valid places run from 0 to horsGrille - 1. In a grid of 50 places, 49 is accepted and 50 is
  // refused, because 50 is the value that means "no place".
  if (EstEtatPlace(d.Etat)) {
    if (d.Place < 0 || d.Place >= horsGrille) LeverResultat<TResultatBaseContexteIncorrect>();
  } else {
    d.Place = horsGrille;
  }
  // A lock stays unless the course is locked harder.
  if (d.Etat != E::Impose && EstVerrouille(c.Etat) && (d.Etat == E::TjsPose || d.Etat == E::Pose)) d.Etat = c.Etat;

  // One refused week among those asked for cancels the whole placement; the week is not just left
  // out. Asking for weeks 1 to 5 when week 3 is refused places nothing. An unplaced state skips
  // the test, having no place to evaluate.
  if (EstEtatPlace(d.Etat) && !d.ForcerSurRouge && !(d.Domaine * SemainesRefuseesALaPlace(d)).EstVide())
    LeverResultat<TResultatBaseAnnulationTraitementAvecErreur>();

  TypeResultatPose pose;
  PoserCoursEtEnregistrer(b, d.Cours, d.Etat, d.Place, d.Domaine, TypeOptionsPose{TypeOptionPose::cExtraireCours},
                          d.VerrouillageActif, d.DomaineTraitement, d.ForcerSurRouge, true, d.DomaineSelfGenantFixe,
                          pose);
  // The engine may answer with a number other than d.Cours, so the steps below work with the
  // numbers in pose.
  ANumeroCoursDest = pose.NumCoursPose;
  ANumeroCoursHorsPlacement = pose.NumCoursHorsFraction;

  // The existence test guards against a number that no longer stands for an article; the deletion
  // is then skipped and the number stays in the output.
  if (d.SupprimerHorsFraction && ANumeroCoursHorsPlacement != 0 && cours->ArticleExiste(ANumeroCoursHorsPlacement)) {
    const uint32_t hors[] = {ANumeroCoursHorsPlacement};
    SupprimerTableau(hors, d.DomaineTraitement, true, d.VerrouillageActif, false, 0, OOT_AnnulerSiErreur);
    ANumeroCoursHorsPlacement = 0;
    // Looked up again because articles have just been deleted. A result of 0 makes the marking
    // below pass over the course.
    ANumeroCoursDest = cours->ArticleExiste(d.Cours) ? d.Cours : 0;
  }

  if (ANumeroCoursDest != 0 && cours->ArticleExiste(ANumeroCoursDest))
    MarquerRessourcesDuCours(b, ANumeroCoursDest, TypeRequeteSuivi{true, DomaineVide}, false);
}

void TServiceCours::ModifierPlace(uint32_t ANumeroCours, uint32_t& ANumeroCoursDest,
                                  uint32_t& ANumeroCoursHorsPlacement, int32_t APlace, TypeEtatCours AEtat,
                                  const TypeDomaine& ADomaine, bool AForcerSurBleu, bool AForcerSurRouge,
                                  bool APlacementSurJourFerie, bool ALeVerrouillageEstActif,
                                  const TypeDomaine& ADomaineTraitement, const TypeDomaine& ADomaineSelfGenantFixe,
                                  bool ASupprimerCoursHorsFraction) {
  // The last value is Reservation: false here, so PlacerCours asks for the right to change
  // courses.
  PlacerCours({ANumeroCours, APlace, AEtat, ADomaine, AForcerSurBleu, AForcerSurRouge, APlacementSurJourFerie,
               ALeVerrouillageEstActif, ADomaineTraitement, ADomaineSelfGenantFixe, ASupprimerCoursHorsFraction,
               false},
              ANumeroCoursDest, ANumeroCoursHorsPlacement);
}

void TServiceCours::ModifierPlaceReservation(uint32_t ANumeroCours, uint32_t& ANumeroCoursDest,
                                             uint32_t& ANumeroCoursHorsPlacement, int32_t APlace,
                                             TypeEtatCours AEtat, const TypeDomaine& ADomaine,
                                             bool APlacementSurJourFerie, bool ALeVerrouillageEstActif,
                                             const TypeDomaine& ADomaineTraitement,
                                             const TypeDomaine& ADomaineSelfGenantFixe,
                                             bool ASupprimerCoursHorsFraction) {
  // A booking places on what the soft symptoms allow, never on the hard
  // ones.
  PlacerCours({ANumeroCours, APlace, AEtat, ADomaine, true, false, APlacementSurJourFerie, ALeVerrouillageEstActif,
               ADomaineTraitement, ADomaineSelfGenantFixe, ASupprimerCoursHorsFraction, true},
              ANumeroCoursDest, ANumeroCoursHorsPlacement);
}

// --- taking courses off the grid

uint32_t TServiceCours::DepositionnerSimpleOuFils(uint32_t ANumeroCours, bool ALeVerrouillageEstActif,
                                                  const TypeDomaine& ADomaineTraitement) {
  // Takes off one simple or child course; a parent must be split into its children by the caller.
  // The result is the number that now stands for the treated weeks.
  TBaseXiKC* b = BaseXiKC();
  TypeCours c;
  b->XiCours()->LireArticleExistant(ANumeroCours, c);
  // Unplaced already, or locked while locks hold: left as it is.
  if (c.Etat == E::APoser || c.Etat == E::NonPlacable || (ALeVerrouillageEstActif && EstVerrouille(c.Etat)))
    return ANumeroCours;
  // A course with no week in the treated domain is refused rather than silently skipped. For
  // example, treating weeks 1 to 4 of a course held on weeks 10 to 12 is an error. A course in
  // state EnEchec is let through even then.
  if ((ADomaineTraitement * c.DomaineCours).EstVide() && c.Etat != E::EnEchec)
    LeverResultat<TResultatBaseModificationHorsDomaine>();
  // Done before the engine call, while the course still has its place. PlacerDansLaTransaction
  // marks after the call instead, when the new place is set.
  MarquerRessourcesDuCours(b, ANumeroCours, TypeRequeteSuivi{true, DomaineVide}, false);
  TypeResultatPose pose;
  PoserCoursEtEnregistrerSansSelf(b, ANumeroCours, E::APoser, HorsGrille(b), ADomaineTraitement, TypeOptionsPose{},
                                  ALeVerrouillageEstActif, ADomaineTraitement, false, true, pose);
  // NumCoursDansFraction is preferred when the engine gives one; 0 means there is none and
  // NumCours is the answer.
  return pose.NumCoursDansFraction != 0 ? pose.NumCoursDansFraction : pose.NumCours;
}

// A simple or child course is taken off directly. For a parent the children are taken off one by
// one, and the parent's own number is returned whatever numbers the children get.
uint32_t TServiceCours::DepositionnerCours(uint32_t ANumeroCours, bool ALeVerrouillageEstActif,
                                           const TypeDomaine& ADomaineTraitement) {
  TBaseXiKC* b = BaseXiKC();
  uint32_t rendu = ANumeroCours;
  ExecuterEnTransaction([&] {
    ExigerDroitModifierCours();
    TypeCours c;
    b->XiCours()->LireArticleExistant(ANumeroCours, c);
    if (c.ParenteCours != P::CoursPere) {
      rendu = DepositionnerSimpleOuFils(ANumeroCours, ALeVerrouillageEstActif, ADomaineTraitement);
      return;
    }
    for (uint32_t fils : b->XiRelationParenteCours()->GetCoursFils(ANumeroCours)) {
      TypeCours f;
      b->XiCours()->LireArticleExistant(fils, f);
      // The relation is expected to be one level deep: a member of a parent that is not itself a
      // child stops the whole operation.
      if (f.ParenteCours != P::CoursFils) LeverResultat<TResultatBaseContexteIncorrect>();
      // Non-compactable children keep their place when the parent is taken off; such a child can
      // still be taken off by its own number.
      if (f.Compactabilite.Contient(TypeGenreCompactabilite::NonCompactable)) continue;
      // A refusal from one child is not caught in this loop, so it ends the treatment of the
      // parent instead of moving on to the next child.
      ExecuterEnTransaction([&] { DepositionnerSimpleOuFils(fils, ALeVerrouillageEstActif, ADomaineTraitement); });
    }
  });
  return rendu;
}

// Works in two stages: the courses are taken off one by one inside a batch, then the courses or
// their parents are compacted. Since compaction can renumber, the destination table is corrected
// at the end.
Intf<IResultat> TServiceCours::DepositionnerTableau(std::span<const uint32_t> ATableauCours,
                                                   bool ALeVerrouillageEstActif, const TypeDomaine& ADomaineTraitement,
                                                   uint32_t /*ANumeroMotifAnnulation*/,
                                                   TCardinalDynArray& ATableauCoursDest,
                                                   TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TypeTableauCours tableau;
  tableau.Operation = "DepositionnerTableau";
  tableau.Genre = TO::TO_CoursDepositionnement;
  Intf<IResultat> resultat;
  {
    TGardeBatchCours lot;
    resultat = ExecuterTableauCours(tableau, ATableauCours, &ATableauCoursDest, AOption,
                                    [&](uint32_t n, Intf<IResultat>&) {
                                      return DepositionnerCours(n, ALeVerrouillageEstActif, ADomaineTraitement);
                                    });
  }
  // The guard above is already closed here, so a batch still active belongs to a caller. The
  // compaction is then left out and the numbers are returned as they stand.
  if (EstEnModeBatchCours()) return resultat;
  // The post-step on the courses, a child through its parent; a course it
  // renumbered is answered by its new number.
  std::map<uint32_t, uint32_t> renumerotes;
  for (uint32_t k : CoursOuPeres(b, ATableauCours, true)) {
    // Compacting an earlier course of the loop may have removed this one.
    if (!b->XiCours()->ArticleExiste(k)) continue;
    // A failed compaction is passed over: the course is already off the grid, and the result of
    // the first stage is still returned. Its renumberings are not recorded, as the map is filled
    // only after CompacterCours returns.
    try {
      std::map<uint32_t, uint32_t> correspondances;
      uint32_t garde = k;
      CompacterCours(k, garde, &correspondances);
      for (const auto& [ancien, nouveau] : correspondances) renumerotes[ancien] = nouveau;
      if (garde != k) renumerotes[k] = garde;
    } catch (const Exception&) {
    }
  }
  // Follows each number to its last replacement. With 12 to 15 and 15 to 20 recorded by two
  // compactions, an output of 12 becomes 15 and then 20. A number without an entry stays as it is.
  for (uint32_t& n : ATableauCoursDest) {
    // A chain of renumberings ends; a loop in it must not run forever.
    for (size_t pas = 0; pas <= renumerotes.size(); ++pas) {
      const auto it = renumerotes.find(n);
      if (it == renumerotes.end() || it->second == n) break;
      n = it->second;
    }
  }
  return resultat;
}

// --- states

// One row of the table of state changes: the operation, its kind, the
// states it starts from, the state it gives, whether it has an output and
// runs in a course batch.
struct TServiceCours::TypeTransitionEtat {
  const char* Operation;
  TO Genre;
  // A simple or child course in another state is refused; within a parent, such a child is just
  // skipped.
  TypeEnsembleEtatsCours Depart;
  E Arrivee;
  // When true, the table runs under a batch guard and PostEtapeApresLot follows; when false,
  // neither happens.
  bool Lot;
};

// Applies one transition to one course. It writes the state and nothing else, so place and weeks
// stay as they were, then brings the parent's state into line. A parent is never written directly
// from the transition.
void TServiceCours::ChangerEtatCours(const TypeTransitionEtat& ATransition, uint32_t ANumeroCours) {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TypeCours c;
  cours->LireArticleExistant(ANumeroCours, c);
  // Tested on the course named by the caller, before any write; for a parent that means the
  // parent's own weeks, not those of each child.
  ExigerSemainesNonVerrouillees(c);
  if (c.ParenteCours != P::CoursPere) {
    if (!ATransition.Depart.Contient(c.Etat)) LeverResultat<TResultatBaseModificationElementImpossible>();
    ModifierArticle(*cours, ANumeroCours, false, [&](TypeCours& x) { x.Etat = ATransition.Arrivee; });
  } else {
    // A parent through its children: those in a starting state change, the
    // others are left as they are; none able to change is a refusal.
    bool change = false;
    // When locking a parent whose children are Pose and APoser, the first becomes Impose and the
    // second keeps APoser. If both were APoser, change would stay false and the call would be
    // refused.
    for (uint32_t fils : b->XiRelationParenteCours()->GetCoursFils(ANumeroCours)) {
      TypeCours f;
      cours->LireArticleExistant(fils, f);
      if (f.ParenteCours == P::CoursPere) LeverResultat<TResultatBaseContexteIncorrect>();
      if (!ATransition.Depart.Contient(f.Etat)) continue;
      ModifierArticle(*cours, fils, false, [&](TypeCours& x) { x.Etat = ATransition.Arrivee; });
      change = true;
    }
    if (!change) LeverResultat<TResultatBaseModificationElementImpossible>();
  }
  // A parent's state is the dominant state of its children.
  const uint32_t pere = c.ParenteCours == P::CoursPere ? ANumeroCours : b->RequetesCours()->GetCoursPere(ANumeroCours);
  // Must follow the writes, since it works from the states of the children. A number of 0 means
  // there is no parent to recalculate.
  if (pere != 0) TPlacementCours(false, b, DomainePlein).RecalculerEtatPere(pere);
}

// Runs a transition over a table of courses; the five public methods below differ only in the row
// they pass and in whether they have an output table.
Intf<IResultat> TServiceCours::ChangerEtatTableau(const TypeTransitionEtat& ATransition,
                                                  std::span<const uint32_t> ATableauCours,
                                                  TCardinalDynArray* ATableauCoursDest,
                                                  TypeOptionOperationTableau AOption) {
  TypeTableauCours tableau;
  tableau.Operation = ATransition.Operation;
  tableau.Genre = ATransition.Genre;
  const auto etape = [&](uint32_t n, Intf<IResultat>&) {
    return ExecuterEtapeCours(n, [&](uint32_t k) {
      ChangerEtatCours(ATransition, k);
      return k;
    });
  };
  if (!ATransition.Lot) return ExecuterTableauCours(tableau, ATableauCours, ATableauCoursDest, AOption, etape);
  Intf<IResultat> resultat;
  {
    TGardeBatchCours lot;
    resultat = ExecuterTableauCours(tableau, ATableauCours, ATableauCoursDest, AOption, etape);
  }
  // Called after the guard's block has ended, so that the post-step runs with this method's batch
  // closed.
  PostEtapeApresLot(ATableauCours);
  return resultat;
}

// Placed courses are not among the starting states: they have to be taken off the grid first.
Intf<IResultat> TServiceCours::RendreNonPlacableTableau(std::span<const uint32_t> ATableauCours,
                                                       TCardinalDynArray& ATableauCoursDest,
                                                       TypeOptionOperationTableau AOption) {
  return ChangerEtatTableau({"RendreNonPlacableTableau", TO::TO_CoursRenduNonPlacable, {E::EnEchec, E::APoser},
                             E::NonPlacable, false},
                            ATableauCours, &ATableauCoursDest, AOption);
}

// The earlier state is not remembered: a course that was EnEchec before it was made non-placable
// comes back as APoser.
Intf<IResultat> TServiceCours::RendrePlacableTableau(std::span<const uint32_t> ATableauCours,
                                                    TCardinalDynArray& ATableauCoursDest,
                                                    TypeOptionOperationTableau AOption) {
  return ChangerEtatTableau(
      {"RendrePlacableTableau", TO::TO_CoursRenduPlacable, {E::NonPlacable}, E::APoser, false}, ATableauCours,
      &ATableauCoursDest, AOption);
}

// Also hardens a TjsPose lock into Impose. A simple course that is already Impose is refused, as
// that state is not a starting one.
Intf<IResultat> TServiceCours::VerrouillerTableau(std::span<const uint32_t> ATableauCours,
                                                 TypeOptionOperationTableau AOption) {
  return ChangerEtatTableau(
      {"VerrouillerTableau", TO::TO_CoursVerrouillage, {E::Pose, E::TjsPose}, E::Impose, true}, ATableauCours,
      nullptr, AOption);
}

// Works in both directions: it locks a Pose course and softens an Impose one to TjsPose.
Intf<IResultat> TServiceCours::VerrouillerJauneTableau(std::span<const uint32_t> ATableauCours,
                                                      TypeOptionOperationTableau AOption) {
  return ChangerEtatTableau(
      {"VerrouillerJauneTableau", TO::TO_CoursVerrouillage, {E::Pose, E::Impose}, E::TjsPose, true}, ATableauCours,
      nullptr, AOption);
}

// Both kinds of lock end in the same Pose state; the place is kept.
Intf<IResultat> TServiceCours::DeverrouillerTableau(std::span<const uint32_t> ATableauCours,
                                                   TypeOptionOperationTableau AOption) {
  return ChangerEtatTableau(
      {"DeverrouillerTableau", TO::TO_CoursDeverrouillage, {E::Impose, E::TjsPose}, E::Pose, true}, ATableauCours,
      nullptr, AOption);
}

// --- swapping two courses

uint32_t TServiceCours::RetirerPourPermutation(uint32_t ANumeroCours, const TypeDomaine& ASemaines) {
  TBaseXiKC* b = BaseXiKC();
  TypeResultatPose pose;
  PoserCoursEtEnregistrerSansSelf(b, ANumeroCours, E::APoser, HorsGrille(b), ASemaines, TypeOptionsPose{}, false,
                                  ASemaines, false, true, pose);
  const uint32_t partie = pose.NumCoursPose;
  const TypeCours* p = b->XiCours()->Donnees(partie);
  // The engine's answer is checked rather than assumed: if the part is missing or still placed,
  // the swap is cancelled, since its place would not be free for the other course.
  if (!p || EstEtatPlace(p->Etat)) LeverResultat<TResultatBaseAnnulationTraitementAvecErreur>();
  if (p->ParenteCours == P::CoursFils)
    if (const uint32_t pere = b->RequetesCours()->GetCoursPere(partie); pere != 0) MettreAJourDomainesPere(pere);
  return partie;
}

// Moves an unplaced part from its old weeks to the new ones before it is placed again. Permuter
// calls it only when the two domains differ, and each is then exactly one week. The returned
// number is the one to place.
uint32_t TServiceCours::ChangerSemainesPartie(uint32_t APartie, const TypeDomaine& AAnciennes,
                                              const TypeDomaine& ANouvelles) {
  TBaseXiKC* b = BaseXiKC();
  TypeCours c;
  b->XiCours()->LireArticleExistant(APartie, c);
  TypeParamModifExistenceCours q;
  Clear(q);
  q.PeriodeAffichage = AAnciennes;
  // A course that is not mobile is held on its own weeks, so the exchange is made on them
  // directly, and ModifierDomainesCours may change the number through rendu.
  if (!c.CoursMobile) {
    q.DCAAjouter = ANouvelles;
    q.DCAEnlever = AAnciennes;
    uint32_t rendu = APartie;
    ModifierDomainesCours(APartie, q, rendu, 0, false);
    return rendu;
  }
  // As the new domain is a single week here, an empty intersection means the week is not yet
  // allowed, and a non-empty one means it is fully allowed.
  if ((c.DomainePotentiel * ANouvelles).EstVide()) {
    q.DPAAjouter = ANouvelles;
    q.DPAEnlever = AAnciennes;
    // The potential weeks are changed on the parent when there is one. The part then keeps its
    // number; without a parent the number comes from the modification.
    const uint32_t pere = b->RequetesCours()->GetCoursPere(APartie);
    uint32_t rendu = 0;
    ModifierDomainesCours(pere != 0 ? pere : APartie, q, rendu, 0, false);
    return pere != 0 ? APartie : rendu;
  }
  // A mobile part that may already go on the new weeks: only its
  // relations follow.
  TypeParametresDiagnostic diagnostic;
  Clear(diagnostic);
  TXiRelationCours* relations = b->XiRelationCours();
  for (uint32_t r : relations->GetRelationsDuCours(APartie)) {
    const TypeRelationCours* rel = relations->Donnees(r);
    if (!rel) continue;
    // Sharing one week with the old ones is enough for a relation to be treated as following the
    // part.
    if (!(rel->DomaineRelation * AAnciennes).EstVide())
      AjusterDomaineRelationDeRelation(r, ANouvelles, diagnostic, DomaineVide);
    else
      AjusterDomaineRelationDeRelation(r, DomaineVide, diagnostic, ANouvelles);
  }
  return APartie;
}

// Swaps the places of two placed courses on given weeks, and the weeks too when each side has a
// single different one. Everything is checked before the transaction opens; inside it, both are
// taken off, their weeks exchanged if needed, and each is put at the other's place.
void TServiceCours::Permuter(uint32_t ANumeroCours, uint32_t ANumeroCours2, const TypeDomaine& ADomaine1,
                             const TypeDomaine& ADomaine2, uint32_t& ANumeroCoursPermuter1,
                             uint32_t& ANumeroCoursPermuter2) {
  ANumeroCoursPermuter1 = ANumeroCoursPermuter2 = 0;
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  const int32_t horsGrille = HorsGrille(b);
  const auto lire = [&](uint32_t n) {
    TypeCours c;
    if (n == 0 || !cours->LireArticle(n, c)) LeverResultat<TResultatBaseContexteIncorrect>();
    if (c.Place < 0 || c.Place >= horsGrille || !EstEtatPlace(c.Etat)) LeverResultat<TResultatBaseContexteIncorrect>();
    // A swap changes both courses.
    if (AccesCoursInterdit(b, n)) LeverResultat<TResultatBaseDroitsInsuffisants>();
    return c;
  };
  // A course is not swapped with itself.
  if (ANumeroCours == ANumeroCours2) LeverResultat<TResultatBaseContexteIncorrect>();
  // Both are read as copies before anything moves. The place and state in them are needed at the
  // end, when the courses themselves are already off the grid.
  const TypeCours c1 = lire(ANumeroCours);
  const TypeCours c2 = lire(ANumeroCours2);
  ExigerDroitModifierCours();

  const TypeDomaine verrouillees = b->ParametresTemps()->GetDomaineVerrouillage();
  // Each side keeps only weeks it really has and that are not locked in the time parameters.
  TypeDomaine d1 = (ADomaine1 * c1.DomaineCours) - verrouillees;
  TypeDomaine d2 = (ADomaine2 * c2.DomaineCours) - verrouillees;
  // Only single weeks are exchanged with other weeks.
  if (d1.NombreSemaines() > 1 || d2.NombreSemaines() > 1) d1 = d2 = d1 * d2;
  // Weeks 3 to 5 against 4 to 6 have been narrowed to 4 and 5 on both sides. Weeks 1 and 2 against
  // week 7 have nothing in common and are refused here, while week 3 against week 7 remains a true
  // exchange.
  if (d1.EstVide() || d2.EstVide()) LeverResultat<TResultatBaseContexteIncorrect>();

  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TO::TO_CoursDroitsAcces);
  ExecuterEnTransaction([&] {
    uint32_t p1 = 0, p2 = 0;
    {
      TGardeBatchCours lot;
      // Both courses leave the grid before either is placed; otherwise the first would meet the
      // second still sitting on its target.
      p1 = RetirerPourPermutation(ANumeroCours, d1);
      p2 = RetirerPourPermutation(ANumeroCours2, d2);
      if (d1 != d2) {
        p1 = ChangerSemainesPartie(p1, d1, d2);
        p2 = ChangerSemainesPartie(p2, d2, d1);
      }
      const auto placer = [&](uint32_t partie, E etat, int32_t place, const TypeDomaine& semaines) {
        TypeResultatPose pose;
        PoserCoursEtEnregistrerSansSelf(b, partie, etat, place, semaines, TypeOptionsPose{}, false, semaines, false,
                                        true, pose);
        const TypeCours* x = cours->Donnees(pose.NumCoursPose);
        if (!x || !EstEtatPlace(x->Etat)) LeverResultat<TResultatBaseAnnulationTraitementAvecErreur>();
        return pose.NumCoursPose;
      };
      // Each part keeps its own state, and so its lock, but takes the other's place and weeks.
      // With the first at place 4 in week 3 and the second at place 11 in week 7, the first goes
      // to 11 in week 7 and the second to 4 in week 3.
      p1 = placer(p1, c1.Etat, c2.Place, d2);
      p2 = placer(p2, c2.Etat, c1.Place, d1);
    }
    // The post-step waits until the batch block is closed, and its returned number is the one
    // given to the caller.
    ANumeroCoursPermuter1 = cours->ArticleExiste(p1) ? PostEtape(p1) : p1;
    ANumeroCoursPermuter2 = cours->ArticleExiste(p2) ? PostEtape(p2) : p2;
    // The journal names the courses by the numbers the caller passed, not by those of the swapped
    // parts.
    JournaliserCours(TO::TO_CoursDroitsAcces, ANumeroCours);
    JournaliserCours(TO::TO_CoursDroitsAcces, ANumeroCours2);
  });
}

// --- replacing a resource while placing

Intf<IResultat> TServiceCours::RemplacerRessourcesEtModifierPlace(
    uint32_t ANumeroCours, uint32_t& ANumeroCoursDest, uint32_t ANumeroAncienneRessource,
    uint32_t ANumeroNouvellesRessources, const TypeDomaine& ADomaineTraitement, int32_t APlace,
    bool APlacementSurJourFerie, bool ALeVerrouillageEstActif, const TypeParametresDiagnostic& AParametresDiagnostic) {
  ANumeroCoursDest = 0;
  TBaseXiKC* b = BaseXiKC();
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TO::TO_CoursRemplRessourcesPlacement);
  // Holds a course number, not a grid place: the number the course has after being placed. It
  // lives outside the lambda because it is needed once the transaction is over.
  uint32_t place = ANumeroCours;
  ExecuterEnTransaction([&] {
    {
      TGardeBatchCours lot;
      TypeCours c;
      b->XiCours()->LireArticleExistant(ANumeroCours, c);
      const TypeDomaine semaines =
          (c.DomaineCours * ADomaineTraitement) - b->ParametresTemps()->GetDomaineVerrouillage();

      // The old resource goes first, so that the place is evaluated without it. The new one is
      // added only after the placement.
      TypeRemplacementRessource retrait;
      retrait.Ancienne = ANumeroAncienneRessource;
      retrait.Remplacement = ANumeroNouvellesRessources != 0;
      retrait.ParametresDiagnostic = AParametresDiagnostic;
      retrait.DomaineTraitement = semaines;
      std::vector<uint32_t> modifies;
      const uint32_t un[] = {ANumeroCours};
      // The refusal comes back as a value; rethrowing it makes the transaction fail, so a removal
      // is not kept without its placement.
      if (std::exception_ptr refus = RemplacerRessourceDansLesCours(retrait, un, modifies))
        std::rethrow_exception(refus);

      uint32_t hors = 0;
      // Neither force flag is set, so a hard or a soft symptom on one of the weeks refuses the
      // place and the whole replacement.
      ModifierPlace(ANumeroCours, place, hors, APlace, E::Pose, semaines, false, false, APlacementSurJourFerie,
                    ALeVerrouillageEstActif, ADomaineTraitement, DomaineVide, false);

      // With 0 as the new resource, the call amounts to removing the old one and placing the
      // course.
      if (ANumeroNouvellesRessources != 0) {
        TypeRemplacementRessource ajout;
        ajout.Nouvelle = ANumeroNouvellesRessources;
        ajout.ParametresDiagnostic = AParametresDiagnostic;
        ajout.DomaineTraitement = semaines;
        // The addition targets the number returned by the placement, since the course may no
        // longer carry ANumeroCours.
        const uint32_t pose[] = {place};
        if (std::exception_ptr refus = RemplacerRessourceDansLesCours(ajout, pose, modifies))
          std::rethrow_exception(refus);
      }
    }
  });
  ANumeroCoursDest = b->XiCours()->ArticleExiste(place) ? PostEtape(place) : place;
  // Failures leave this method as exceptions, so there is no result object to return on success.
  return nullptr;
}

}  // namespace kc
