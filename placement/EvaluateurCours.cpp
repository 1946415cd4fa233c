/*
 * Evaluates a course on the places of a grid: builds a context, generates the constraints,
 * searches for the courses that share linked resources, then applies the constraints to an
 * evaluation. TEvaluateur fixes the order of these steps in CreerEvaluation, and TEvaluateurCours
 * supplies the context, the evaluation and the cousinage search. The evaluator's list of
 * constraint kinds decides how much is examined, from the full set down to the superposition pair.
 * GetGenantsDirects follows the same path on a grid reduced to one place to find the direct
 * obstructing courses.
 */
#include "placement/EvaluateurCours.h"

#include <algorithm>
#include <utility>

#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "placement/CacheLiens.h"
#include "placement/ContexteEvalCours.h"
#include "placement/ContraintesSuperposition.h"
#include "placement/CoursDeRessource.h"
#include "placement/Evaluation.h"
#include "placement/EvaluationCours.h"

namespace kc {

// Each option acts at a different step: place values when the context is created, manual placement
// when the evaluation is created, and protected locked children during the cousinage search.
TypeOptionsContrainteKC OptionsContrainte(bool AAvecValeursPlaces, bool APourPlacementManuel,
                                          bool AProtegerFilsVerrouilles) {
  TypeOptionsContrainteKC r;
  if (AAvecValeursPlaces) r.Inclure(TypeOptionContrainteKC::oeAvecValeursPlaces);
  if (APourPlacementManuel) r.Inclure(TypeOptionContrainteKC::oePourPlacementManuel);
  if (AProtegerFilsVerrouilles) r.Inclure(TypeOptionContrainteKC::oeProtegerFilsVerrouilles);
  return r;
}

// The kinds are addresses of shared objects, compared by identity in CreateComplet. The list is
// returned by value, so a caller can remove kinds from its own copy.
TypeMetaContraintes MetaContraintesCours() {
  return {&kMetaContrainteSuperposition,
          &kMetaContraintePicOccupation,
          &kMetaContrainteIndispo,
          &kMetaContrainteJourFerie,
          &kMetaContrainteDemiPension,
          &kMetaContrainteMaxHoraireSemaineMatiere,
          &kMetaContrainteMaxHoraireJourMatiere,
          &kMetaContrainteIncompatibiliteMatiere,
          &kMetaContrainteMaxHoraireSemaineRessource,
          &kMetaContrainteMaxHoraireJourRessource,
          &kMetaContrainteSiteTrajet,
          &kMetaContrainteSiteTrajetLong,
          &kMetaContrainteSitePauses,
          &kMetaContrainteSiteNbChangements,
          &kMetaContrainteValeurPlace,
          &kMetaContrainteSuperposerTD,
          &kMetaContrainteMaxPresenceAnnuelle,
          &kMetaContrainteDJT,
          &kMetaContrainteEspacementCours,
          &kMetaContrainteRecreation};
}

// --- TEvaluateur

TEvaluateur::TEvaluateur(TypeInitialiseursContexte AInitialiseurs, TypeMetaContraintes AMetaContraintes)
    : FInitialiseurs(std::move(AInitialiseurs)), FMetaContraintes(std::move(AMetaContraintes)) {}

TEvaluateur::~TEvaluateur() = default;

// Takes ownership of the master context. In the course evaluator a zero duration stands for the
// course's own duration.
std::unique_ptr<TEvaluation> TEvaluateur::CreerEvaluation(uint32_t ACours,
                                                          std::unique_ptr<TContexteMaster> AContexteMaster,
                                                          TypeHoraire ADuree, TypeDomaine ADomaineSelfGenantFixe) {
  // The initialisers must run while the master is still held here, since the next step hands it
  // over to the evaluation context.
  AppliquerInitialiseurs(FInitialiseurs, AContexteMaster.get());
  std::unique_ptr<TContexteEval> contexte =
      CreerContexteEval(ACours, std::move(AContexteMaster), ADomaineSelfGenantFixe, ADuree);
  // The owning pointer is moved away just below; this plain one stays usable because the
  // evaluation keeps the context alive.
  TContexteEval* e = contexte.get();
  // From here the evaluation owns the context: an exception frees both.
  std::unique_ptr<TEvaluation> evaluation = CreerEvaluationDuContexte(std::move(contexte));
  // Constraints are generated first but applied only once the cousinages are recorded.
  // ChercherCousinages reads each resource's FDependencesCousinage, which must be settled by then.
  TypeListeContraintes contraintes = GenererContraintes(FMetaContraintes, e);
  ChercherCousinages(e);
  AppliquerContraintes(std::move(contraintes), *evaluation);
  evaluation->Finaliser();
  return evaluation;
}

// --- TEvaluateurCours

TEvaluateurCours::TEvaluateurCours(TBaseXiKC* ABaseXi, TypeMetaContraintes AMetaContraintes,
                                   TypeOptionsContrainteKC AOptions)
    : TEvaluateur({}, std::move(AMetaContraintes)), FBaseXi(ABaseXi), FOptions(AOptions) {
  FCacheLiens = GetCacheLiens(ABaseXi);
}

std::unique_ptr<TEvaluateurCours> TEvaluateurCours::CreateComplet(
    TBaseXiKC* ABaseXi, std::span<const TMetaContrainte* const> AContraintesIgnorees,
    TypeOptionsContrainteKC AOptions) {
  TypeMetaContraintes kinds = MetaContraintesCours();
  // An ignored kind that is not in the list is passed over. Removing one match is enough, since
  // each kind appears once in the full list.
  for (const TMetaContrainte* ignoree : AContraintesIgnorees) {
    auto it = std::find(kinds.begin(), kinds.end(), ignoree);
    if (it != kinds.end()) kinds.erase(it);
  }
  return std::make_unique<TEvaluateurCours>(ABaseXi, std::move(kinds), AOptions);
}

std::unique_ptr<TEvaluateurCours> TEvaluateurCours::CreateSuperposition(TBaseXiKC* ABaseXi,
                                                                        TypeOptionsContrainteKC AOptions) {
  return std::make_unique<TEvaluateurCours>(
      ABaseXi, TypeMetaContraintes{&kMetaContrainteSuperposition, &kMetaContraintePicOccupation}, AOptions);
}

std::unique_ptr<TContexteEval> TEvaluateurCours::CreerContexteEval(uint32_t ACours,
                                                                   std::unique_ptr<TContexteMaster> AContexteMaster,
                                                                   TypeDomaine ADomaineSelfGenantFixe,
                                                                   TypeHoraire ADuree) {
  auto* master = dynamic_cast<TContexteMasterKC*>(AContexteMaster.get());
  // The master is still owned by the parameter here, so the exception frees it.
  if (!master) throw EInvalidCast();
  if (FOptions.Contient(TypeOptionContrainteKC::oeAvecValeursPlaces)) master->ActiverValeursPlaces();
  TypeCours cours;
  FBaseXi->XiCours()->LireArticleExistant(ACours, cours);
  if (ADuree == 0) ADuree = static_cast<TypeHoraire>(cours.Duree);
  // The context owns the master from its construction on.
  AContexteMaster.release();
  return std::make_unique<TContexteEvalCours>(master, ACours, ADuree, ADomaineSelfGenantFixe);
}

std::unique_ptr<TEvaluation> TEvaluateurCours::CreerEvaluationDuContexte(std::unique_ptr<TContexteEval> AContexte) {
  return std::make_unique<TEvaluationCours>(std::move(AContexte),
                                            FOptions.Contient(TypeOptionContrainteKC::oePourPlacementManuel));
}

// For each evaluated resource, walks the resources linked to it, then the course relations of
// those on the useful weeks, and records a cousinage for each way in which the related course can
// matter: the course itself, placed, outside the evaluated weeks, or unplaced.
void TEvaluateurCours::ChercherCousinages(TContexteEval* AContexte) {
  using D = TypeDependanceCousinage;
  auto* e = dynamic_cast<TContexteEvalCours*>(AContexte);
  if (!e) throw EInvalidCast();
  TContexteMasterKC* master = e->ContexteMasterKC();
  const uint32_t c = e->FCoursEvalue;
  const TypeCours& contenuC = e->FContenuCoursEvalue;
  const TypeDomaine toutes(MasqueSemaines);
  // With weeks 1 to 10 evaluated and 1 to 8 potential, ep is 9 to 10 and out is every week from 11
  // on.
  const TypeDomaine ev = e->FDomaineEvalue;
  const TypeDomaine ep = ev - contenuC.DomainePotentiel;
  const TypeDomaine out = toutes - ev;
  const bool cEstPere = contenuC.ParenteCours == TypeParenteCours::CoursPere;
  const bool protegerFils = FOptions.Contient(TypeOptionContrainteKC::oeProtegerFilsVerrouilles);
  // A course's unplaced lessons stand at the first place out of the grid.
  const int32_t placeHorsGrille = master->FGrilleMaster.FNbJours * master->FGrilleMaster.FNbHoraires;

  TParametresTemps* temps = FBaseXi->ParametresTemps();
  const TDateTime premiereDate = temps->GetPremiereDate();
  const TIntervalDatetimeDynArray annee{{premiereDate, temps->GetDerniereDate()}};
  TXiRelationCours* relations = FBaseXi->XiRelationCours();
  TXiCours* xiCours = FBaseXi->XiCours();
  TRequetesCours* requetesCours = FBaseXi->RequetesCours();

  for (TRessourceEvaluee* re : e->RessourcesEvaluees()) {
    auto* r = static_cast<TRessourceEvalueeKC*>(re);
    // A reconnected context keeps the cousinages already found; otherwise they are cleared before
    // the search, so that a second run does not record them twice.
    if (r->DejaAvecCousinages() && e->FEstRebranche) continue;
    r->ClearCousinages();
    // Coming after the clearing, this leaves a group with no cousinage at all.
    if (r->FContenu.Genre == TypeGenreRessource::Groupe) continue;
    const TypeDomaine pres = r->FDomainePresence * e->FDomaineModeleRessource;
    const TypeDependancesCousinages dep = r->FDependencesCousinage;
    const bool horsDomaine = dep.Contient(D::cHorsDomaine) || dep.Contient(D::cHorsDomaineSelf);
    if (pres.EstVide() && !horsDomaine) continue;
    // Continuing the example, a resource present on weeks 1 to 6 gives f = 1 to 6 and 9 to 10. A
    // resource with no presence on the model's weeks starts from nothing and is searched only on
    // the out weeks added below.
    TypeDomaine f = pres.EstVide() ? TypeDomaine() : (r->FDomainePresence * ev) + ep;
    if (horsDomaine) f = f + out;

    TypeListeCardinalArrayOfInterval liees;
    IntervallesRessourcesAssociees(FBaseXi, r->FNumero,
                                   ORA_LiensMemeClasse | ORA_LiensAutresClasses | ORA_SallesDuGroupe, annee,
                                   liees);
    for (int32_t i = 0; i < liees.Count(); ++i) {
      const TypeCardinalArrayOfTInterval& lien = liees[i];
      // The link holds between dates; it is brought to week numbers so that it can be intersected
      // with the relation's weeks.
      const TypeDomaine wn = TMethodesDomaineKC::IntervallesDeDatesEnDomaine(lien.Intervals, premiereDate);
      for (uint32_t numeroRelation : relations->GetRelationsDeRessourceSurDomaine(lien.Numero, f)) {
        const TypeRelationCours* rel = relations->Donnees(numeroRelation);
        if (!rel) continue;
        const uint32_t k = rel->NumeroCours;
        const TypeDomaine domaineRelation = rel->DomaineRelation;
        TypeCours contenuK;
        if (!xiCours->LireArticle(k, contenuK)) continue;
        // A parent course is never recorded as a cousin, which also excludes the self cousinages
        // below when the evaluated course is a parent.
        if (contenuK.ParenteCours == TypeParenteCours::CoursPere) continue;
        // The children of the evaluated parent do not obstruct it, except the locked ones when the
        // option protects them.
        if (cEstPere && contenuK.ParenteCours == TypeParenteCours::CoursFils && requetesCours->GetCoursPere(k) == c) {
          const bool verrouille =
              contenuK.Etat == TypeEtatCours::Impose || contenuK.Etat == TypeEtatCours::TjsPose;
          if (!(protegerFils && verrouille)) continue;
        }
        TypeDomaine a = domaineRelation * f * wn;
        // Unlike a, m ignores the weeks of the link. It is filled only when a dependency looks
        // outside the evaluated weeks.
        const TypeDomaine m = horsDomaine ? domaineRelation * f : TypeDomaine();
        if (a.EstVide() && m.EstVide()) continue;
        TRessourceKC* cousine = e->GetRessourceKC(lien.Numero);
        if (!cousine) continue;
        // The course itself on weeks of the link: its three self cousinages.
        if (k == c && !a.EstVide()) {
          // Only a placed course obstructs itself where it stands, and only on the weeks of
          // FDomaineSelfGenantFixe. The cousin number 0 in these three calls denotes the evaluated
          // course itself.
          if (EstEtatPlace(contenuK.Etat))
            e->CreerCousinage(r, cousine, numeroRelation, 0,
                              ((a * contenuK.DomaineCours) - out) * e->FDomaineSelfGenantFixe, lien.Intervals,
                              contenuK, D::cFixe);
          // Evaluated weeks beyond the potential ones are added even if the relation does not
          // cover them: a = 1 to 6 with ep = 9 to 10 gives both ranges.
          e->CreerCousinage(r, cousine, numeroRelation, 0, (a + ep) - out, lien.Intervals, contenuK, D::cSynchroneSelf);
          e->CreerCousinage(r, cousine, numeroRelation, 0, a * contenuK.DomaineCours * out, lien.Intervals, contenuK,
                            D::cHorsDomaineSelf);
          continue;
        }
        // m contains a whenever it is filled, so this widens a to all of m; without an
        // out-of-domain dependency m is empty and a is unchanged.
        a = a + m;
        TypeDomaine np;
        // The placements are asked from the master rather than read from the course record; np
        // comes back for the unplaced cousinage after the loop.
        const TypeNumerosEtDomaines placements = master->GetPlacements(k, a, np);
        for (const TypeNumeroEtDomaine& p : placements) {
          // Each placement gets its own copy of the course, carrying that placement's weeks and
          // place, so contenuK stays intact for the next one.
          TypeCours copie = contenuK;
          copie.DomaineCours = p.Domaine;
          copie.Place = static_cast<int32_t>(p.Numero);
          // A course placed according to the master must look placed even when its record has
          // another state.
          if (!EstEtatPlace(copie.Etat)) copie.Etat = TypeEtatCours::Pose;
          // The weeks are split at the evaluated domain: with 1 to 10 evaluated, a placement on 5
          // to 14 gives 5 to 10 here and 11 to 14 to the out-of-domain cousinage.
          e->CreerCousinage(r, cousine, numeroRelation, k, a * p.Domaine * ev, lien.Intervals, copie, D::cFixe);
          if (dep.Contient(D::cHorsDomaine))
            e->CreerCousinage(r, cousine, numeroRelation, k, a * p.Domaine * out, lien.Intervals, copie,
                              D::cHorsDomaine);
        }
        TypeCours nonPlace = contenuK;
        if (contenuK.CoursMobile) nonPlace.DomaineCours = TypeDomaine();
        nonPlace.Etat = TypeEtatCours::APoser;
        // On a grid of 5 days by 10 slots the places run from 0 to 49, so this is 50.
        nonPlace.Place = placeHorsGrille;
        // Unplaced lessons count only on evaluated weeks, whereas a may also hold out weeks.
        np = np * ev;
        if (dep.Contient(D::cNonPlace))
          e->CreerCousinage(r, cousine, numeroRelation, k, np, lien.Intervals, nonPlace, D::cNonPlace);
      }
    }
  }
}

TypeNumerosEtDomaines TEvaluateurCours::GetGenantsDirects(TBaseXiKC* ABaseXi, uint32_t ACours, TypeDomaine ADomaine,
                                                          int32_t APlace, TypeDomaine ADomaineSelfGenantFixe,
                                                          TypeOptionsContrainteKC AOptions) {
  TParametresTemps* temps = ABaseXi->ParametresTemps();
  const int32_t parJour = temps->GetPlacesParJour();
  // The number of days is derived from the place counts, 50 places a week at 10 a day giving 5;
  // the test avoids a division by zero.
  const int32_t nbJours = parJour > 0 ? temps->GetPlacesParSemaine() / parJour : 0;
  auto master = std::make_unique<TContexteMasterKC>(ABaseXi, nbJours, parJour, ADomaine, PonderationsParDefaut);
  master->SetGrillePlaceUnique(APlace);
  // The coordinates are taken now because the master is moved into the evaluation below.
  const TypeCoordGrille coord = master->PlaceEnCoord(APlace);
  std::unique_ptr<TEvaluateurCours> evaluateur = CreateSuperposition(ABaseXi, AOptions);
  // The 0 asks for the course's own duration.
  std::unique_ptr<TEvaluation> evaluation =
      evaluateur->CreerEvaluation(ACours, std::move(master), 0, ADomaineSelfGenantFixe);
  return evaluation->GetGenantsDirects(coord, ADomaine);
}

}  // namespace kc
