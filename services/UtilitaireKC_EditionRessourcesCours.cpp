/*
 * Works out on which weeks a resource or a subject could go into a course, by making the change
 * and looking at the result. The change is made inside a transaction, the course is evaluated at
 * its place, and the transaction is rolled back. The symptoms found then take weeks away from
 * those searched. Courses without a place skip the evaluation, and a parent course is never
 * evaluated itself. The evaluation has to run before the rollback, as it reads the course from the
 * base.
 */
#include "services/UtilitaireKC_EditionRessourcesCours.h"

#include <algorithm>
#include <utility>

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/OptionsOperationsCours.h"
#include "model/ParametresSite.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/RequetesRessources.h"
#include "model/RequetesRessourcesCours.h"
#include "model/Ressources.h"
#include "placement/ContexteEvalCours.h"
#include "placement/Cousinages.h"
#include "placement/Diagnostics.h"
#include "placement/EvaluateurCours.h"
#include "placement/EvaluationCours.h"

namespace kc {

namespace {

using G = TypeGenreRessource;
using S = TypeSymptome;

// These take their weeks away whatever the diagnostic parameters accept.
constexpr TypeSymptomes kSymptomesOccupation{S::_DOccupe, S::_DOccupeVerrouille, S::_DOccupeVerrouilleSouple,
                                             S::_DOccupeProtege, S::_DGroupeSature};
// Handled apart from the others, because adding a room can cause them on other resources of the
// course.
constexpr TypeSymptomes kSymptomesSite{S::_DSitesHeureTransition, S::_DSitesDureeTrajet, S::_DSitesNbTransitions};
// These count only when a subject is tried, and only if the parameters do not accept them.
constexpr TypeSymptomes kSymptomesMatiere{S::_DIndispoCours, S::_DVoeuCours, S::_DMatieresIncompatibles,
                                          S::_DMaxHeureJourMatiere, S::_DMaxHeureHebdoMatiere};

// The resource an element concerns; 0 for the course itself.
uint32_t RessourceDe(const TypeElementDiagnostic& AElement) {
  // A null pointer passes through the cast as null, so an element without a resource also gives 0.
  const auto* r = dynamic_cast<const TRessourceEvalueeKC*>(AElement.Ressource);
  return r ? r->FNumero : 0;
}

// The transaction the changes to evaluate are made in: rolled back on every
// way out.
class TTransactionAnnulee {
 public:
  // Must be built before the first change: what is written ahead of it would not be undone.
  explicit TTransactionAnnulee(TBaseXiKC* ABaseXi) : FTransaction(ABaseXi->CreerTransaction(false)) {}
  ~TTransactionAnnulee() {
    try {
      FTransaction->Rollback();
    } catch (...) {
      // Leaving by an exception: that one is what the caller gets.
    }
  }
  TTransactionAnnulee(const TTransactionAnnulee&) = delete;
  TTransactionAnnulee& operator=(const TTransactionAnnulee&) = delete;

 private:
  Intf<ITransactionBase> FTransaction;
};

// The course as the base holds it now, evaluated at APlace on ADomaine with
// every kind of constraint; ADiagnostic made anew on those weeks.
std::unique_ptr<TEvaluation> EvaluerEnUnePlace(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, int32_t APlace,
                                               const TypeDomaine& ADomaine, TDiagnosticPlace& ADiagnostic) {
  TParametresTemps* temps = ABaseXi->ParametresTemps();
  const int32_t parJour = temps->GetPlacesParJour();
  // 50 places a week at 10 a day make 5 days; a grid without a day length gives 0 instead of a
  // division by zero.
  const int32_t nbJours = parJour > 0 ? temps->GetPlacesParSemaine() / parJour : 0;
  auto master = std::make_unique<TContexteMasterKC>(ABaseXi, nbJours, parJour, ADomaine, PonderationsParDefaut);
  // Limits the grid to the one place asked for.
  master->SetGrillePlaceUnique(APlace);
  // Taken now because master is moved into the evaluation below and is null afterwards.
  const TypeCoordGrille coord = master->PlaceEnCoord(APlace);
  std::unique_ptr<TEvaluation> evaluation;
  {
    std::unique_ptr<TEvaluateurCours> evaluateur = TEvaluateurCours::CreateComplet(ABaseXi, {}, {});
    evaluation = evaluateur->CreerEvaluation(ANumeroCours, std::move(master), 0, TypeDomaine());
  }
  // The diagnostic gets its weeks before GetDiagnosticPlace fills it. Callers hold the returned
  // evaluation for as long as they read the elements, which carry pointers to evaluated resources.
  ADiagnostic.Create(ADomaine);
  evaluation->GetDiagnosticPlace(coord, ADiagnostic, false);
  return evaluation;
}

// The same at the course's own place.
std::unique_ptr<TEvaluation> EvaluerALaPlace(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeDomaine& ADomaine,
                                             TDiagnosticPlace& ADiagnostic) {
  TypeCours cours;
  // Reads the course again from the base, so that a call made inside a transaction sees the
  // changes in progress.
  ABaseXi->XiCours()->LireArticleExistant(ANumeroCours, cours);
  return EvaluerEnUnePlace(ABaseXi, ANumeroCours, cours.Place, ADomaine, ADiagnostic);
}

// The states in which the course has a place where it can be evaluated.
bool CoursPlace(const TypeCours& ACours) {
  return ACours.Etat == TypeEtatCours::Impose || ACours.Etat == TypeEtatCours::TjsPose ||
         ACours.Etat == TypeEtatCours::Pose;
}

}  // namespace

std::unique_ptr<TEvaluation> TUtilitaireKCEditionRessourcesCours::EvaluerCours(TBaseXiKC* ABaseXi,
                                                                               uint32_t ANumeroCours,
                                                                               const TypeDomaine& ADomaine,
                                                                               TDiagnosticPlace& ADiagnostic) {
  // For an unknown course the diagnostic is left untouched.
  if (!ABaseXi->XiCours()->ArticleExiste(ANumeroCours)) return nullptr;
  return EvaluerALaPlace(ABaseXi, ANumeroCours, ADomaine, ADiagnostic);
}

std::unique_ptr<TEvaluation> TUtilitaireKCEditionRessourcesCours::EvaluerCoursALaPlace(TBaseXiKC* ABaseXi,
                                                                                      uint32_t ANumeroCours,
                                                                                      int32_t APlace,
                                                                                      const TypeDomaine& ADomaine,
                                                                                      TDiagnosticPlace& ADiagnostic) {
  if (!ABaseXi->XiCours()->ArticleExiste(ANumeroCours)) return nullptr;
  // Tries another place without moving the course: its record keeps its own.
  return EvaluerEnUnePlace(ABaseXi, ANumeroCours, APlace, ADomaine, ADiagnostic);
}

std::vector<uint32_t> TUtilitaireKCEditionRessourcesCours::RessourcesAjoutees(TBaseXiKC* ABaseXi,
                                                                              uint32_t ARessource) {
  // The resource itself comes first and is skipped among the members, so it is not added twice.
  std::vector<uint32_t> ressources{ARessource};
  if (ABaseXi->XiRessource()->GetGenre(ARessource) == G::Groupe)
    for (uint32_t membre : ABaseXi->RequetesRessources()->GetRessourcesContenues(ARessource))
      if (membre != ARessource) ressources.push_back(membre);
  return ressources;
}

std::unique_ptr<TEvaluation> TUtilitaireKCEditionRessourcesCours::EvaluerCoursAvecRessource(
    TBaseXiKC* ABaseXi, uint32_t ANumeroCours, uint32_t ARessource, uint32_t ANumeroRelationRemplacee,
    const TypeDomaine& ADomaine, TDiagnosticPlace& ADiagnostic) {
  TXiRelationCours* relations = ABaseXi->XiRelationCours();
  TTransactionAnnulee transaction(ABaseXi);
  // Removed before the loop so that it no longer counts among the course's relations: replacing a
  // resource's only relation by the same resource creates a new one with order number 1.
  if (ANumeroRelationRemplacee != 0 && relations->ArticleExiste(ANumeroRelationRemplacee))
    relations->SupprimerArticle(ANumeroRelationRemplacee);
  for (uint32_t x : RessourcesAjoutees(ABaseXi, ARessource)) {
    const std::vector<uint32_t> siennes = relations->GetRelationsRessourceCours(ANumeroCours, x);
    // A course can hold a group of rooms several times, so one already there twice gets a third
    // relation with order number 3. Another resource already present has its first relation
    // widened instead.
    if (siennes.empty() || ABaseXi->RequetesSalles()->EstGroupeDeSalles(x)) {
      TypeRelationCours r;
      relations->InitialiserArticle(r);
      r.NumeroCours = ANumeroCours;
      r.NumeroRessource = x;
      r.NumeroOrdre = static_cast<int32_t>(siennes.size()) + 1;
      // All weeks are given here; the evaluation is what limits the test to ADomaine.
      r.DomaineRelation = DomainePlein;
      relations->Creer(r);
    } else {
      TypeRelationCours r;
      relations->LireArticleExistant(siennes.front(), r);
      r.DomaineRelation = DomainePlein;
      relations->Modifier(siennes.front(), r);
    }
  }
  // The return value is computed before the transaction object is destroyed, so the evaluation
  // still sees the added relations.
  return EvaluerALaPlace(ABaseXi, ANumeroCours, ADomaine, ADiagnostic);
}

std::unique_ptr<TEvaluation> TUtilitaireKCEditionRessourcesCours::EvaluerCoursAvecMatiere(
    TBaseXiKC* ABaseXi, uint32_t ANumeroCours, uint32_t AMatiere, const TypeDomaine& ADomaine,
    TDiagnosticPlace& ADiagnostic) {
  TTransactionAnnulee transaction(ABaseXi);
  TypeCours cours;
  ABaseXi->XiCours()->LireArticleExistant(ANumeroCours, cours);
  cours.NumeroMatiere = AMatiere;
  ABaseXi->XiCours()->Modifier(ANumeroCours, cours);
  return EvaluerALaPlace(ABaseXi, ANumeroCours, ADomaine, ADiagnostic);
}

TypeDomaine TUtilitaireKCEditionRessourcesCours::DomaineLibertePourRessourceDansCours(
    TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, uint32_t ANumeroRelationCoursRemplacee,
    const TypeParametresDiagnostic& AParametresDiagnostic, const TypeDomaine& ADomaineDeRecherche,
    uint32_t ANumeroCours) {
  TypeCours cours;
  ABaseXi->XiCours()->LireArticleExistant(ANumeroCours, cours);
  // A week is free for a parent as soon as it is free for one of its children: children free on
  // weeks 1-3 and 3-5 give 1-5. Without children the result is empty.
  if (cours.ParenteCours == TypeParenteCours::CoursPere) {
    TypeDomaine libre;
    for (uint32_t fils : ABaseXi->RequetesCours()->GetCoursFils(ANumeroCours))
      libre.AjouterDomaine(DomaineLibertePourRessourceDansCours(ABaseXi, ANumeroRessource,
                                                                ANumeroRelationCoursRemplacee, AParametresDiagnostic,
                                                                ADomaineDeRecherche, fils));
    return libre;
  }
  TypeDomaine libre = ADomaineDeRecherche;
  if (libre.EstVide()) return libre;

  TypeDomaine dejaPresente;
  // Weeks on which the course already has the resource are not offered, apart from those of the
  // relation being replaced. Searching weeks 1-10 with the resource present on 3-4 leaves 1-2 and
  // 5-10.
  ABaseXi->RequetesRessourcesCours()->GetDomaineOccupeRessource(ANumeroRessource, ANumeroCours,
                                                                 ANumeroRelationCoursRemplacee, dejaPresente);
  libre.EnleverDomaine(dejaPresente);
  if (libre.EstVide() || !CoursPlace(cours)) return libre;

  const TypeGenreRessource genre = ABaseXi->XiRessource()->GetGenre(ANumeroRessource);
  const TypeSymptomes acceptes = SymptomesAcceptes(AParametresDiagnostic);
  const bool groupe = genre == G::Groupe;
  // True for a room when sites are in use and no site symptom is accepted; the site symptoms
  // before and after the change are then compared.
  const bool sites = ABaseXi->ParametresSite()->EstActive() && genre == G::Salle &&
                     (acceptes * kSymptomesSite).Vide();
  const std::vector<uint32_t> ajoutees = RessourcesAjoutees(ABaseXi, ANumeroRessource);
  const auto estAjoutee = [&](uint32_t r) { return std::find(ajoutees.begin(), ajoutees.end(), r) != ajoutees.end(); };

  // Only the course's own weeks are evaluated. For a course on weeks 1-5 and a search on 1-10,
  // weeks 6-10 stay free in the result without a test.
  const TypeDomaine evalue = cours.DomaineCours * libre;
  TDiagnosticPlaceCours avant(evalue, false);
  std::unique_ptr<TEvaluation> evaluationAvant;
  // The state before the change is needed only where symptoms are compared, so the second
  // evaluation is spared in the other cases.
  if (groupe || sites) evaluationAvant = EvaluerCours(ABaseXi, ANumeroCours, evalue, avant);
  TDiagnosticPlaceCours apres(evalue, false);
  std::unique_ptr<TEvaluation> evaluationApres = EvaluerCoursAvecRessource(
      ABaseXi, ANumeroCours, ANumeroRessource, ANumeroRelationCoursRemplacee, evalue, apres);

  for (const TypeElementDiagnostic& e : apres.TousElements()) {
    if (kSymptomesOccupation.Contient(e.Symptome)) {
      libre.EnleverDomaine(e.Domaine);
      continue;
    }
    if (e.EstSymptomeCours()) continue;
    const uint32_t ressource = RessourceDe(e);
    // Symptoms of resources other than those added are passed over, except site symptoms when the
    // comparison below is not made.
    if (!estAjoutee(ressource) && !(kSymptomesSite.Contient(e.Symptome) && !sites)) continue;
    if (acceptes.Contient(e.Symptome)) continue;
    // For a group, a symptom the same resource already had is not blamed on the addition: present
    // on weeks 2-3 before and 2-6 after, it takes away only 4-6.
    TypeDomaine semaines = e.Domaine;
    if (groupe)
      for (const TypeElementDiagnostic& a : avant.TousElements())
        if (a.Symptome == e.Symptome && !a.EstSymptomeCours() && RessourceDe(a) == ressource)
          semaines.EnleverDomaine(a.Domaine);
    libre.EnleverDomaine(semaines);
  }
  // Catches the site symptoms the loop passed over on other resources. Weeks 2 and 3 before and 2,
  // 3 and 5 after take away only week 5.
  if (sites) {
    const TypeDomaine siteApres = apres.DomaineDesSymptomes(kSymptomesSite);
    const TypeDomaine siteAvant = avant.DomaineDesSymptomes(kSymptomesSite);
    if (siteApres != siteAvant) libre.EnleverDomaine(siteApres - siteAvant);
  }
  return libre;
}

TypeDomaine TUtilitaireKCEditionRessourcesCours::DomaineLibertePourMatiereDansCours(
    TBaseXiKC* ABaseXi, uint32_t ANumeroMatiere, const TypeParametresDiagnostic& AParametresDiagnostic,
    const TypeDomaine& ADomaineDeRecherche, uint32_t ANumeroCours) {
  TypeCours cours;
  ABaseXi->XiCours()->LireArticleExistant(ANumeroCours, cours);
  // Unlike the resource search, this one does not go down to the children: a parent course gets no
  // week.
  if (cours.ParenteCours == TypeParenteCours::CoursPere) return TypeDomaine();
  TypeDomaine libre = ADomaineDeRecherche;
  if (libre.EstVide() || !CoursPlace(cours)) return libre;

  const TypeSymptomes acceptes = SymptomesAcceptes(AParametresDiagnostic);
  const TypeDomaine evalue = cours.DomaineCours * libre;
  TDiagnosticPlaceCours apres(evalue, false);
  std::unique_ptr<TEvaluation> evaluation = EvaluerCoursAvecMatiere(ABaseXi, ANumeroCours, ANumeroMatiere, evalue, apres);
  // There is no comparison with the state before, so a symptom the course already had with its
  // present subject takes its weeks away too. If the search covers weeks 1-6 and an unaccepted
  // incompatibility falls on week 4, the result is 1-3 and 5-6.
  for (const TypeElementDiagnostic& e : apres.TousElements())
    if (kSymptomesOccupation.Contient(e.Symptome) ||
        (kSymptomesMatiere.Contient(e.Symptome) && !acceptes.Contient(e.Symptome)))
      libre.EnleverDomaine(e.Domaine);
  return libre;
}

}  // namespace kc
