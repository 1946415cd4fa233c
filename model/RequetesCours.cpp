/*
 * Answers questions on courses by joining record tables reached through pointers, with no result
 * kept between calls. Two scans of the relation table, one by course and one by resource, yield
 * pairs of number and weeks that several other methods reduce to sets or unions. Family checks
 * find the parent, then compare its children through one shared loop. Durations and dates start
 * from a course's place in the weekly grid, which two free functions turn into seconds or a
 * fraction of a day. Programme search compares sorted resource sets, and the last functions
 * convert between week sets and dates.
 */
#include "model/RequetesCours.h"

#include <algorithm>
#include <limits>

#include "core/xi/Listes.h"
#include "model/EnsembleIntegerCardinal.h"

namespace kc {

using G = TypeGenreRessource;

TypeEnsembleGenresRessource TousGenresRessource() {
  return TypeEnsembleGenresRessource{G::Professeur, G::Groupe, G::Classe, G::TD, G::Option, G::Salle};
}

// Multiplying before dividing keeps the truncation to the very end. With 4 places per hour, 3
// places give 3 x 3600 / 4 = 2700 seconds; with no places per hour, 2 per day and 8 hours per day,
// 1 place gives 3600 x 8 / 2 = 14400.
int64_t SecondesDePlaces(TParametresTemps& temps, int64_t places) {
  const int64_t parHeure = temps.GetPlacesParHeure();
  if (parHeure > 0) return places * 3600 / parHeure;
  const int64_t parJour = temps.GetPlacesParJour();
  if (parJour <= 0) return 0;
  return places * 3600 * temps.GetHeuresParJour() / parJour;
}

double HeureDePlace(TParametresTemps& temps, int32_t place) {
  const int64_t parJour = temps.GetPlacesParJour();
  if (parJour <= 0) return 0;
  const auto placeDuJour = static_cast<double>(place % parJour);
  const int64_t parHeure = temps.GetPlacesParHeure();
  if (parHeure > 0) return placeDuJour / (static_cast<double>(parHeure) * 24);
  return placeDuJour * temps.GetHeuresParJour() / (static_cast<double>(parJour) * 24);
}

namespace {


// Durations are summed in 64 bits and returned in 32; an excessive value stops at the limit of
// int32_t instead of wrapping to a wrong sign.
int32_t EnInteger(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

// The raw pointers are stored as given, so the tables must outlive this object. The initialisers
// follow the declaration order of the fields, which is not the order of the parameters: temps
// comes last here but is set second.
TRequetesCours::TRequetesCours(TXiCours* cours, TXiRelationParenteCours* parentes,
                               TXiRegroupementCours* regroupements, TXiRelationCours* relations,
                               TXiRessource* ressources, TXiDemandeReservation* demandes, TXiJourFerie* feries,
                               TXiPonderation* ponderations, TXiProgramme* programmes, TXiProgrammeContenu* contenus,
                               TXiRelationProgrammeRessource* liensProgrammes,
                               TXiRelationDocumentJoint* liensDocuments, TRequetesRessources* requetesRessources,
                               TRequetesParametresTemps* requetesTemps, TXiDisponibiliteCours* disponibilites,
                               TParametresTemps* temps)
    : FCours(cours),
      FTemps(temps),
      FParentes(parentes),
      FRegroupements(regroupements),
      FRelations(relations),
      FLiensDocuments(liensDocuments),
      FRessources(ressources),
      FDemandes(demandes),
      FFeries(feries),
      FRequetesRessources(requetesRessources),
      FRequetesTemps(requetesTemps),
      FDisponibilites(disponibilites),
      FPonderations(ponderations),
      FProgrammes(programmes),
      FContenus(contenus),
      FLiensProgrammes(liensProgrammes) {}

// --- resources of a course

std::vector<uint32_t> TRequetesCours::GetToutesRessourcesDuCours(uint32_t cours, bool avecDoublons) {
  return GetRessourcesDuCours(cours, DomainePlein, TousGenresRessource(), avecDoublons);
}

// With duplicates, a resource held by two relations of the course appears twice, in relation
// order. Without them the list goes through a set, which also sorts it, and callers may compare
// such results directly.
std::vector<uint32_t> TRequetesCours::GetRessourcesDuCours(uint32_t cours, TypeDomaine domaine,
                                                           TypeEnsembleGenresRessource genres, bool avecDoublons) {
  std::vector<uint32_t> r;
  for (const TypeCardinalDomaine& c : GetRessourcesEtDomainesDuCours(cours, domaine, genres)) r.push_back(c.Numero);
  if (avecDoublons) return r;
  TypeEnsembleCardinal e;
  e.AddNotSorted(r);
  return e.Items();
}

TypeCardinalDomaineDynArray TRequetesCours::GetRessourcesEtDomainesDuCours(uint32_t cours, TypeDomaine domaine,
                                                                           TypeEnsembleGenresRessource genres) {
  TypeCardinalDomaineDynArray r;
  // An empty domain can meet no relation, so the scan is skipped.
  if (domaine.EstVide()) return r;
  for (uint32_t n : FRelations->GetRelationsDuCours(cours)) {
    const TypeRelationCours* rel = FRelations->Donnees(n);
    if (rel->DomaineRelation.EstDisjoint(domaine)) continue;
    if (!genres.Contient(FRessources->GetGenre(rel->NumeroRessource))) continue;
    // Only the shared weeks are reported: a relation on weeks 1 to 10 asked over weeks 5 to 20
    // gives weeks 5 to 10. The disjoint test above guarantees that this intersection is not empty.
    r.push_back(TypeCardinalDomaine::Creer(rel->NumeroRessource, rel->DomaineRelation * domaine));
  }
  return r;
}

std::vector<uint32_t> TRequetesCours::GetRessourcesDuCoursSurSesSemaines(uint32_t cours,
                                                                         TypeEnsembleGenresRessource genres,
                                                                         TypeDomaine domaine) {
  const TypeCours* c = FCours->Donnees(cours);
  if (!c) return {};
  // The weeks of a mobile course are not used to narrow the question; for any other course, weeks
  // outside its own are cut away first.
  return GetRessourcesDuCours(cours, c->CoursMobile ? domaine : domaine * c->DomaineCours, genres, false);
}

// Unites the weeks of all matching relations, since a resource may be attached more than once:
// relations on weeks 1 to 5 and 8 to 10 give both runs. The domain stays empty when the resource
// is not in the course.
TypeDomaine TRequetesCours::GetDomaineRessourceDansCours(uint32_t cours, TypeDomaine domaine, uint32_t ressource) {
  TypeDomaine d;
  // Asking for the resource's own genre alone drops relations of other genres before their numbers
  // are compared.
  const TypeEnsembleGenresRessource genre{FRessources->GetGenre(ressource)};
  for (const TypeCardinalDomaine& c : GetRessourcesEtDomainesDuCours(cours, domaine, genre))
    if (c.Numero == ressource) d.AjouterDomaine(c.Domaine);
  return d;
}

int32_t TRequetesCours::NombreRelationsDuCours(uint32_t cours) {
  return static_cast<int32_t>(FRelations->GetRelationsDuCours(cours).size());
}

bool TRequetesCours::CoursAAutresRessources(uint32_t ressource, uint32_t cours) {
  TypeListeCardinal reste;
  // Duplicates must be kept because removal takes one occurrence at a time: if resource 7 is
  // attached twice, one 7 is left and the answer is true.
  const std::vector<uint32_t> toutes = GetToutesRessourcesDuCours(cours, true);
  reste.Append(std::span<const uint32_t>(toutes));
  reste.RemoveOnce(ressource);
  if (FRessources->GetGenre(ressource) == G::Groupe) {
    const uint32_t groupe[] = {ressource};
    for (uint32_t liee : FRequetesRessources->GetRessourcesLiees(groupe)) reste.RemoveOnce(liee);
  }
  return reste.Count() > 0;
}

// --- courses of a resource

std::vector<uint32_t> TRequetesCours::GetCoursDeRessource(uint32_t ressource) {
  // The set merges several relations with the same course. The course records themselves are not
  // read, so neither state nor existence filters the result.
  TypeEnsembleCardinal r;
  for (uint32_t n : FRelations->GetRelationsDeRessource(ressource)) r.Add(FRelations->Donnees(n)->NumeroCours);
  return r.Items();
}

// Gives one pair per relation, so a course attached twice to the resource can appear twice;
// callers wanting distinct courses must merge the numbers, as GetCoursDeRessourceSurDomaine does.
TypeCardinalDomaineDynArray TRequetesCours::GetCoursEtDomainesDeRessource(uint32_t ressource,
                                                                          TypeEnsembleEtatsCours etats) {
  TypeCardinalDomaineDynArray r;
  for (uint32_t n : FRelations->GetRelationsDeRessource(ressource)) {
    const TypeRelationCours* rel = FRelations->Donnees(n);
    const TypeCours* c = FCours->Donnees(rel->NumeroCours);
    if (!c || !etats.Contient(c->Etat)) continue;
    // DomaineCours limits the weeks only in a placed state; in other states the relation's weeks
    // are returned whole.
    const TypeDomaine d = EstEtatPlace(c->Etat) ? rel->DomaineRelation * c->DomaineCours : rel->DomaineRelation;
    if (!d.EstVide()) r.push_back(TypeCardinalDomaine::Creer(rel->NumeroCours, d));
  }
  return r;
}

std::vector<uint32_t> TRequetesCours::GetCoursDeRessourceSurDomaine(uint32_t ressource, TypeDomaine domaine,
                                                                    TypeEnsembleEtatsCours etats) {
  TypeEnsembleCardinal r;
  for (const TypeCardinalDomaine& c : GetCoursEtDomainesDeRessource(ressource, etats))
    if (!c.Domaine.EstDisjoint(domaine)) r.Add(c.Numero);
  return r.Items();
}

bool TRequetesCours::RessourceOccupeeSurPlaces(uint32_t ressource, TypeDomaine domaine, int32_t premierePlace,
                                               int32_t dernierePlace, uint32_t coursExclu) {
  for (uint32_t n : FRelations->GetRelationsDeRessource(ressource)) {
    const TypeRelationCours* rel = FRelations->Donnees(n);
    if (rel->DomaineRelation.EstDisjoint(domaine)) continue;
    const uint32_t cours = rel->NumeroCours;
    // The excluded course is ignored so that a caller can test places for a course without it
    // conflicting with itself. Parents are skipped too, while their children are tested through
    // their own relations.
    if (cours == coursExclu || FCours->EstCoursPere(cours) || !FCours->EstPlace(cours)) continue;
    const TypeCours* c = FCours->Donnees(cours);
    // Both ends are inclusive and the sum is made in 64 bits so that it cannot overflow. A course
    // at place 10 lasting 4 covers 10 to 13: asked over 13 to 20 the overlap is 13 to 13, asked
    // over 14 to 20 it is empty because 14 exceeds 13.
    const int64_t debut = std::max<int64_t>(c->Place, premierePlace);
    const int64_t fin = std::min<int64_t>(int64_t{c->Place} + c->Duree - 1, dernierePlace);
    if (debut <= fin && !c->DomaineCours.EstDisjoint(domaine)) return true;
  }
  return false;
}

// --- course families

uint32_t TRequetesCours::GetCoursPere(uint32_t cours) {
  TypeCours c;
  FCours->LireArticleExistant(cours, c);
  // Simple and parent courses stand for themselves, which lets the family methods call this on any
  // member without testing its kind first.
  if (c.ParenteCours != TypeParenteCours::CoursFils) return cours;
  return FParentes->GetCoursPere(cours);
}

std::vector<uint32_t> TRequetesCours::GetCoursFils(uint32_t pere) { return FParentes->GetCoursFils(pere); }

int32_t TRequetesCours::NombreCoursFils(uint32_t pere) { return static_cast<int32_t>(GetCoursFils(pere).size()); }

// For a parent course, GetCoursPere returns the course itself, so the result is all its children
// and the erase finds nothing to remove.
std::vector<uint32_t> TRequetesCours::GetCoursFreres(uint32_t cours) {
  const uint32_t pere = GetCoursPere(cours);
  if (pere == 0) return {};
  std::vector<uint32_t> r = GetCoursFils(pere);
  std::erase(r, cours);
  return r;
}

// The number given is that of a parent course, not of a resource. Children keep the order of
// GetCoursFils, and one without record is skipped rather than raising as in TousLesFils.
std::vector<uint32_t> TRequetesCours::GetCoursDeRessourceSelonEtats(uint32_t pere, TypeEnsembleEtatsCours etats,
                                                                    TypeDomaine domaine) {
  std::vector<uint32_t> r;
  for (uint32_t fils : GetCoursFils(pere)) {
    const TypeCours* c = FCours->Donnees(fils);
    if (c && etats.Contient(c->Etat) && !c->DomainePotentiel.EstDisjoint(domaine)) r.push_back(fils);
  }
  return r;
}

std::vector<uint32_t> TRequetesCours::FiltrerCoursSelonParente(std::span<const uint32_t> cours,
                                                               TypeEnsembleParentesCours filtre, bool avecFils) {
  TypeEnsembleCardinal r;
  for (uint32_t n : cours) {
    const TypeCours* c = FCours->Donnees(n);
    if (!c) continue;
    if (filtre.Contient(c->ParenteCours)) r.Add(n);
    // The children of a parent are added whether or not the filter accepts the parent, and without
    // being tested against the filter themselves. The set absorbs a child that is also in the
    // input.
    if (c->ParenteCours == TypeParenteCours::CoursPere && avecFils) r.AddNotSorted(GetCoursFils(n));
  }
  return r.Items();
}

// Stops at the first child that fails. A parent without children gives true, so the family checks
// report a match when there is nothing to compare. The same record is refilled for each child, so
// a test must not keep a reference to it.
template <class F>
bool TRequetesCours::TousLesFils(uint32_t pere, F test) {
  TypeCours fils;
  for (uint32_t n : GetCoursFils(pere)) {
    FCours->LireArticleExistant(n, fils);
    if (!test(fils)) return false;
  }
  return true;
}

bool TRequetesCours::DureeIdentiqueDansFamille(uint32_t cours) {
  TypeCours c;
  FCours->LireArticle(cours, c);
  // A course outside a family, or one whose Compactabilite lacks NonEvaluable, counts as identical
  // without its children being read.
  if (c.ParenteCours == TypeParenteCours::CoursSimple ||
      !c.Compactabilite.Contient(TypeGenreCompactabilite::NonEvaluable))
    return true;
  const uint32_t pere = GetCoursPere(cours);
  TypeCours p;
  FCours->LireArticleExistant(pere, p);
  // Children are compared with the parent's record, not with each other, so children that agree
  // among themselves still fail if the parent differs.
  return TousLesFils(pere, [&](const TypeCours& f) { return f.Duree == p.Duree; });
}

bool TRequetesCours::TypologieIdentiqueDansFamille(uint32_t cours) {
  TypeCours c;
  FCours->LireArticleExistant(cours, c);
  // Same shortcut as for the duration, but here the deciding flag is NonCompactable.
  if (c.ParenteCours == TypeParenteCours::CoursSimple ||
      !c.Compactabilite.Contient(TypeGenreCompactabilite::NonCompactable))
    return true;
  const uint32_t pere = GetCoursPere(cours);
  TypeCours p;
  FCours->LireArticleExistant(pere, p);
  return TousLesFils(pere, [&](const TypeCours& f) { return f.NumeroTypologie == p.NumeroTypologie; });
}

// No flag or kind shortcut applies here: the places of the children are always compared. A simple
// course is its own reference and passes if it has no children.
bool TRequetesCours::PlaceIdentiqueDansFamille(uint32_t cours) {
  const uint32_t pere = GetCoursPere(cours);
  TypeCours p;
  FCours->LireArticleExistant(pere, p);
  return TousLesFils(pere, [&](const TypeCours& f) { return f.Place == p.Place; });
}

bool TRequetesCours::MatiereIdentiqueDansFamille(uint32_t cours) {
  const TypeCours* c = FCours->Donnees(cours);
  if (!c || !c->Compactabilite.Contient(TypeGenreCompactabilite::NonEvaluable) ||
      c->ParenteCours == TypeParenteCours::CoursSimple)
    return true;
  uint32_t pere = cours;
  uint32_t reference = c->NumeroMatiere;
  if (c->ParenteCours == TypeParenteCours::CoursFils) {
    pere = FParentes->GetCoursPere(cours);
    // A child without parent keeps reference 0 and avoids the raising read, which would otherwise
    // be asked for course 0.
    reference = 0;
    if (pere != 0) {
      TypeCours p;
      FCours->LireArticleExistant(pere, p);
      reference = p.NumeroMatiere;
    }
  }
  return TousLesFils(pere, [&](const TypeCours& f) { return f.NumeroMatiere == reference; });
}

bool TRequetesCours::CoursEstDeMatiere(uint32_t cours, uint32_t matiere) {
  const TypeCours* c = FCours->Donnees(cours);
  if (!c || c->NumeroMatiere != matiere) return false;
  // The course's own subject is enough, except for a parent flagged NonEvaluable, whose children
  // may differ: there each child must have the subject too.
  if (c->ParenteCours != TypeParenteCours::CoursPere ||
      !c->Compactabilite.Contient(TypeGenreCompactabilite::NonEvaluable))
    return true;
  return TousLesFils(cours, [&](const TypeCours& f) { return f.NumeroMatiere == matiere; });
}

std::vector<uint32_t> TRequetesCours::GetDisponibilitesCours(uint32_t cours) {
  // Availabilities are looked up under the parent's number for a child, so all children of one
  // parent share the same list.
  const uint32_t porteur = FCours->EstCoursFils(cours) ? FParentes->GetCoursPere(cours) : cours;
  return FDisponibilites->GetDisponibilitesDuCours(porteur);
}

// --- time of a course

TDateTime TRequetesCours::DateDuJourDePlace(int32_t place, int32_t semaine) {
  // Gives the day alone; the time of day has to be added with HeureDePlace, as GetDateCoursSemaine
  // does.
  return TJourKC::DateDuJourKCEtDeLaSemaineNumero(FRequetesTemps->JourDePlace(place), semaine,
                                                  FTemps->GetPremiereDate());
}

int32_t TRequetesCours::GetDureeCoursSurDomaine(uint32_t cours, TypeDomaine domaine, bool avecNonPlaces,
                                                bool avecNonPlacables, bool compterFeries, bool& estime) {
  return GetDureeCoursSurDomaineHorsPlaces(cours, domaine, avecNonPlaces, avecNonPlacables, compterFeries, estime,
                                           {});
}

// A placed course counts its places week by week (but the excluded ones,
// and unless holidays count, none in a week whose day is a holiday). An
// unplaced one spreads its total time, Duree x NombreSemaines, over its
// potential weeks: each carries T div P seconds and the first T mod P
// potential weeks one second more.
int32_t TRequetesCours::GetDureeCoursSurDomaineHorsPlaces(uint32_t cours, TypeDomaine domaine, bool avecNonPlaces,
                                                          bool avecNonPlacables, bool compterFeries, bool& estime,
                                                          std::span<const TypeEnsembleInteger> placesExclues) {
  // Set before the early returns, so the caller's flag is defined on every path; the placed branch
  // leaves it false.
  estime = false;
  const TypeCours* c = FCours->Donnees(cours);
  if (!c) return 0;
  if ((c->Etat == TypeEtatCours::EnEchec || c->Etat == TypeEtatCours::APoser) && !avecNonPlaces) return 0;
  if (c->Etat == TypeEtatCours::NonPlacable && !avecNonPlacables) return 0;
  // Beyond the state filters above, the place itself decides the method: a place inside the grid
  // is counted week by week, one at or past its end takes the spread computation below.
  if (c->Place < FTemps->GetNombrePlacesGrille()) {
    const TypeDomaine w = domaine * c->DomaineCours;
    const int jour = FRequetesTemps->JourDePlace(c->Place);
    const TDateTime premiere = FTemps->GetPremiereDate();
    int64_t n = 0;
    // A first week of 0 means there is none, and the loop is not entered. Weeks run from 1 to 52.
    for (int semaine = w.PremiereSemaine(); semaine != 0 && semaine <= 52; ++semaine) {
      if (!w.Contient(semaine)) continue;
      // The holiday test uses the day of the course's first place, and a holiday removes all of
      // that week's places, not just some.
      if (!compterFeries &&
          FFeries->EstJourFerie(TJourKC::DateDuJourKCEtDeLaSemaineNumero(jour, semaine, premiere)))
        continue;
      // Week 1 is at index 0. A span shorter than the year is accepted: weeks past its end simply
      // have no exclusions.
      const auto indice = static_cast<size_t>(semaine - 1);
      const TypeEnsembleInteger* exclues = indice < placesExclues.size() ? &placesExclues[indice] : nullptr;
      for (int64_t p = c->Place; p < int64_t{c->Place} + c->Duree; ++p)
        if (!exclues || !exclues->Contains(static_cast<int32_t>(p))) ++n;
    }
    return EnInteger(SecondesDePlaces(*FTemps, n));
  }
  const TypeDomaine w = domaine * c->DomainePotentiel;
  const int64_t potentielles = c->DomainePotentiel.NombreSemaines();
  // The figure is exact if each potential week carries one session, or if all potential weeks are
  // asked for, as the parts then add up to the total. Otherwise, such as 10 sessions over 30
  // potential weeks asked over 5 of them, it is an estimate.
  estime = potentielles != c->NombreSemaines && !(w == c->DomainePotentiel);
  int64_t k = w.NombreSemaines();
  int64_t r = 0, q = 0;
  // A non-empty w is a part of the potential weeks, so potentielles is above zero here and the
  // divisions are defined.
  if (k > 0) {
    const int64_t total = SecondesDePlaces(*FTemps, c->Duree) * c->NombreSemaines;
    q = total / potentielles;
    const int64_t reste = total % potentielles;
    if (reste != 0) {
      // Counts the asked weeks that fall among the first ones, which carry the extra second. Take
      // 36000 seconds over potential weeks 1 to 7: q is 5142 and 6 seconds remain. Asked over
      // weeks 6 and 7, only week 6 is among the first six, so r is 1, k drops to 1 and the result
      // is 5142 + 5143 = 10285.
      r = (w * TMethodesDomaine::PremieresSemaines(c->DomainePotentiel, static_cast<int>(reste))).NombreSemaines();
      k -= r;
    }
  }
  return EnInteger(k * q + r * (q + 1));
}

// The total is truncated once, after all weeks are summed: 10285 seconds give 171 minutes. Adding
// the minutes of separate week sets can therefore fall short of the minutes of their union.
int32_t TRequetesCours::GetDureeCoursEnMinutes(uint32_t cours, TypeDomaine domaine, bool avecNonPlaces,
                                               bool avecNonPlacables, bool compterFeries, bool& estime,
                                               std::span<const TypeEnsembleInteger> placesExclues) {
  return GetDureeCoursSurDomaineHorsPlaces(cours, domaine, avecNonPlaces, avecNonPlacables, compterFeries, estime,
                                           placesExclues) /
         60;
}

TDateTime TRequetesCours::GetDateCoursSemaine(uint32_t cours, int32_t semaine) {
  TypeCours c;
  FCours->LireArticleExistant(cours, c);
  // The week is taken as given: nothing checks that the course meets in it, so the caller has to
  // choose a week of the course.
  if (EstEtatPlace(c.Etat)) {
    return TDateTime(DateDuJourDePlace(c.Place, semaine).Valeur() + HeureDePlace(*FTemps, c.Place));
  }
  // Without a placed state there is no day to use, so the date falls at the end of the working
  // week; 0.999 of a day is about 23:58 and stays within that day.
  const int dernierJour = FTemps->GetJoursOuvres()->RecupererLeDernierJour();
  return TDateTime(
      TJourKC::DateDuJourKCEtDeLaSemaineNumero(dernierJour, semaine, FTemps->GetPremiereDate()).Valeur() + 0.999);
}

TIntervalDatetimeDynArray TRequetesCours::GetDatesCoursRessource(uint32_t cours, uint32_t ressource) {
  TIntervalDatetimeDynArray r;
  const TypeCours* c = FCours->Donnees(cours);
  if (!c) return r;
  // Two relations with the same resource may share weeks; a date is added to the result only when
  // the set had not seen it. Dates come relation by relation, so the list need not be in date
  // order.
  TypeEnsembleDateTime vues;
  for (uint32_t n : FRelations->GetRelationsRessourceCours(cours, ressource)) {
    // An unplaced course has no day to report and a parent is left out, so either gives an empty
    // list.
    if (!FCours->EstPlace(cours) || FCours->EstCoursPere(cours)) return {};
    const TypeDomaine w = FRelations->Donnees(n)->DomaineRelation * c->DomaineCours;
    for (int semaine = 1; semaine <= 52; ++semaine) {
      if (!w.Contient(semaine)) continue;
      const TDateTime d = DateDuJourDePlace(c->Place, semaine);
      if (vues.Add(d)) r.push_back(CreerIntervalDateTime(d, d));
    }
  }
  return r;
}

bool TRequetesCours::CoursRessourceDansIntervalles(uint32_t cours, uint32_t ressource,
                                                   const TIntervalDatetimeDynArray& intervalles) {
  // Meeting dates carry no time of day, so the comparison works on days and not on the hours of
  // the course.
  return UnIntervalleChevauche(GetDatesCoursRessource(cours, ressource), intervalles);
}

// --- programmes

std::vector<uint32_t> TRequetesCours::GetRessourcesProgramme(uint32_t programme, uint32_t identRPR, uint32_t matiere,
                                                             TypeEnsembleGenresRessource genres) {
  TypeRelationProgrammeRessource cle;
  cle.NumeroProgramme = programme;
  cle.IdentRPR = identRPR;
  TypeEnsembleCardinal r;
  // The 2 limits the match to the two key fields filled above, programme and IdentRPR. The subject
  // is not part of that match and is tested on each link.
  for (uint32_t n : FLiensProgrammes->FIndexProgrammeRPR->ListeNumeros(cle, 2)) {
    const TypeRelationProgrammeRessource* l = FLiensProgrammes->Donnees(n);
    if (l->NumeroMatiere == matiere && genres.Contient(FRessources->GetGenre(l->NumeroRessource)))
      r.Add(l->NumeroRessource);
  }
  return r.Items();
}

// Links sharing a programme and an IdentRPR form one group. Each group with a link for the subject
// is compared as a whole, and the first equal one ends the search.
uint32_t TRequetesCours::ChercherProgrammeDeRessources(uint32_t proprietaire, uint32_t matiere,
                                                       std::span<const uint32_t> ressources) {
  TypeEnsembleCardinal cherchees;
  cherchees.AddNotSorted(ressources);
  // Sorted and without duplicates, like the result of GetRessourcesProgramme, so comparing the two
  // vectors compares sets whatever the order of the input.
  const std::vector<uint32_t> voulues = cherchees.Items();
  // Groupe and Salle are left out of the programme's side only. If the caller passes a resource of
  // such a genre, no group can equal the wanted set and the answer is 0.
  const TypeEnsembleGenresRessource genres{G::Professeur, G::Classe, G::TD, G::Option};
  TypeEnsembleIntegerCardinal vus;
  for (uint32_t programme : FProgrammes->GetProgrammesDeRessource(proprietaire)) {
    TypeRelationProgrammeRessource cle;
    cle.NumeroProgramme = programme;
    for (uint32_t n : FLiensProgrammes->FIndexProgrammeRPR->ListeNumeros(cle, 1)) {
      const TypeRelationProgrammeRessource* l = FLiensProgrammes->Donnees(n);
      const TypeIntegerCardinal paire{static_cast<int32_t>(l->IdentRPR), programme};
      // A group has several links, one met after another; remembering the pair avoids gathering
      // and comparing the same group again for each of them.
      if (l->NumeroMatiere != matiere || vus.Contains(paire)) continue;
      if (GetRessourcesProgramme(programme, l->IdentRPR, matiere, genres) == voulues) return programme;
      vus.Add(paire);
    }
  }
  return 0;
}

// --- week sets and dates

std::string TMethodesDomaineKC::ToStrDateKC(TypeDomaine domaine, int jourKCDebut, int jourKCFin,
                                            std::string_view formatDate, TDateTime premiereDate) {
  // Product days are converted because the library function expects its own working-day index. The
  // upper bound of 364 days is 52 weeks of 7 days.
  return TMethodesDomaine::ToStrDomaineEnDates(domaine, TJourKC::IJourKCEnIJourOuvreDesLibrairies(jourKCDebut),
                                               formatDate, TJourKC::IJourKCEnIJourOuvreDesLibrairies(jourKCFin),
                                               TDateTime(premiereDate.Valeur() + 364), premiereDate, premiereDate);
}

TIntervalDatetimeDynArray TMethodesDomaineKC::DomaineEnIntervallesDeDates(TypeDomaine domaine,
                                                                          TDateTime premiereDate) {
  TIntervalDatetimeDynArray r;
  // Consecutive weeks are joined into one interval: weeks 3, 4, 5 and 8 give two, from day 1 of
  // week 3 to day 7 of week 5, and week 8 alone.
  for (const TypeDomaine& suite : domaine.EnIntervalles())
    r.push_back(CreerIntervalDateTime(
        TJourKC::DateDuJourKCEtDeLaSemaineNumero(KC_Lundi, suite.PremiereSemaine(), premiereDate),
        TJourKC::DateDuJourKCEtDeLaSemaineNumero(KC_Dimanche, suite.DerniereSemaine(), premiereDate)));
  return r;
}

TypeDomaine TMethodesDomaineKC::IntervallesDeDatesEnDomaine(const TIntervalDatetimeDynArray& intervalles,
                                                            TDateTime premiereDate) {
  TypeDomaine d;
  // Intervals may overlap or come in any order, since their weeks are united and a week found
  // twice counts once.
  for (const TypeIntervalDateTime& i : intervalles)
    d.AjouterDomaine(TMethodesDomaine::CreerDepuisDates(i.DateDebut, i.DateFin, premiereDate));
  return d;
}

}  // namespace kc
