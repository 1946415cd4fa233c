/*
 * Works out who attends a course, which lessons a student has between two points of the week grid,
 * and how many minutes an absence costs. Lessons are found by going from the student's memberships
 * to the resources, then to their course relations, and keeping the weeks on which relation,
 * course and student agree. An absence is turned into lessons this way, then into minutes by one
 * of two measures: the places that overlap the absence, or the full length of each lesson touched.
 * Both return the total first and the part with AppelOblig second.
 */
#include "model/RequetesSeance.h"

#include "model/ParametresTemps.h"

namespace kc {

namespace {

// Failed, waiting and unplaceable courses have no lesson to attend, so they are kept out of the
// lessons.
bool EstCoursPlace(TypeEtatCours etat) {
  return etat == TypeEtatCours::Impose || etat == TypeEtatCours::TjsPose || etat == TypeEtatCours::Pose;
}

// A start after the end gives the empty set of weeks, not a range that wraps round.
TypeDomaine DomaineEntre(uint32_t debut, uint32_t fin) {
  TypeDomaine d;
  if (debut <= fin) d.AjouterIntervalle(static_cast<int>(debut), static_cast<int>(fin));
  return d;
}

}  // namespace

// --- students of courses

TRequetesElevesCours::TRequetesElevesCours(TXiEleve* eleves, TXiRelationRessourceEleve* membres,
                                           TXiRelationCours* relations, TXiCours* cours,
                                           TRequetesCours* requetesCours, TRequetesEleves* requetesEleves,
                                           TRequetesRessources* requetesRessources, TParametresTemps* temps)
    : FEleves(eleves),
      FMembres(membres),
      FRelations(relations),
      FCours(cours),
      FRequetesCours(requetesCours),
      FRequetesEleves(requetesEleves),
      FRequetesRessources(requetesRessources),
      FTemps(temps) {}

// Combines the course's place and weeks with the student's membership of the resource. A missing
// course or a parent course gives an empty domain, so callers need no test of their own.
TypeDomaine TRequetesElevesCours::GetDomaineEleveDansCours(uint32_t eleve, uint32_t ressource, uint32_t cours) {
  TypeCours c;
  if (!FCours->LireArticle(cours, c) || c.ParenteCours == TypeParenteCours::CoursPere) return TypeDomaine();
  return FRequetesEleves->GetDomaineEleveDansRessource(eleve, ressource, c.Place, c.DomaineCours);
}

TypeEnsembleCardinal TRequetesElevesCours::GetElevesDuCoursSelonGenre(uint32_t cours, TypeDomaine domaine,
                                                                       TypeGenreRessource genre) {
  TypeEnsembleGenresRessource genres;
  genres.Inclure(genre);
  TypeEnsembleCardinal r;
  for (uint32_t ressource : FRequetesCours->GetRessourcesDuCours(cours, domaine, genres, false))
    for (uint32_t eleve : FMembres->GetElevesDeRessource(ressource))
      if (!GetDomaineEleveDansCours(eleve, ressource, cours).EstDisjoint(domaine)) r.Add(eleve);
  return r;
}

// Merges the students reached through classes, TD groups and option groups; resources of other
// genres are not looked at.
TypeEnsembleCardinal TRequetesElevesCours::GetElevesDuCours(uint32_t cours, TypeDomaine domaine) {
  TypeEnsembleCardinal r;
  for (TypeGenreRessource g : {TypeGenreRessource::Classe, TypeGenreRessource::TD, TypeGenreRessource::Option})
    for (uint32_t eleve : GetElevesDuCoursSelonGenre(cours, domaine, g)) r.Add(eleve);
  return r;
}

// --- lessons

TRequetesSeance::TRequetesSeance(TXiCours* cours, TXiRelationCours* relations, TXiRelationRessourceEleve* membres,
                                 TXiAbsenceEleve* absences, TXiRessource* ressources, TRequetesCours* requetesCours,
                                 TRequetesEleves* requetesEleves, TRequetesElevesCours* elevesCours,
                                 TFactoryTypeSemaineEtPlace* fabrique, TParametresTemps* temps)
    : FCours(cours),
      FRelations(relations),
      FMembres(membres),
      FAbsences(absences),
      FRessources(ressources),
      FRequetesCours(requetesCours),
      FRequetesEleves(requetesEleves),
      FElevesCours(elevesCours),
      FFabrique(fabrique),
      FTemps(temps) {}

// placeDebut applies to the first week of domaine and placeFin to its last, so the domain must be
// the full span the two places belong to. Lessons are added to seances, which is not emptied
// first.
void TRequetesSeance::GetSeancesEleve(TypeEnsembleSeance& seances, uint32_t eleve, TypeDomaine domaine,
                                      int32_t placeDebut, int32_t placeFin) {
  TypeRelationRessourceEleve m;
  TypeRelationCours rc;
  for (uint32_t membre : FMembres->GetRelationsDeEleve(eleve)) {
    FMembres->LireArticleExistant(membre, m);
    // Skips a membership whose entry and exit dates share no week with the span, before its
    // courses are read.
    if (FRequetesEleves->GetDomaineDesDates(m.DateEntree, m.DateSortie).EstDisjoint(domaine)) continue;
    const TypeGenreRessource genre = FRessources->GetGenre(m.NumeroRessource);
    for (uint32_t relation : FRelations->GetRelationsDeRessource(m.NumeroRessource)) {
      FRelations->LireArticleExistant(relation, rc);
      AjouterSeancesCours(seances, rc.NumeroCours, domaine, placeDebut, placeFin, m.NumeroRessource, genre, eleve);
    }
  }
}

void TRequetesSeance::AjouterSeancesCours(TypeEnsembleSeance& seances, uint32_t cours, TypeDomaine domaine,
                                          int32_t placeDebut, int32_t placeFin, uint32_t ressource,
                                          TypeGenreRessource genre, uint32_t eleve) {
  TypeCours c;
  if (!FCours->LireArticle(cours, c) || c.ParenteCours == TypeParenteCours::CoursPere || !EstCoursPlace(c.Etat) ||
      c.DomaineCours.EstDisjoint(domaine))
    return;
  const TypeDomaine domaineEleve = FElevesCours->GetDomaineEleveDansCours(eleve, ressource, cours);
  // Taken from the asked span, not from the course's weeks, because the window's partial first and
  // last weeks belong to the span.
  const int premiere = domaine.PremiereSemaine();
  const int derniere = domaine.DerniereSemaine();
  const int32_t placesSemaine = FTemps->GetPlacesParSemaine();
  TypeRelationCours rc;
  for (uint32_t relation : FRelations->GetRelationsDuCours(cours)) {
    FRelations->LireArticleExistant(relation, rc);
    // The course may have relations with other resources, whose weeks say nothing about this
    // student's membership.
    if (rc.NumeroRessource != ressource || FRessources->GetGenre(rc.NumeroRessource) != genre) continue;
    TypeDomaine w = rc.DomaineRelation;
    w.Intersecter(domaine);
    w.Intersecter(c.DomaineCours);
    w.Intersecter(domaineEleve);
    for (int s = 1; s <= kDerniereSemaineStockee; ++s) {
      if (!w.Contient(s)) continue;
      const auto semaine = static_cast<TypeIntervalleDomaineHebdomadaire>(s);
      TypeIntervalSemaineEtPlace lecon = FFabrique->GetIntervalSemaineEtPlace(semaine, c.Place, semaine, c.Place);
      // The end starts on the first place and moves by the length less one, making it the last
      // place covered: place 10 with a length of 4 gives 10 to 13.
      lecon.Au.IncPlace(c.Duree - 1);
      // For a span of weeks 3 to 5 from place 20 to place 8, the window opens at 20 in week 3,
      // covers the whole of week 4 and closes at 8 in week 5. When the span is a single week, both
      // limits apply to it.
      const TypeIntervalSemaineEtPlace fenetre = FFabrique->GetIntervalSemaineEtPlace(
          semaine, s == premiere ? placeDebut : 0, semaine, s == derniere ? placeFin : placesSemaine);
      if (TypeIntervalSemaineEtPlace::Intersects(lecon, fenetre)) seances.Add(TypeSeance{semaine, cours});
    }
  }
}

// Counts the part of each lesson that falls inside the absence. A lesson of 4 places with 2 inside
// it contributes the minutes of those 2.
TypeDureesManquees TRequetesSeance::GetDureesManquees(uint32_t absence, TypeDomaine domaine) {
  TypeDureesManquees durees{0, 0};
  TypeAbsenceEleve a;
  FAbsences->LireArticleExistant(absence, a);
  const TypeIntervalSemaineEtPlace intervalle = FFabrique->GetIntervalSemaineEtPlace(
      static_cast<TypeIntervalleDomaineHebdomadaire>(a.SemaineDebut), a.PlaceDebut,
      static_cast<TypeIntervalleDomaineHebdomadaire>(a.SemaineFin), a.PlaceFin);
  TypeEnsembleSeance seances;
  // The search uses the absence's whole span and domaine filters afterwards. Searching on a
  // narrower domain would apply PlaceDebut and PlaceFin to the wrong weeks.
  GetSeancesEleve(seances, a.NumeroEleve, DomaineEntre(a.SemaineDebut, a.SemaineFin), a.PlaceDebut, a.PlaceFin);
  TypeCours c;
  for (const TypeSeance& s : seances) {
    if (!domaine.Contient(s.Semaine)) continue;
    FCours->LireArticleExistant(s.NumeroCours, c);
    TypeIntervalSemaineEtPlace lecon = FFabrique->GetIntervalSemaineEtPlace(s.Semaine, c.Place, s.Semaine, c.Place);
    lecon.Au.IncPlace(c.Duree - 1);
    const int32_t places = FFabrique->GetIntersectionIntervals(lecon, intervalle).DureeEnPlaces();
    if (places <= 0) continue;
    // Minutes of these places (SecondesDePlaces counts places of more than
    // an hour through the hours per day).
    const auto minutes = static_cast<int32_t>(SecondesDePlaces(*FTemps, places) / 60);
    // Fractions of a minute are dropped lesson by lesson, before the sum.
    durees[0] += minutes;
    if (c.AppelOblig) durees[1] += minutes;
  }
  return durees;
}

TypeEnsembleSeance TRequetesSeance::GetSeancesAbsence(uint32_t absence) {
  TypeAbsenceEleve a;
  FAbsences->LireArticleExistant(absence, a);
  TypeEnsembleSeance seances;
  GetSeancesEleve(seances, a.NumeroEleve, DomaineEntre(a.SemaineDebut, a.SemaineFin), a.PlaceDebut, a.PlaceFin);
  return seances;
}

// Unlike GetDureesManquees, charges a lesson in full as soon as the absence touches it.
TypeDureesManquees TRequetesSeance::GetMinutesManqueesAbsence(uint32_t absence, TypeDomaine domaine) {
  return MinutesDeSeances(GetSeancesAbsence(absence), domaine);
}

// Separate from the search, so lessons already collected can be measured over different sets of
// weeks.
TypeDureesManquees TRequetesSeance::MinutesDeSeances(const TypeEnsembleSeance& seances, TypeDomaine domaine) {
  TypeDureesManquees minutes{0, 0};
  const int32_t parHeure = FTemps->GetPlacesParHeure();
  // Guards the division below; without a usable number of places per hour, both totals are 0.
  if (parHeure <= 0) return minutes;
  for (const TypeSeance& s : seances) {
    if (!domaine.Contient(s.Semaine)) continue;
    // Must come before the pointer from Donnees is dereferenced.
    FCours->VerifierArticleExiste(s.NumeroCours);
    const TypeCours& c = *FCours->Donnees(s.NumeroCours);  // read in place, not copied
    if (c.ParenteCours == TypeParenteCours::CoursPere) continue;
    // Multiplying first keeps the precision: 3 places at 4 per hour give 180 / 4 = 45 minutes,
    // whereas 3 / 4 would already be 0. What remains is rounded down, so 1 place at 7 per hour
    // counts 8.
    const int32_t m = c.Duree * 60 / parHeure;
    minutes[0] += m;
    if (c.AppelOblig) minutes[1] += m;
  }
  return minutes;
}

}  // namespace kc
