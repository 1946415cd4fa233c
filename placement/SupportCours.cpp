/*
 * Measures the room and the head count of a course, judges a new duration for it, and picks the
 * resource that gives it its colour. The room comes from evaluating the course on its weeks, then
 * walking outwards from its place inside its day; the duration check relies on that walk once
 * existence, right and protection are settled. Head counts take the value entered on the course
 * and otherwise add up its groupings, classes, TD and options. Nothing is kept between calls:
 * everything is read from the base handed in, and CoursOuPeres puts a guard on the course cursor
 * it moves.
 */
#include "placement/SupportCours.h"

#include <algorithm>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ParametresTemps.h"
#include "model/Partitions.h"
#include "model/RequetesRessources.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/Ressources.h"
#include "placement/AccesSalles.h"
#include "placement/CacheEffectifCalcule.h"
#include "placement/EvaluationCours.h"
#include "placement/GardesCurseurs.h"
#include "placement/SupRelationParenteCours.h"
#include "placement/SupTestsCours.h"

namespace kc {

namespace {

// What keeps a place from being free when only occupations count.
bool EstOccupation(const TypeDiagnostics& ADiagnostics) {
  return ADiagnostics.Contient(TypeDiagnostic::DOccupe) || ADiagnostics.Contient(TypeDiagnostic::DOccupeVerrouille) ||
         ADiagnostics.Contient(TypeDiagnostic::DOccupeVerrouilleSouple) ||
         ADiagnostics.Contient(TypeDiagnostic::DOccupeProtege) || ADiagnostics.Contient(TypeDiagnostic::DGroupeSature);
}

// Narrows the room around one course.
void LimiterAutourDuCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeDomaine& ASemaines,
                          bool AOccupationsSeulement, TypePlacesLibres& ALibres) {
  // The two counts are only ever lowered, through std::min, so calls for several children leave
  // the tightest room on each side whatever their order.
  TypeCours c;
  ABaseXi->XiCours()->LireArticleExistant(ANumeroCours, c);
  if (!ABaseXi->XiCours()->EstPlace(ANumeroCours)) return;
  const TypeDomaine semaines = c.DomaineCours * ASemaines;
  // Without a common week there is nothing to evaluate, and no extension is granted: a course of 3
  // places brings both counts down to at most 3.
  if (semaines.EstVide()) {
    ALibres.AvantMax = std::min(ALibres.AvantMax, c.Duree);
    ALibres.ApresMax = std::min(ALibres.ApresMax, c.Duree);
    return;
  }
  TParametresTemps* temps = ABaseXi->ParametresTemps();
  const int32_t placesParJour = temps->GetPlacesParJour();
  TValPlaces places(temps->GetPlacesParSemaine());
  // The findings for each place are collected in places, the last argument; evaluation is required
  // by the call but not read afterwards.
  TypeEvaluationCours evaluation;
  EvaluerCoursSansEvaluation(ABaseXi, ANumeroCours, semaines, evaluation, PonderationsParDefaut, DomaineVide, false,
                             true, true, 0, nullptr, &places);
  auto libre = [&](int32_t APlace) {
    // With occupations only, a diagnostic outside the list of EstOccupation leaves the place free.
    // Otherwise a single forbidden week among those of the course closes it.
    if (AOccupationsSeulement) return !EstOccupation(places.DiagnosticsALaPlace(APlace, semaines));
    return places.DomaineImpossible(APlace).EstDisjoint(semaines);
  };
  // Integer division gives the first place of the day. With 10 places a day, a course of 2 places
  // at place 23 has its day start at 20, so places 22, 21 and 20 can bring the count before to 5.
  // The walk stops at the first closed place; free ones beyond it do not count.
  const int32_t debutJour = placesParJour > 0 ? c.Place / placesParJour * placesParJour : c.Place;
  int32_t avant = c.Duree;
  for (int32_t p = c.Place - 1; p >= debutJour && libre(p); --p) ++avant;
  int32_t apres = c.Duree;
  // Starts are walked here: moving the start one place later adds one place at the end. In the
  // same example the last start is 20 + 10 - 2 = 28, so starts 24 to 28 can bring the count to 7,
  // and 7 places from 23 end with the day.
  const int32_t dernierDebut = debutJour + placesParJour - c.Duree;
  for (int32_t p = c.Place + 1; p <= dernierDebut && libre(p); ++p) ++apres;
  ALibres.AvantMax = std::min(ALibres.AvantMax, avant);
  ALibres.ApresMax = std::min(ALibres.ApresMax, apres);
}

}  // namespace

TypePlacesLibres PlacesLibresAutour(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeDomaine& ASemaines,
                                    bool AOccupationsSeulement) {
  const int32_t placesParJour = ABaseXi->ParametresTemps()->GetPlacesParJour();
  TypePlacesLibres libres{placesParJour, placesParJour};
  TypeCours c;
  ABaseXi->XiCours()->LireArticleExistant(ANumeroCours, c);
  if (c.ParenteCours != TypeParenteCours::CoursPere) {
    LimiterAutourDuCours(ABaseXi, ANumeroCours, ASemaines, AOccupationsSeulement, libres);
    return libres;
  }
  // A child number without a record is skipped, as LimiterAutourDuCours reads its course as an
  // existing one. Children allowing 5 and 3 places before give 3 for the parent.
  for (uint32_t fils : ABaseXi->RequetesCours()->GetCoursFils(ANumeroCours))
    if (ABaseXi->XiCours()->ArticleExiste(fils))
      LimiterAutourDuCours(ABaseXi, fils, ASemaines, AOccupationsSeulement, libres);
  return libres;
}

// The room is tested before the weeks, so VND_SemainesHorsDomaine is answered only for a duration
// that fits. With 5 places available towards the start, a duration of 6 gives VND_PasDePlace
// whatever the weeks.
TypeVerdictNouvelleDuree VerifierNouvelleDuree(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, int32_t ADuree,
                                               const TypeDomaine& ASemaines, bool AOccupationsSeulement,
                                               bool AVersLeDebut) {
  const TypeCours* existant = ABaseXi->XiCours()->Donnees(ANumeroCours);
  if (!existant) return VND_CoursInexistant;
  // The record is copied so that the tests made after the evaluation do not rest on a pointer into
  // the table.
  const TypeCours c = *existant;
  if (!PeutModifierCours()) return VND_DroitInsuffisant;
  if (ADuree <= 0 || ADuree > ABaseXi->ParametresTemps()->GetPlacesParJour()) return VND_DureeInvalide;
  if (AccesCoursInterdit(ABaseXi, ANumeroCours)) return VND_CoursProtege;
  const TypePlacesLibres libres = PlacesLibresAutour(ABaseXi, ANumeroCours, ASemaines, AOccupationsSeulement);
  if ((AVersLeDebut ? libres.AvantMax : libres.ApresMax) < ADuree) return VND_PasDePlace;
  const bool place = ABaseXi->XiCours()->EstPlace(ANumeroCours);
  if (c.ParenteCours == TypeParenteCours::CoursFils) return VND_SemainesHorsDomaine;
  // An unplaced simple course is judged on its potential weeks; the difference is empty when
  // ASemaines covers them all. A Superposable one is exempt from this test.
  if (c.ParenteCours == TypeParenteCours::CoursSimple && !place &&
      c.Fractionnement != TypeGenreFractionnement::Superposable && !(c.DomainePotentiel - ASemaines).EstVide())
    return VND_SemainesHorsDomaine;
  if ((c.ParenteCours == TypeParenteCours::CoursPere || place) && !(c.DomaineCours - ASemaines).EstVide())
    return VND_SemainesHorsDomaine;
  return VND_Possible;
}

std::vector<uint32_t> CoursOuPeres(TBaseXiKC* ABaseXi, std::span<const uint32_t> ACours, bool ASansDoublons) {
  std::vector<uint32_t> resultat;
  resultat.reserve(ACours.size());
  TXiCours* cours = ABaseXi->XiCours();
  TGardeCurseur garde(cours);
  for (uint32_t numero : ACours) {
    // NumeroDuCoursPere takes no course number: it works on the current course, so the child must
    // be made current first. If that fails, the child's own number is kept.
    if (cours->EstCoursFils(numero) && cours->Courant()->Acceder(numero))
      resultat.push_back(NumeroDuCoursPere(ABaseXi));
    else
      resultat.push_back(numero);
  }
  if (ASansDoublons) {
    // std::unique removes only neighbouring duplicates, hence the sort first. Without
    // ASansDoublons the result keeps one entry per given course, at the same position.
    std::sort(resultat.begin(), resultat.end());
    resultat.erase(std::unique(resultat.begin(), resultat.end()), resultat.end());
  }
  return resultat;
}

uint32_t EffectifCalculeCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeDomaine& ADomaine,
                              std::span<const uint32_t> AExclues) {
  const TypeCours* c = ABaseXi->XiCours()->Donnees(ANumeroCours);
  TCacheEffectifCalcule* cache = GetCacheEffectifCalcule(ABaseXi);
  if (!c || !cache) return 0;
  const TypeDomaine semaines =
      (ABaseXi->XiCours()->EstPlace(ANumeroCours) ? c->DomaineCours : c->DomainePotentiel) * ADomaine;
  if (semaines.EstVide()) return 0;
  TXiRessource* ressources = ABaseXi->XiRessource();
  TypeEnsembleCardinal exclues;
  std::vector<uint32_t> groupementsExclus;
  for (uint32_t r : AExclues) {
    if (r == 0) continue;
    exclues.Add({r});
    if (ressources->GetGenre(r) == TypeGenreRessource::Groupe && ressources->ArticleExiste(r))
      groupementsExclus.push_back(r);
  }
  // The members must go with their excluded grouping: it no longer covers them in
  // dansUnGroupement, so they would come back through the second pass.
  if (!groupementsExclus.empty()) {
    const std::vector<uint32_t> membres = ABaseXi->RequetesRessources()->GetRessourcesLiees(groupementsExclus);
    exclues.Add(membres);
  }
  // Only the value of the last week is answered.
  TypeDomaine semaine;
  semaine.AjouterSemaine(semaines.DerniereSemaine());
  TXiRelationCours* relations = ABaseXi->XiRelationCours();
  auto ressourcesDuCours = [&](TypeEnsembleGenresRessource genres) {
    TypeEnsembleCardinal ensemble;
    for (uint32_t rel : relations->GetRelationsDuCoursSelonGenresEtDomaine(ANumeroCours, genres, semaine)) {
      const uint32_t r = relations->Donnees(rel)->NumeroRessource;
      if (!exclues.Contains(r)) ensemble.Add({r});
    }
    return ensemble;
  };
  int64_t somme = 0;
  TypeEnsembleCardinal etudiants;
  // An entered count is a bare number and is summed; without one, the students join a set where
  // each counts once. A grouping entered at 30 and two TD with students {1, 2, 3} and {3, 4} give
  // 30 + 4 = 34.
  auto cumuler = [&](uint32_t r) {
    TypeEnsembleCardinal apport;
    int32_t saisi = 0;
    cache->EffectifRessourceASommerPourCours(r, semaine, apport, saisi);
    if (saisi > 0)
      somme += saisi;
    else
      etudiants = etudiants + apport;
  };
  const TypeEnsembleCardinal groupements = ressourcesDuCours(TypeEnsembleGenresRessource{TypeGenreRessource::Groupe});
  for (uint32_t g : groupements.Items()) cumuler(g);
  TXiRelationRessources* liens = ABaseXi->XiRelationRessources();
  // Searches from the member's side, for a link whose first resource is a grouping already
  // counted. Adding such a part again could count its people twice.
  auto dansUnGroupement = [&](uint32_t r) {
    for (uint32_t n : liens->FIndexNumero2->ListeNumerosDe(&TypeRelationRessources::NumeroRessource2, r))
      if (groupements.Contains(liens->Donnees(n)->NumeroRessource1)) return true;
    return false;
  };
  const TypeEnsembleCardinal parties = ressourcesDuCours(
      TypeEnsembleGenresRessource{TypeGenreRessource::Classe, TypeGenreRessource::TD, TypeGenreRessource::Option});
  for (uint32_t r : parties.Items())
    if (!dansUnGroupement(r)) cumuler(r);
  return static_cast<uint32_t>(somme + etudiants.Count());
}

uint32_t EffectifDuCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeDomaine& ADomaine) {
  const TypeCours* c = ABaseXi->XiCours()->Donnees(ANumeroCours);
  if (!c) return 0;
  // An entered count wins whatever ADomaine is; 0 means that none was entered.
  if (c->EffectifCours != 0) return c->EffectifCours;
  return EffectifCalculeCours(ABaseXi, ANumeroCours, ADomaine, {});
}

std::string EffectifCoursEnTexte(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeDomaine& ADomaine) {
  const uint32_t effectif = EffectifDuCours(ABaseXi, ANumeroCours, ADomaine);
  return effectif == 0 ? std::string("-") : std::to_string(effectif);
}

namespace {

const TypeEnsembleGenresRessource kGenresCouleur{TypeGenreRessource::Classe, TypeGenreRessource::TD,
                                                 TypeGenreRessource::Option};

// The key itself, but for a class, part or partition key that is none of the
// resources (classes, TD and options of the course, in order): the first of
// them when there is one.
TypeRessourceEx RessourcePourCouleur(TBaseXiKC* ABaseXi, const TypeRessourceEx& ARessourceEx,
                                     const std::vector<uint32_t>& ARessources) {
  if (ARessourceEx.Genre != ClasseEx && ARessourceEx.Genre != PartieEx && ARessourceEx.Genre != PartitionEx)
    return ARessourceEx;
  // Only the number is compared, not the genre. The test for an empty list also protects the
  // front() below.
  if (ARessources.empty() ||
      std::find(ARessources.begin(), ARessources.end(), ARessourceEx.Numero) != ARessources.end())
    return ARessourceEx;
  return ABaseXi->XiRessource()->GetRessourceEx(ARessources.front());
}

}  // namespace

TypeRessourceEx GetRessourcePourCouleurPersonnalisee(TBaseXiKC* ABaseXi, const TypeRessourceEx& ARessourceEx,
                                                     uint32_t ANumeroCours, const TypeDomaine& ADomaine) {
  TXiRelationCours* relations = ABaseXi->XiRelationCours();
  std::vector<uint32_t> ressources;
  for (uint32_t rel : relations->GetRelationsDuCoursSelonGenresEtDomaine(ANumeroCours, kGenresCouleur, ADomaine))
    ressources.push_back(relations->Donnees(rel)->NumeroRessource);
  return RessourcePourCouleur(ABaseXi, ARessourceEx, ressources);
}

TypeRessourceEx GetRessourcePourCouleurAnnulation(TBaseXiKC* ABaseXi, const TypeRessourceEx& ARessourceEx,
                                                  uint32_t ANumeroAnnulation, const TypeDomaine& ADomaine) {
  return RessourcePourCouleur(
      ABaseXi, ARessourceEx,
      ABaseXi->RequetesAnnulationCours()->GetRessourcesAnnulation(ANumeroAnnulation, ADomaine, kGenresCouleur));
}

}  // namespace kc
