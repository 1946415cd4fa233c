/*
 * Answers questions that cross resources with courses over a set of weeks: how full a room group
 * gets, on which weeks a course holds a resource, and what a room costs. Occupancy runs from the
 * maximum query to a table of weeks by places, filled one resource at a time, the group first and
 * then its rooms. Presence merges the weeks of course relations, except for room groups, where a
 * count of rooms per week decides. Cost is summed relation by relation for a course, then course
 * by course for a room. Results live in the caller's variables or on the stack, not in the object.
 */
#include "model/RequetesRessourcesCours.h"

#include <algorithm>

#include "model/RequetesCours.h"

namespace kc {

namespace {

using G = TypeGenreRessource;
// Must match the size of TypeNombreParSemaine, which is indexed with week - 1.
constexpr int kSemaines = 52;

// The occupancy count takes courses in these states; one that is APoser or EnEchec, for instance,
// fills no place.
const TypeEnsembleEtatsCours kEtatsPlaces{TypeEtatCours::Impose, TypeEtatCours::TjsPose, TypeEtatCours::Pose};
// The room cost lists unplaced courses too, so that avecNonPlaces and avecNonPlacables can decide
// about them later, when the duration is computed.
const TypeEnsembleEtatsCours kTousEtats{TypeEtatCours::EnEchec, TypeEtatCours::Impose, TypeEtatCours::TjsPose,
                                        TypeEtatCours::Pose,    TypeEtatCours::APoser, TypeEtatCours::NonPlacable};

// Calls f(index of the week's row, week) for each week 1 to 52 of the set.
template <class F>
void PourChaqueSemaine(TypeDomaine domaine, F f) {
  // Bit s of the mask stands for week s, and each turn takes the lowest set bit and clears it.
  // With bits 1 and 3 set, f receives (0, 1) and then (2, 3). Bit 0 must be clear: s - 1 would
  // wrap to a huge index, and the callers index 52-element arrays without a check.
  uint64_t bits = domaine.Masque();
  while (bits) {
    const int s = __builtin_ctzll(bits);
    bits &= bits - 1;
    f(static_cast<size_t>(s - 1), s);
  }
}

}  // namespace

// Keeps the pointers as given, so the objects behind them must outlive this one; the methods that
// use them do not test them for null.
TRequetesRessourcesCours::TRequetesRessourcesCours(TXiRessource* ressources, TXiCours* cours,
                                                   TXiRelationCours* relationsCours,
                                                   TXiRelationRessources* relationsRessources,
                                                   TXiCoutHoraire* coutsHoraires, TRequetesCours* requetesCours,
                                                   TRequetesRessources* requetesRessources,
                                                   TRequetesProfesseurs* requetesProfesseurs,
                                                   TRequetesClasses* requetesClasses,
                                                   TRequetesSalles* requetesSalles, TParametresTemps* temps)
    : FRessources(ressources),
      FRelationsCours(relationsCours),
      FCours(cours),
      FRelationsRessources(relationsRessources),
      FCoutsHoraires(coutsHoraires),
      FRequetesCours(requetesCours),
      FRequetesRessources(requetesRessources),
      FRequetesProfesseurs(requetesProfesseurs),
      FRequetesClasses(requetesClasses),
      FRequetesSalles(requetesSalles),
      FTemps(temps) {}

// --- occupancy of a room group

int32_t TRequetesRessourcesCours::GetOccupationMaxGroupeDeSalles(uint32_t groupe, TypeDomaine domaine,
                                                                 int32_t premierePlace, int32_t dernierePlace,
                                                                 std::span<const int32_t> placesExclues) {
  const int32_t places = FTemps->GetNombrePlacesGrille();
  // Either bound at or past the end of the grid gives 0 rather than being clamped. A negative
  // first place is clamped to 0 further down, and a negative last place leaves the loop nothing to
  // visit.
  if (premierePlace >= places || dernierePlace >= places) return 0;
  TypeTableauOccupation occupation;
  if (!RemplirOccupationGroupeDeSalles(groupe, domaine, premierePlace, dernierePlace, occupation, placesExclues))
    return 0;
  int32_t maximum = 0;
  const int32_t debut = std::max(premierePlace, 0);
  PourChaqueSemaine(domaine, [&](size_t i, int) {
    const std::vector<int32_t>& ligne = occupation[i];
    // The row is sized from the places per week while the bounds were tested against the grid's
    // number of places, so the row's own size has to be tested as well.
    for (int64_t p = debut; p <= dernierePlace && p < static_cast<int64_t>(ligne.size()); ++p)
      maximum = std::max(maximum, ligne[static_cast<size_t>(p)]);
  });
  return maximum;
}

bool TRequetesRessourcesCours::RemplirOccupationGroupeDeSalles(uint32_t groupe, TypeDomaine domaine,
                                                               int32_t premierePlace, int32_t dernierePlace,
                                                               TypeTableauOccupation& occupation,
                                                               std::span<const int32_t> placesExclues) {
  if (!FRequetesSalles->EstGroupeDeSalles(groupe)) return false;
  const size_t places = static_cast<size_t>(std::max(FTemps->GetPlacesParSemaine(), 0));
  // Rows of weeks outside the set are left as the caller passed them, so a reused table keeps its
  // old counts there.
  PourChaqueSemaine(domaine, [&](size_t i, int) { occupation[i].assign(places, 0); });
  // Courses can be related to the group itself as well as to a particular room, so both are added
  // into the same table. A place where the group has one course and two of its rooms have one each
  // reaches 3.
  AjouterOccupationRessource(occupation, groupe, domaine, premierePlace, dernierePlace, placesExclues);
  for (uint32_t salle : FRequetesSalles->GetSallesDuGroupe(groupe))
    AjouterOccupationRessource(occupation, salle, domaine, premierePlace, dernierePlace, placesExclues);
  return true;
}

// Accumulates without resetting, so the rows must have been sized beforehand; a row left empty is
// skipped because its last index becomes -1.
void TRequetesRessourcesCours::AjouterOccupationRessource(TypeTableauOccupation& occupation, uint32_t ressource,
                                                          TypeDomaine domaine, int32_t premierePlace,
                                                          int32_t dernierePlace,
                                                          std::span<const int32_t> placesExclues) {
  const int32_t places = FTemps->GetNombrePlacesGrille();
  // Keeps the indexes into the exclusion flags in range: below, p stays between 0 and
  // dernierePlace, which is now known to be less than places.
  if (premierePlace >= places || dernierePlace >= places) return;
  // The excluded places of the grid, one flag per place (others ignored).
  std::vector<bool> exclue(static_cast<size_t>(std::max(places, 0)), false);
  for (int32_t p : placesExclues)
    if (p >= 0 && p < places) exclue[static_cast<size_t>(p)] = true;
  for (const TypeCardinalDomaine& c : FRequetesCours->GetCoursEtDomainesDeRessource(ressource, kEtatsPlaces)) {
    // Weeks of this entry that were also asked for; without a common week the course need not be
    // read.
    const TypeDomaine semaines = c.Domaine * domaine;
    if (semaines.EstVide()) continue;
    TypeCours cours;
    FCours->LireArticleExistant(c.Numero, cours);
    // The places the course covers within the bounds, computed in 64 bits
    // (a negative length covers nothing).
    const int64_t debut = std::max<int64_t>({cours.Place, premierePlace, 0});
    // A course at place 10 with a length of 4 covers 10 to 13; with bounds 12 to 20 it is counted
    // on 12 and 13. Widening before the addition avoids a 32-bit overflow.
    const int64_t fin = std::min<int64_t>(int64_t{cours.Place} + cours.Duree - 1, dernierePlace);
    if (debut > fin) continue;
    PourChaqueSemaine(semaines, [&](size_t i, int) {
      std::vector<int32_t>& ligne = occupation[i];
      const int64_t finLigne = std::min<int64_t>(fin, static_cast<int64_t>(ligne.size()) - 1);
      for (int64_t p = debut; p <= finLigne; ++p)
        if (!exclue[static_cast<size_t>(p)]) ++ligne[static_cast<size_t>(p)];
    });
  }
}

// Collects the course's relations with the group, and with its rooms when asked, then adds 1 on
// each week of each relation. A group relation on weeks 1 and 2 plus a room relation on weeks 2
// and 3 gives 1, 2, 1 for those weeks.
void TRequetesRessourcesCours::GetNombreSallesParSemaine(uint32_t groupe, uint32_t cours, bool avecSallesDuGroupe,
                                                         uint32_t relationExclue, TypeNombreParSemaine& nombres) {
  nombres.fill(0);
  if (!FRequetesSalles->EstGroupeDeSalles(groupe)) return;
  std::vector<uint32_t> ressources{groupe};
  if (avecSallesDuGroupe)
    for (uint32_t salle : FRequetesSalles->GetSallesDuGroupe(groupe)) ressources.push_back(salle);
  TypeEnsembleCardinal relations;
  for (uint32_t r : ressources)
    for (uint32_t n : FRelationsCours->GetRelationsRessourceCours(cours, r)) relations.Add(n);
  // Leaves out one relation, so that a caller can count what the course uses apart from it.
  relations.Remove(relationExclue);
  for (uint32_t n : relations) {
    TypeRelationCours rel;
    FRelationsCours->LireArticleExistant(n, rel);
    PourChaqueSemaine(rel.DomaineRelation, [&](size_t i, int) { ++nombres[i]; });
  }
}

// --- presence of a resource in a course

void TRequetesRessourcesCours::GetDomainesPresenceRessource(uint32_t ressource, uint32_t cours,
                                                            uint32_t relationExclue, TypeDomaine& domainePropre,
                                                            TypeDomaine& domaineOccupe) {
  domainePropre = DomaineVide;
  domaineOccupe = DomaineVide;
  // A parent course is answered from its children alone; its own relations are not looked at. The
  // excluded relation is handed down unchanged to each child.
  if (FCours->EstCoursPere(cours)) {
    for (uint32_t fils : FRequetesCours->GetCoursFils(cours)) {
      TypeDomaine propre, occupe;
      GetDomainesPresenceRessource(ressource, fils, relationExclue, propre, occupe);
      domainePropre.AjouterDomaine(propre);
      domaineOccupe.AjouterDomaine(occupe);
    }
    return;
  }
  // The excluded relation still counts here; leaving it out affects domaineOccupe alone. For an
  // unknown resource, this domain is filled but domaineOccupe stays empty.
  domainePropre = FRelationsCours->GetDomaineRelation(cours, ressource);
  TypeRessource r;
  if (!FRessources->LireArticle(ressource, r)) return;

  // Rooms of a group are interchangeable here: a room in a group is judged by the state of its
  // whole group. A room outside a group goes on to the general case below, where it stands for
  // itself.
  if (TRequetesSalles::EstGroupeDeSallesRessource(r) || FRequetesSalles->EstDansUnGroupeDeSalles(ressource)) {
    const uint32_t groupe =
        TRequetesSalles::EstGroupeDeSallesRessource(r) ? ressource : FRequetesSalles->GetGroupeDeSalles(ressource);
    TypeNombreParSemaine nombres;
    GetNombreSallesParSemaine(groupe, cours, true, relationExclue, nombres);
    if (const TypeRessource* g = FRessources->Donnees(groupe))
      for (int s = 1; s <= kSemaines; ++s)
        if (nombres[static_cast<size_t>(s - 1)] == g->NombreSalles) domaineOccupe.AjouterSemaine(s);
    return;
  }

  // The resource and those through which it is in the course.
  TypeEnsembleCardinal liees;
  liees.Add(ressource);
  auto ajouterParente = [&](uint32_t n) {
    // A parent of 0 means none, as for a TD group without partition, and must not enter the set.
    if (const uint32_t parente = FRequetesRessources->GetRessourceParente(n)) liees.Add(parente);
  };
  auto ajouterContenues = [&](uint32_t n) {
    for (uint32_t c : FRequetesRessources->GetRessourcesContenues(n)) liees.Add(c);
  };
  // A class is also held through its TD and option groups, and such a group through its class. For
  // a group, the same step is applied to each of its members.
  switch (r.Genre) {
    case G::Classe:
      ajouterContenues(ressource);
      break;
    case G::TD:
    case G::Option:
      ajouterParente(ressource);
      break;
    case G::Groupe: {
      const uint32_t groupe[] = {ressource};
      for (uint32_t membre : FRequetesRessources->GetRessourcesLiees(groupe)) {
        const G genre = FRessources->GetGenre(membre);
        if (genre == G::Classe)
          ajouterContenues(membre);
        else if (genre == G::TD || genre == G::Option)
          ajouterParente(membre);
      }
      break;
    }
    default:
      break;
  }
  TypeRelationCours exclue;
  // A number that matches no relation removes nothing. Otherwise the relation's resource leaves
  // the set and, when it is a group, its members do too, so that what the relation brought in does
  // not count as taken.
  if (FRelationsCours->LireArticle(relationExclue, exclue) && exclue.NumeroRessource != 0) {
    liees.Remove(exclue.NumeroRessource);
    if (FRessources->GetGenre(exclue.NumeroRessource) == G::Groupe) {
      const uint32_t groupe[] = {exclue.NumeroRessource};
      for (uint32_t membre : FRequetesRessources->GetRessourcesLiees(groupe)) liees.Remove(membre);
    }
  }
  for (uint32_t n : liees) domaineOccupe.AjouterDomaine(FRelationsCours->GetDomaineRelation(cours, n));
}

void TRequetesRessourcesCours::GetDomaineOccupeRessource(uint32_t ressource, uint32_t cours,
                                                         uint32_t relationExclue, TypeDomaine& domaineOccupe) {
  TypeDomaine propre;
  // Same computation as the full query, with the weeks of the direct relations dropped.
  GetDomainesPresenceRessource(ressource, cours, relationExclue, propre, domaineOccupe);
}

// --- cost of a room

double TRequetesRessourcesCours::GetCoutCoursDansSalle(uint32_t cours, TypeDomaine domaine, uint32_t salle,
                                                       bool& sansCout, bool avecNonPlaces, bool avecNonPlacables,
                                                       bool compterFeries, bool& estime) {
  double total = 0;
  estime = false;
  // A course without relation with the room says the room has a cost.
  sansCout = false;
  const std::vector<uint32_t> relations = FRelationsCours->GetRelationsRessourceCours(cours, salle);
  if (relations.empty()) return total;
  const TypeDomaine semainesCours = FCours->GetDomaine(cours);
  // The room's cost, the same for each relation.
  sansCout = FRequetesSalles->SansCoutHoraire(salle);
  const double valeur = FRequetesSalles->GetValeurCoutHoraire(salle);
  TypeDomaine semaines;
  for (uint32_t n : relations) {
    TArticleXi_* article;
    if (FRelationsCours->ChercherArticle(n, article))
      semaines = semainesCours * (TArticle<TypeRelationCours>::Record(article).DomaineRelation * domaine);
    bool e = false;
    const int32_t secondes =
        FRequetesCours->GetDureeCoursSurDomaine(cours, semaines, avecNonPlaces, avecNonPlacables, compterFeries, e);
    estime = estime || e;
    // Seconds become hours before the hourly cost applies: 5400 seconds at a cost of 20 add 1.5 *
    // 20 = 30. A room without a cost has the value 0 and adds nothing, which sansCout lets the
    // caller tell apart from a true zero.
    total += secondes / 3600.0 * valeur;
  }
  return total;
}

double TRequetesRessourcesCours::GetCoutSalle(uint32_t salle, TypeDomaine domaine, bool avecNonPlaces,
                                              bool avecNonPlacables, bool compterFeries, bool& estime) {
  double total = 0;
  estime = false;
  for (uint32_t cours : FRequetesCours->GetCoursDeRessourceSurDomaine(salle, domaine, kTousEtats)) {
    // A parent is skipped so that the total rests on courses that are not parents.
    if (FCours->EstCoursPere(cours)) continue;
    bool sansCout = false, e = false;
    total += GetCoutCoursDansSalle(cours, domaine, salle, sansCout, avecNonPlaces, avecNonPlacables, compterFeries, e);
    // One estimated duration is enough to mark the whole total as estimated.
    estime = estime || e;
  }
  return total;
}

}  // namespace kc
