/*
 * Answers questions about students by walking the student-resource relations and comparing their
 * entry and exit dates, either as days or as weeks counted from the first date of the year.
 * Queries on one resource at a date or over a period first replace a group by its linked
 * resources, while the week queries and the ParcourirCommuns walk read direct relations only.
 * Queries on shared students pass that walk a callback, which receives two relations of the same
 * student and says whether to go on. Login queries are forwarded to the authentication table with
 * the student connection genre. No result is kept between calls: the object holds only pointers to
 * its tables, helper queries and calendar.
 */
#include "model/RequetesEleves.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/xi/Listes.h"

namespace kc {

// Cuts the time of day, so 45000.75 becomes 45000.0. Day tests need this: with an exit stored as
// 45000.0, the afternoon of that last day would otherwise compare as later than the exit.
TDateTime JourDeDate(TDateTime date) { return TDateTime(std::trunc(date.Valeur())); }

// Whichever membership starts first must still be running when the other starts; the two halves of
// the test cover both orders. Bounds are inclusive: [10, 20] and [20, open] overlap because 20 <=
// 20. A zero entry needs no special case since it already compares lowest, but a zero exit does,
// or it would read as the earliest end.
bool MembresSeChevauchent(const TypeRelationRessourceEleve& m1, const TypeRelationRessourceEleve& m2) {
  const TDateTime zero;
  const TDateTime e1 = m1.DateEntree, s1 = m1.DateSortie, e2 = m2.DateEntree, s2 = m2.DateSortie;
  return (e1 <= e2 && (s1 == zero || e2 <= s1)) || (e2 <= e1 && (s2 == zero || e1 <= s2));
}

namespace {

// The membership contains the day (a zero date open on its side).
bool ContientJour(const TypeRelationRessourceEleve& m, TDateTime jour) {
  // The day must already be cut by JourDeDate, as the callers do; the membership's own bounds are
  // compared as stored. Both bounds are inclusive.
  const TDateTime zero;
  return (m.DateEntree == zero || jour >= m.DateEntree) && (m.DateSortie == zero || jour <= m.DateSortie);
}

}  // namespace

// The pointers are kept as given and not owned: the class has no destructor that frees them, so
// the tables, helper queries and calendar must outlive this object.
TRequetesEleves::TRequetesEleves(TXiEleve* eleves, TXiRessource* ressources, TXiRelationRessourceEleve* membres,
                                 TXiAuthentifiant* authentifiants, TXiPartition* partitions,
                                 TXiRelationRessourcePartition* relationsPartition,
                                 TRequetesRessources* requetesRessources, TRequetesClasses* requetesClasses,
                                 TParametresTemps* temps)
    : FEleves(eleves),
      FRessources(ressources),
      FMembres(membres),
      FAuthentifiants(authentifiants),
      FPartitions(partitions),
      FRelationsPartition(relationsPartition),
      FRequetesRessources(requetesRessources),
      FRequetesClasses(requetesClasses),
      FTemps(temps) {}

// Callers loop over the result without caring whether they were given a group. A group's own
// number is not in the list, so relations attached directly to the group are not read through it.
std::vector<uint32_t> TRequetesEleves::Expansion(uint32_t ressource) {
  if (FRessources->GetGenre(ressource) == TypeGenreRessource::Groupe) {
    const uint32_t groupe[] = {ressource};
    return FRequetesRessources->GetRessourcesLiees(groupe);
  }
  return {ressource};
}

std::vector<uint32_t> TRequetesEleves::Appartenances(uint32_t eleve, uint32_t ressource) {
  return FMembres->GetRelationsEleveRessource(eleve, ressource);
}

// --- groups of a student

std::vector<uint32_t> TRequetesEleves::RessourcesDeGenre(uint32_t eleve, TypeGenreRessource genre, TDateTime date) {
  // The set removes duplicates and sorts, which GetRessourcePrincipaleDeEleve relies on when it
  // takes the first element as the lowest number.
  TypeEnsembleCardinal r;
  for (uint32_t n : FMembres->GetRessourcesDeEleve(eleve, TypeEnsembleGenresRessource{genre})) {
    if (!FRessources->Donnees(n)) continue;
    // The zero date has to be tested here, because EstEleveDeRessourceALaDate does not treat it as
    // "no filter".
    if (date == TDateTime() || EstEleveDeRessourceALaDate(eleve, n, date)) r.Add(n);
  }
  return r.Items();
}

std::vector<uint32_t> TRequetesEleves::GetClassesDeEleve(uint32_t eleve, TDateTime date) {
  return RessourcesDeGenre(eleve, TypeGenreRessource::Classe, date);
}

std::vector<uint32_t> TRequetesEleves::GetTDDeEleve(uint32_t eleve, TDateTime date) {
  return RessourcesDeGenre(eleve, TypeGenreRessource::TD, date);
}

std::vector<uint32_t> TRequetesEleves::GetOptionsDeEleve(uint32_t eleve, TDateTime date) {
  return RessourcesDeGenre(eleve, TypeGenreRessource::Option, date);
}

// With Groupe as the only genre asked for, the classes, TD and option groups are still walked to
// find their groups but are themselves left out of the result.
std::vector<uint32_t> TRequetesEleves::GetGroupesDeEleve(uint32_t eleve, TDateTime date) {
  TypeEnsembleGenresRessource groupes{TypeGenreRessource::Groupe};
  return GetRessourcesDeEleveSelonGenres(eleve, groupes, date);
}

std::vector<uint32_t> TRequetesEleves::GetRessourcesDeEleveSelonGenres(uint32_t eleve,
                                                                       TypeEnsembleGenresRessource genres,
                                                                       TDateTime date) {
  TypeEnsembleCardinal r;
  const bool avecGroupes = genres.Contient(TypeGenreRessource::Groupe);
  // All three genres are walked whatever was asked for, since groups are reached only through the
  // student's classes, TD and option groups. The date has already filtered n, so a group is listed
  // only through a resource kept at that date.
  for (TypeGenreRessource g : {TypeGenreRessource::Classe, TypeGenreRessource::TD, TypeGenreRessource::Option}) {
    for (uint32_t n : RessourcesDeGenre(eleve, g, date)) {
      if (genres.Contient(FRessources->GetGenre(n))) r.Add(n);
      // Done even when n itself was not kept by the line above: asking for TD and Groupe also
      // returns the groups that contain the student's class.
      if (avecGroupes) r.AddNotSorted(FRequetesRessources->GetGroupesContenant(n));
    }
  }
  return r.Items();
}

// The order of the genres is the priority, and the first genre with a resource ends the search.
// The zero date makes past and future memberships count as well as current ones.
uint32_t TRequetesEleves::GetRessourcePrincipaleDeEleve(uint32_t eleve) {
  for (TypeGenreRessource g : {TypeGenreRessource::Classe, TypeGenreRessource::TD, TypeGenreRessource::Option}) {
    const std::vector<uint32_t> r = RessourcesDeGenre(eleve, g, TDateTime());
    if (!r.empty()) return r.front();
  }
  return 0;
}

// --- students of a resource

std::vector<uint32_t> TRequetesEleves::GetElevesDeRessourceALaDate(uint32_t ressource, TDateTime date) {
  TypeEnsembleCardinal r;
  const TDateTime jour = JourDeDate(date);
  for (uint32_t x : Expansion(ressource)) {
    const TypeGenreRessource genre = FRessources->GetGenre(x);
    // Without a date, the table's student list is enough. A resource of the expansion that is
    // itself a group also comes here, because EstEleveDeRessourceALaDate expands it again, which
    // the single walk below would not do.
    if (date == TDateTime() || genre == TypeGenreRessource::Groupe) {
      for (uint32_t eleve : FMembres->GetElevesDeRessource(x))
        if (date == TDateTime() || EstEleveDeRessourceALaDate(eleve, x, date)) r.Add(eleve);
      continue;
    }
    // One walk over the resource's relations: a student of the resource (a
    // relation under the resource's genre) one of whose relations with it
    // contains the day.
    std::vector<uint32_t> eleves, presents;
    // The genre test and the day test are independent and may be met by two different relations. A
    // student whose relation under the resource's genre has ended, but who has another relation
    // with x containing the day, lands in both lists and is kept.
    for (uint32_t n : FMembres->GetRelationsDeRessourceEleves(x)) {
      const TypeRelationRessourceEleve& m = *FMembres->Donnees(n);
      if (m.GenreRessource == genre) eleves.push_back(m.NumeroEleve);
      if (ContientJour(m, jour)) presents.push_back(m.NumeroEleve);
    }
    // set_intersection requires both lists sorted. It also keeps repeats present on both sides:
    // {5, 5, 8} and {5, 5} give {5, 5}, which the unique and erase step reduces to {5}.
    std::sort(eleves.begin(), eleves.end());
    std::sort(presents.begin(), presents.end());
    std::vector<uint32_t> communs;
    std::set_intersection(eleves.begin(), eleves.end(), presents.begin(), presents.end(), std::back_inserter(communs));
    communs.erase(std::unique(communs.begin(), communs.end()), communs.end());
    r.AddNotSorted(communs);
  }
  return r.Items();
}

std::vector<uint32_t> TRequetesEleves::GetElevesDeRessourceSurPeriode(uint32_t ressource, TDateTime debut,
                                                                      TDateTime fin) {
  TypeEnsembleCardinal r;
  for (uint32_t x : Expansion(ressource)) {
    // Unlike the query at a date, this neither checks the relation's genre nor cuts the times. A
    // student met through several relations or several resources of the expansion is still listed
    // once, thanks to the set.
    for (uint32_t n : FMembres->GetRelationsDeRessourceEleves(x)) {
      const TypeRelationRessourceEleve* m = FMembres->Donnees(n);
      if (RelationRencontrePeriode(*m, debut, fin)) r.Add(m->NumeroEleve);
    }
  }
  return r.Items();
}

bool TRequetesEleves::EstEleveDeRessourceALaDate(uint32_t eleve, uint32_t ressource, TDateTime date) {
  // A zero date is no wildcard: it becomes day 0, which comes before any positive entry date, so
  // only memberships with an open entry would contain it.
  const TDateTime jour = JourDeDate(date);
  for (uint32_t x : Expansion(ressource))
    for (uint32_t n : Appartenances(eleve, x))
      if (ContientJour(*FMembres->Donnees(n), jour)) return true;
  return false;
}

// --- weeks of memberships

TypeDomaine TRequetesEleves::GetDomaineDesDates(TDateTime debut, TDateTime fin) {
  const TDateTime zero;
  // Answered before the calendar is read, so a membership open on both sides covers the full
  // domain whatever the dates of the year. Past this point at least one bound is set, and only the
  // missing one is replaced.
  if (debut == zero && fin == zero) return DomainePlein;
  const TDateTime premiere = FTemps->GetPremiereDate();
  if (debut == zero) debut = premiere;
  if (fin == zero) fin = FTemps->GetDerniereDate();
  return TMethodesDomaine::CreerDepuisDates(debut, fin, premiere);
}

TypeDomaine TRequetesEleves::GetDomaineEleveRessource(uint32_t eleve, uint32_t ressource) {
  TypeDomaine d;
  for (uint32_t n : Appartenances(eleve, ressource)) {
    const TypeRelationRessourceEleve* m = FMembres->Donnees(n);
    // Each turn overwrites the previous weeks instead of adding to them;
    // GetDomaineEleveDansRessource is the query that makes the union.
    d = GetDomaineDesDates(m->DateEntree, m->DateSortie);
  }
  return d;
}

bool TRequetesEleves::EstEleveDeRessourceSurDomaine(uint32_t eleve, uint32_t ressource, TypeDomaine domaine) {
  for (uint32_t n : Appartenances(eleve, ressource)) {
    const TypeRelationRessourceEleve* m = FMembres->Donnees(n);
    // The comparison is by whole weeks: a membership that starts on the last day of week 8 meets a
    // domain holding only week 8. EstEleveDeRessourceEntreJours refines this down to days.
    if (!GetDomaineDesDates(m->DateEntree, m->DateSortie).EstDisjoint(domaine)) return true;
  }
  return false;
}

bool TRequetesEleves::EstEleveDeRessourceEntreJours(uint32_t eleve, uint32_t ressource, TypeDomaine domaine,
                                                    int32_t jourDebut, int32_t jourFin) {
  const TDateTime zero;
  const TDateTime premiere = FTemps->GetPremiereDate();
  const TJoursOuvres& jours = *FTemps->GetJoursOuvres();
  for (uint32_t n : Appartenances(eleve, ressource)) {
    const TypeRelationRessourceEleve* m = FMembres->Donnees(n);
    const TypeDomaine w = GetDomaineDesDates(m->DateEntree, m->DateSortie) * domaine;
    // Must come before the first and last weeks are asked for, since an empty domain has neither.
    if (w.EstVide()) continue;
    const TDateTime date1 = TJourKC::DateDuJourKCEtDeLaSemaineNumero(jours.IJourDansLaGrilleEnIJourKC(jourDebut),
                                                                     w.PremiereSemaine(), premiere);
    const TDateTime date2 = TJourKC::DateDuJourKCEtDeLaSemaineNumero(jours.IJourDansLaGrilleEnIJourKC(jourFin),
                                                                     w.DerniereSemaine(), premiere);
    // Tests the membership against one continuous span from date1 to date2. With W covering weeks
    // 3 to 5, jourDebut 1 and jourFin 3, the span runs from grid day 1 of week 3 to grid day 3 of
    // week 5; an entry on grid day 4 of week 5 shares that week but is refused.
    if ((m->DateEntree == zero || m->DateEntree <= date2) && (m->DateSortie == zero || m->DateSortie >= date1))
      return true;
  }
  return false;
}

TypeDomaine TRequetesEleves::GetDomaineEleveDansRessource(uint32_t eleve, uint32_t ressource, int32_t place,
                                                          TypeDomaine domaineFiltre) {
  TypeDomaine resultat;
  // A place at or beyond the size of the grid means no particular day: the entry and exit weeks
  // are then kept whole and jour is not used.
  const bool avecPlace = place < FTemps->GetNombrePlacesGrille();
  int jour = 7;
  if (avecPlace) {
    // Without places per day every place lies in the first column.
    const int32_t parJour = FTemps->GetPlacesParJour();
    // The division gives the 0-based grid column, which is then turned into a day of the week.
    // With 10 places per day, place 25 falls in column 2.
    jour = FTemps->GetJoursOuvres()->IJourDansLaGrilleEnIJourKC(parJour > 0 ? place / parJour : 0);
  }
  if (!FEleves->Donnees(eleve)) return resultat;
  const TDateTime zero;
  const TDateTime premiere = FTemps->GetPremiereDate();
  for (uint32_t n : Appartenances(eleve, ressource)) {
    TypeRelationRessourceEleve m;
    FMembres->LireArticleExistant(n, m);
    TypeDomaine w = GetDomaineDesDates(m.DateEntree, m.DateSortie);
    if (avecPlace) {
      int semaine = 0, decalage = 0;
      if (m.DateEntree != zero) {
        TMethodesCalendrier::DateEnSemaineEtJour(m.DateEntree, premiere, semaine, decalage);
        // jour counts from 1 and decalage from 0, hence the minus one. For jour 3, an entry at
        // offset 4 comes after the place's day and loses that week, while an entry at offset 2,
        // the day itself, keeps it. The exit test below mirrors this, also keeping the week when
        // the days are equal.
        if (decalage > jour - 1) w.EnleverSemaine(semaine);
      }
      if (m.DateSortie != zero) {
        TMethodesCalendrier::DateEnSemaineEtJour(m.DateSortie, premiere, semaine, decalage);
        if (decalage < jour - 1) w.EnleverSemaine(semaine);
      }
    }
    // Weeks are removed from this membership's own w, not from the union, so a week dropped here
    // can still come from another membership of the same student.
    resultat.AjouterDomaine(w * domaineFiltre);
  }
  return resultat;
}

// --- students shared by two resources

template <class F>
void TRequetesEleves::ParcourirCommuns(uint32_t ressource1, uint32_t ressource2, uint32_t eleveExclu, F visiter) {
  // Visits pairs of relations, not students: two memberships in the first resource and three in
  // the second give six calls, so callbacks must tolerate repeats. Callers pass 0 as eleveExclu to
  // exclude nobody. Returning from the inner loop ends the whole walk.
  for (uint32_t n1 : FMembres->GetRelationsDeRessourceEleves(ressource1)) {
    const TypeRelationRessourceEleve* m1 = FMembres->Donnees(n1);
    if (m1->NumeroEleve == eleveExclu) continue;
    for (uint32_t n2 : Appartenances(m1->NumeroEleve, ressource2))
      if (!visiter(*m1, *FMembres->Donnees(n2))) return;
  }
}

bool TRequetesEleves::ExisteEleveCommun(uint32_t ressource1, uint32_t ressource2, uint32_t eleveExclu) {
  bool trouve = false;
  ParcourirCommuns(ressource1, ressource2, eleveExclu,
                   [&](const TypeRelationRessourceEleve& m1, const TypeRelationRessourceEleve& m2) {
                     // Overwriting trouve is harmless because the walk stops at the first true,
                     // which is therefore the value returned.
                     trouve = MembresSeChevauchent(m1, m2);
                     return !trouve;
                   });
  return trouve;
}

std::vector<uint32_t> TRequetesEleves::GetElevesCommuns(uint32_t ressource1, uint32_t ressource2) {
  return GetElevesCommunsSurDomaine(ressource1, ressource2, DomainePlein);
}

std::vector<uint32_t> TRequetesEleves::GetElevesCommunsSurDomaine(uint32_t ressource1, uint32_t ressource2,
                                                                  TypeDomaine domaine) {
  TypeEnsembleCardinal r;
  // For the full domain the week test is skipped, not merely assumed to succeed: a membership
  // dated outside weeks 1 to 52 has an empty domain, which would fail it.
  const bool filtrer = !(domaine == DomainePlein);
  ParcourirCommuns(ressource1, ressource2, 0,
                   [&](const TypeRelationRessourceEleve& m1, const TypeRelationRessourceEleve& m2) {
                     // Each membership is compared with the domain separately, and the overlap is
                     // then judged on dates alone. With weeks 1 to 8, weeks 8 to 12 and a domain
                     // of weeks 3 and 10, the student is kept although the two memberships share
                     // only week 8. Returning true here just moves on to the next pair.
                     if (filtrer && (GetDomaineDesDates(m1.DateEntree, m1.DateSortie).EstDisjoint(domaine) ||
                                     GetDomaineDesDates(m2.DateEntree, m2.DateSortie).EstDisjoint(domaine)))
                       return true;
                     if (MembresSeChevauchent(m1, m2)) r.Add(m1.NumeroEleve);
                     return true;
                   });
  return r.Items();
}

std::vector<uint32_t> TRequetesEleves::GetElevesCommunsALaDate(uint32_t ressource1, uint32_t ressource2,
                                                               TDateTime date) {
  const TDateTime jour = JourDeDate(date);
  if (jour < FTemps->GetPremiereDate() || jour > FTemps->GetDerniereDate()) return {};
  TypeEnsembleCardinal r;
  ParcourirCommuns(ressource1, ressource2, 0,
                   [&](const TypeRelationRessourceEleve& m1, const TypeRelationRessourceEleve& m2) {
                     if (ContientJour(m1, jour) && ContientJour(m2, jour)) r.Add(m1.NumeroEleve);
                     return true;
                   });
  return r.Items();
}

// Each common interval [debut, fin] of two overlapping memberships widens,
// one by one, every interval already listed that it meets (each is removed
// and its widening appended at the end); it is appended itself when it
// met none. Two listed intervals are never merged together: the union of
// the list is the union of the common intervals.
TIntervalDatetimeDynArray TRequetesEleves::GetIntervallesDatePresenceEnCommunDesEtudiants(uint32_t ressource1,
                                                                                         uint32_t ressource2,
                                                                                         uint32_t eleveExclu) {
  const TDateTime zero;
  const TDateTime premiere = FTemps->GetPremiereDate();
  const TDateTime derniere = FTemps->GetDerniereDate();
  TypeListeIntervalDatetime liste;
  ParcourirCommuns(
      ressource1, ressource2, eleveExclu,
      [&](const TypeRelationRessourceEleve& m1, const TypeRelationRessourceEleve& m2) {
        // Dropping pairs that do not overlap guarantees that the common interval computed below
        // does not end before it starts, at least while both bounds come from the memberships.
        if (!MembresSeChevauchent(m1, m2)) return true;
        // The later entry wins, and an open entry loses to any real date because zero is lower.
        // Only when both are open does the first date of the year stand in.
        TDateTime debut = std::max(m1.DateEntree, m2.DateEntree);
        if (debut == zero) debut = premiere;
        TDateTime fin;
        // Open exits are sorted out before std::min is used, because a zero exit would win the
        // minimum although it means the latest possible end.
        if (m1.DateSortie == zero && m2.DateSortie == zero)
          fin = derniere;
        else if (m2.DateSortie == zero)
          fin = m1.DateSortie;
        else if (m1.DateSortie == zero)
          fin = m2.DateSortie;
        else
          fin = std::min(m1.DateSortie, m2.DateSortie);
        bool elargi = false;
        for (const TypeIntervalDateTime& i : liste.Items()) {
          // Intervals that only touch count as meeting. debut and fin stay those of the new
          // interval throughout the loop: [4, 9] met with [1, 5] and [8, 12] leaves [1, 9] and [4,
          // 12], not a single [1, 12].
          if (i.DateDebut > fin || i.DateFin < debut) continue;
          liste.Remove(i);
          liste.Append(CreerIntervalDateTime(std::min(i.DateDebut, debut), std::max(i.DateFin, fin)));
          elargi = true;
        }
        if (!elargi) liste.Append(CreerIntervalDateTime(debut, fin));
        return true;
      });
  return liste.Items();
}

bool TRequetesEleves::ExisteEleveCommunAuxDates(uint32_t ressource1, int32_t jour1, int32_t semaine1,
                                                uint32_t ressource2, int32_t jour2, int32_t semaine2) {
  if (FRessources->GetGenre(ressource1) == TypeGenreRessource::Option ||
      FRessources->GetGenre(ressource2) == TypeGenreRessource::Option)
    return false;
  const TDateTime premiere = FTemps->GetPremiereDate();
  const TDateTime date1 = TJourKC::DateDuJourKCEtDeLaSemaineNumero(jour1, semaine1, premiere);
  const TDateTime date2 = TJourKC::DateDuJourKCEtDeLaSemaineNumero(jour2, semaine2, premiere);
  // The two dates may differ, so the student need not be in both resources at the same moment.
  // Both sides go through the expansion here, so groups are accepted, unlike in the
  // ParcourirCommuns queries.
  for (uint32_t eleve : GetElevesDeRessourceALaDate(ressource1, date1))
    if (EstEleveDeRessourceALaDate(eleve, ressource2, date2)) return true;
  return false;
}

// --- other

uint32_t TRequetesEleves::GetEleveDIdentifiant(const std::string& identifiant) {
  // The search key is a default record in which only the identifier is filled in.
  TypeEleve cle;
  cle.Identifiant = identifiant;
  return FEleves->FIndexIdentifiant->ChercherNumero(cle);
}

// The Net and CAS variants, here and in the reverse lookups by login, differ only in the
// authentication genre. All of them fix the connection genre to student, so that a login is looked
// up as a student's.
uint32_t TRequetesEleves::GetAuthentifiantEleve(uint32_t eleve) {
  return FAuthentifiants->GetAuthentifiant(eleve, TypeGenreAuthentifiant::GAut_Net, TypeGenreConnexion::GConnex_Eleve);
}

uint32_t TRequetesEleves::GetAuthentifiantCASEleve(uint32_t eleve) {
  return FAuthentifiants->GetAuthentifiant(eleve, TypeGenreAuthentifiant::GAut_CAS, TypeGenreConnexion::GConnex_Eleve);
}

uint32_t TRequetesEleves::GetEleveDeLogin(std::string_view login) {
  return FAuthentifiants->GetIndividuDeLoginSelonGenre(login, TypeGenreAuthentifiant::GAut_Net,
                                                       TypeGenreConnexion::GConnex_Eleve);
}

uint32_t TRequetesEleves::GetEleveDeLoginCAS(std::string_view login) {
  return FAuthentifiants->GetIndividuDeLoginSelonGenre(login, TypeGenreAuthentifiant::GAut_CAS,
                                                       TypeGenreConnexion::GConnex_Eleve);
}

std::string TRequetesEleves::GetMotDePasseEleve(uint32_t eleve) {
  return FAuthentifiants->GetMotDePasseEnClair(eleve, TypeGenreConnexion::GConnex_Eleve);
}

}  // namespace kc
