/*
 * Answers questions about three link tables: resources in courses, students in resources, and
 * child courses under parents. Each constructor declares the indexes, and a query typically fills
 * the leading fields of a key record, asks an index for the matching relation numbers, then reads
 * each record to filter it or to collect the other end of the link. Some queries return relation
 * numbers and others the numbers of the linked courses, resources or students, so callers must not
 * mix them. Date and week tests are applied after the index lookup, since no index holds them.
 */
#include "model/RelationsCours.h"

namespace kc {

namespace {

// The numbers of the index's articles whose `niveau` leading key fields are
// the key's, kept when the filter accepts their record.
template <class T, class Filtre>
std::vector<uint32_t> Filtrer(const TXiClientServeur<T>& table, TIndexComparaison<T>* index, const T& cle,
                              int32_t niveau, Filtre garder) {
  std::vector<uint32_t> r;
  // The record is dereferenced untested, so the index must list only numbers that the table still
  // holds. The result keeps the index's order.
  for (uint32_t n : index->ListeNumeros(cle, niveau))
    if (garder(*table.Donnees(n))) r.push_back(n);
  return r;
}

// Keeps the first occurrence of each value, in order.
std::vector<uint32_t> Distincts(const std::vector<uint32_t>& valeurs) {
  std::vector<uint32_t> r;
  // The set only remembers what has been seen, while the vector carries the order: 7, 3, 7 gives
  // 7, 3.
  TypeEnsembleCardinal vus;
  for (uint32_t v : valeurs)
    if (vus.Add(v)) r.push_back(v);
  return r;
}

TypeDomaine Annee() {
  TypeDomaine d;
  d.AjouterIntervalle(1, 52);
  return d;
}

}  // namespace

// --- course relations

TXiRelationCours_Base::TXiRelationCours_Base(TXiCours* cours, TXiRessource* ressources)
    : FCours(cours), FRessources(ressources) {
  // The order of the fields matters, as lookups match on leading fields: this index serves
  // searches by resource, the next one searches by course. It is not unique because a pair may
  // have several relations, told apart by NumeroOrdre, which the second index keeps distinct.
  FIndexRessourceCours = DeclarerIndex(false, {"NumeroRessource", "NumeroCours"});
  FIndexCoursRessourceOrdre = DeclarerIndex(true, {"NumeroCours", "NumeroRessource", "NumeroOrdre"});
}

void TXiRelationCours_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  // A null table just leaves its reference undeclared. The queries that read a genre or ask for
  // parent courses still use these pointers directly, so they need the tables.
  if (FCours) DeclarerReferencement("NumeroCours", FCours, false);
  if (FRessources) DeclarerReferencement("NumeroRessource", FRessources, false);
}

uint32_t TXiRelationCours_Base::GetRelation(uint32_t cours, uint32_t ressource, int32_t ordre) {
  TypeRelationCours cle;
  cle.NumeroCours = cours;
  cle.NumeroRessource = ressource;
  cle.NumeroOrdre = ordre;
  // All three fields of the unique index are set, so at most one relation can match.
  return FIndexCoursRessourceOrdre->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationCours_Base::GetRelationsDuCours(uint32_t cours) {
  return FIndexCoursRessourceOrdre->ListeNumerosDe(&TypeRelationCours::NumeroCours, cours);
}

std::vector<uint32_t> TXiRelationCours_Base::GetRelationsDeRessource(uint32_t ressource) {
  return FIndexRessourceCours->ListeNumerosDe(&TypeRelationCours::NumeroRessource, ressource);
}

TypeEnsembleCardinal TXiRelationCours_Base::GetRelationsDeCoursSelonGenre(uint32_t cours, TypeGenreRessource genre) {
  TypeEnsembleCardinal r;
  // The course relation does not store the genre, so it is looked up in the resources table for
  // each relation.
  for (uint32_t n : GetRelationsDuCours(cours))
    if (FRessources->GetGenre(Donnees(n)->NumeroRessource) == genre) r.Add(n);
  return r;
}

std::vector<uint32_t> TXiRelationCours_Base::GetRelationsDuCoursSelonGenresEtDomaine(
    uint32_t cours, TypeEnsembleGenresRessource genres, TypeDomaine domaine) {
  // Only the course is set, matching the level of 1 passed below; the other key fields keep their
  // defaults and play no part. A relation on weeks 1 to 10 is kept for weeks 10 to 12, which share
  // week 10, but not for weeks 11 to 12.
  TypeRelationCours cle;
  cle.NumeroCours = cours;
  return Filtrer(*this, FIndexCoursRessourceOrdre, cle, 1, [&](const TypeRelationCours& r) {
    return genres.Contient(FRessources->GetGenre(r.NumeroRessource)) && !r.DomaineRelation.EstDisjoint(domaine);
  });
}

void TXiRelationCours::InitialiserArticle(TypeRelationCours& record) {
  TXiRelationCours_Base::InitialiserArticle(record);
  // Set after the inherited initialisation so that these values win. A second relation for the
  // same course and resource must be given another order, or it would clash in the unique index.
  record.NumeroOrdre = 1;
  record.Persistance = TypePersistance::epBase;
}

std::vector<uint32_t> TXiRelationCours::GetRelationsRessourceCours(uint32_t cours, uint32_t ressource) {
  TypeRelationCours cle;
  cle.NumeroRessource = ressource;
  cle.NumeroCours = cours;
  // Level 2 covers the whole key of this index, so the pair's relations come back whatever their
  // NumeroOrdre.
  return FIndexRessourceCours->ListeNumeros(cle, 2);
}

int32_t TXiRelationCours::NombreRelationsRessourceCours(uint32_t cours, uint32_t ressource) {
  return static_cast<int32_t>(GetRelationsRessourceCours(cours, ressource).size());
}

uint32_t TXiRelationCours::GetRelationUnique(uint32_t cours, uint32_t ressource) {
  const std::vector<uint32_t> r = GetRelationsRessourceCours(cours, ressource);
  // 0 covers both no relation and several; NombreRelationsRessourceCours tells the two apart.
  return r.size() == 1 ? r[0] : 0;
}

std::vector<uint32_t> TXiRelationCours::GetRelationsDeRessourceSurDomaine(uint32_t ressource, TypeDomaine domaine) {
  TypeRelationCours cle;
  cle.NumeroRessource = ressource;
  return Filtrer(*this, FIndexRessourceCours, cle, 1,
                 [&](const TypeRelationCours& r) { return !r.DomaineRelation.EstDisjoint(domaine); });
}

std::vector<uint32_t> TXiRelationCours::GetRelationsDeRessourceSurAnnee(uint32_t ressource) {
  // A relation with no week between 1 and 52 is left out, so this can return fewer relations than
  // GetRelationsDeRessource.
  return GetRelationsDeRessourceSurDomaine(ressource, Annee());
}

std::vector<uint32_t> TXiRelationCours::GetCoursNonPeresDeRessource(uint32_t ressource) {
  std::vector<uint32_t> r;
  for (uint32_t n : GetRelationsDeRessource(ressource)) {
    const uint32_t cours = Donnees(n)->NumeroCours;
    // Pushes the course number, not the relation number n.
    if (!FCours->EstCoursPere(cours)) r.push_back(cours);
  }
  return r;
}

TypeDomaine TXiRelationCours::GetDomaineRelation(uint32_t cours, uint32_t ressource) {
  TypeDomaine d;
  // Weeks add up over the pair's relations: one on weeks 1 to 5 and another on 4 to 8 give 1 to 8.
  for (uint32_t n : GetRelationsRessourceCours(cours, ressource)) d.AjouterDomaine(Donnees(n)->DomaineRelation);
  return d;
}

TypeCardinalDomaineDynArray TXiRelationCours::GetRelationsEtDomaines(uint32_t cours, uint32_t ressource) {
  TypeEnsembleCardinalDomaine e;
  for (uint32_t n : GetRelationsRessourceCours(cours, ressource))
    e.Add(TypeCardinalDomaine::Creer(n, Donnees(n)->DomaineRelation));
  return e.Items();
}

// --- resource-student relations

bool RelationCouvreDate(const TypeRelationRessourceEleve& relation, TDateTime date) {
  // A default date is the zero that marks an open side. Both ends are inclusive: a relation from
  // day 10 to day 20 covers 10 and 20 but not 21, and with no entry date it covers everything up
  // to 20.
  const TDateTime zero;
  return (relation.DateEntree == zero || relation.DateEntree <= date) &&
         (relation.DateSortie == zero || date <= relation.DateSortie);
}

bool RelationRencontrePeriode(const TypeRelationRessourceEleve& relation, TDateTime debut, TDateTime fin) {
  const TDateTime zero;
  // Both periods are open towards the past, so they share the earliest dates whatever their ends.
  if (relation.DateEntree == zero && debut == zero) return true;
  if (RelationCouvreDate(relation, debut)) return true;
  // The relation does not cover the start of the window, so they can only meet if it begins inside
  // it. For a relation from 10 to 20, window 15 to 30 was accepted above, window 5 to 15 is
  // accepted here as 5 <= 10 <= 15, and window 21 to 30 fails.
  return (debut == zero || relation.DateEntree >= debut) && (fin == zero || relation.DateEntree <= fin);
}

TXiRelationRessourceEleve_Base::TXiRelationRessourceEleve_Base(TXiEleve* eleves, TXiRessource* ressources)
    : FEleves(eleves), FRessources(ressources) {
  // None of these indexes is unique: a student may leave a resource and enter it again, which
  // makes two relations for the same pair with different dates.
  FIndexGenreRessourceEleve = DeclarerIndex(false, {"GenreRessource", "NumeroRessource", "NumeroEleve"});
  FIndexEleveGenreRessource = DeclarerIndex(false, {"NumeroEleve", "GenreRessource", "NumeroRessource"});
  FIndexEleveRessource = DeclarerIndex(false, {"NumeroEleve", "NumeroRessource"});
  FIndexGenreEleve = DeclarerIndex(false, {"GenreRessource", "NumeroEleve"});
  FIndexRessource = DeclarerIndex(false, {"NumeroRessource"});
}

void TXiRelationRessourceEleve_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  if (FEleves) DeclarerReferencement("NumeroEleve", FEleves, false);
  if (FRessources) DeclarerReferencement("NumeroRessource", FRessources, false);
}

std::vector<uint32_t> TXiRelationRessourceEleve_Base::GetRelationsDeEleve(uint32_t eleve) {
  // Going through the student and resource index groups the relations by resource, and the
  // resource lists built from this method inherit that order.
  return FIndexEleveRessource->ListeNumerosDe(&TypeRelationRessourceEleve::NumeroEleve, eleve);
}

std::vector<uint32_t> TXiRelationRessourceEleve_Base::GetRelationsDeRessourceEleves(uint32_t ressource) {
  return FIndexRessource->ListeNumerosDe(&TypeRelationRessourceEleve::NumeroRessource, ressource);
}

std::vector<uint32_t> TXiRelationRessourceEleve_Base::GetRelationsEleveRessource(uint32_t eleve, uint32_t ressource) {
  TypeRelationRessourceEleve cle;
  cle.NumeroEleve = eleve;
  cle.NumeroRessource = ressource;
  // Dates are not part of this index, so callers cannot count on the relations coming in order of
  // entry.
  return FIndexEleveRessource->ListeNumeros(cle, 2);
}

std::vector<uint32_t> TXiRelationRessourceEleve_Base::GetRessourcesDeEleve(uint32_t eleve,
                                                                          TypeEnsembleGenresRessource genres) {
  std::vector<uint32_t> r;
  for (uint32_t n : GetRelationsDeEleve(eleve)) {
    const TypeRelationRessourceEleve* rel = Donnees(n);
    // Tests the genre kept in the link itself, without asking the resources table.
    if (genres.Contient(rel->GenreRessource)) r.push_back(rel->NumeroRessource);
  }
  return Distincts(r);
}

std::vector<uint32_t> TXiRelationRessourceEleve_Base::GetToutesRessourcesDeEleve(uint32_t eleve) {
  std::vector<uint32_t> r;
  for (uint32_t n : GetRelationsDeEleve(eleve)) r.push_back(Donnees(n)->NumeroRessource);
  return Distincts(r);
}

TypeEnsembleCardinal TXiRelationRessourceEleve_Base::GetElevesDeRessource(uint32_t ressource) {
  TypeRelationRessourceEleve cle;
  // The key takes the genre from the resources table, so a link stored under a different genre is
  // not found here, though GetRelationsDeRessourceEleves, which searches by resource alone, would
  // list it.
  cle.GenreRessource = FRessources->GetGenre(ressource);
  cle.NumeroRessource = ressource;
  TypeEnsembleCardinal r;
  for (uint32_t n : FIndexGenreRessourceEleve->ListeNumeros(cle, 2)) r.Add(Donnees(n)->NumeroEleve);
  return r;
}

void TXiRelationRessourceEleve_Base::GetClassesDeEleve(uint32_t eleve, TypeEnsembleCardinal& classes) {
  classes.Clear();
  TypeRelationRessourceEleve cle;
  cle.NumeroEleve = eleve;
  cle.GenreRessource = TypeGenreRessource::Classe;
  // Dates are not looked at: classes the student has left, or has yet to enter, are included.
  for (uint32_t n : FIndexEleveGenreRessource->ListeNumeros(cle, 2)) classes.Add(Donnees(n)->NumeroRessource);
}

void TXiRelationRessourceEleve::InitialiserArticle(TypeRelationRessourceEleve& record) {
  TXiRelationRessourceEleve_Base::InitialiserArticle(record);
  // Replaces the Professeur that a bare record starts with.
  record.GenreRessource = TypeGenreRessource::Classe;
}

uint32_t TXiRelationRessourceEleve::GetRelationALaDate(uint32_t eleve, uint32_t ressource, TDateTime date) {
  // If periods overlap, the answer is the first in index order, not the one entered earliest.
  for (uint32_t n : GetRelationsEleveRessource(eleve, ressource))
    if (RelationCouvreDate(*Donnees(n), date)) return n;
  return 0;
}

uint32_t TXiRelationRessourceEleve::GetRelationSuivante(uint32_t eleve, uint32_t ressource, TDateTime date) {
  uint32_t suivante = 0;
  TDateTime entree;
  for (uint32_t n : GetRelationsEleveRessource(eleve, ressource)) {
    const TypeRelationRessourceEleve* r = Donnees(n);
    // The entry must be strictly after the date, so a relation starting that very day is not
    // "next". For date 10 and entries 5, 30, 20, the 5 is skipped, 30 is taken, then 20 replaces
    // it. The entree variable is compared only once a candidate has set it.
    if (r->DateEntree > date && (suivante == 0 || r->DateEntree < entree)) {
      suivante = n;
      entree = r->DateEntree;
    }
  }
  return suivante;
}

TypeEnsembleCardinal TXiRelationRessourceEleve::GetRelationsEleveRessourceSurPeriode(uint32_t eleve,
                                                                                     uint32_t ressource,
                                                                                     TDateTime debut, TDateTime fin) {
  TypeEnsembleCardinal r;
  for (uint32_t n : GetRelationsEleveRessource(eleve, ressource))
    if (RelationRencontrePeriode(*Donnees(n), debut, fin)) r.Add(n);
  return r;
}

TypeEnsembleCardinal TXiRelationRessourceEleve::GetRessourcesDeEleveSurPeriode(uint32_t eleve, TDateTime debut,
                                                                               TDateTime fin) {
  TypeEnsembleCardinal r;
  for (uint32_t n : GetRelationsDeEleve(eleve)) {
    const TypeRelationRessourceEleve* rel = Donnees(n);
    // Collects resources, not relations: two stays in the same resource within the period give a
    // single entry.
    if (RelationRencontrePeriode(*rel, debut, fin)) r.Add(rel->NumeroRessource);
  }
  return r;
}

// --- course parenthood

TXiRelationParenteCours_Base::TXiRelationParenteCours_Base(TXiCours* cours) : FCours(cours) {
  FIndexPereFils = DeclarerIndex(false, {"NumeroCoursPere", "NumeroCoursFils"});
  // Uniqueness on the child alone is what limits a course to one parent, and GetCoursPere relies
  // on it to take a single answer.
  FIndexFils = DeclarerIndex(true, {"NumeroCoursFils"});
}

void TXiRelationParenteCours_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  if (!FCours) return;
  // Both ends refer to the courses table, so each field needs its own declaration for a course to
  // be known as referenced in either role.
  DeclarerReferencement("NumeroCoursFils", FCours, false);
  DeclarerReferencement("NumeroCoursPere", FCours, false);
}

std::vector<uint32_t> TXiRelationParenteCours::GetCoursFils(uint32_t pere) {
  std::vector<uint32_t> r;
  // Follows one level only: the children of a child are not included.
  for (uint32_t n : FIndexPereFils->ListeNumerosDe(&TypeRelationParenteCours::NumeroCoursPere, pere))
    r.push_back(Donnees(n)->NumeroCoursFils);
  return r;
}

uint32_t TXiRelationParenteCours::GetCoursPere(uint32_t fils) {
  TypeRelationParenteCours cle;
  cle.NumeroCoursFils = fils;
  // The search result goes to Donnees unchecked; the null test on the next line is what turns a
  // course without a parent into 0.
  const TypeRelationParenteCours* r = Donnees(FIndexFils->ChercherNumero(cle));
  return r ? r->NumeroCoursPere : 0;
}

}  // namespace kc
