/*
 * Walks the relations that tie resources, courses and rooms together, to list them, call back on
 * them or count them. The course walks read a relation index in its order, fold the runs of a room
 * group, test the weeks, then fill a vector or call back. The current records of the tables are
 * shared state: they give the callback walks their starting point and tell the callback what it is
 * called for. Those walks therefore fix their list of numbers before the first call and hold
 * cursor guards. The associated resources are gathered by genre instead, partly from the link
 * cache.
 */
#include "placement/CoursDeRessource.h"

#include <algorithm>
#include <array>

#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ParametresTemps.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "placement/GardesCurseurs.h"

namespace kc {

namespace {


// NombreSalles counts for a room alone: a room at 1 is a plain room, and another genre is no group
// whatever the field holds.
bool EstGroupeDeSalles(const TypeRessource& r) { return r.Genre == TypeGenreRessource::Salle && r.NombreSalles > 1; }

// One relation, or a room group's run of relations to one course: the last
// relation and the union of the weeks.
struct TypeRelationRetenue {
  // For a merged run this is the relation a walk makes current, so the earlier ones of the run are
  // never reached through it.
  uint32_t Relation = 0;
  uint32_t Cours = 0;
  TypeDomaine Semaines;
};

// The relations of the resource in (resource, course) order, runs merged for
// a room group unless room by room.
std::vector<TypeRelationRetenue> RelationsDeRessource(TBaseXiKC* base, uint32_t ressource, bool groupe,
                                                      bool parSalle) {
  TXiRelationCours* relations = base->XiRelationCours();
  // The merge below compares neighbours, so it relies on this index giving the relations to one
  // course side by side.
  const std::vector<uint32_t> numeros =
      relations->FIndexRessourceCours->ListeNumerosDe(&TypeRelationCours::NumeroRessource, ressource);
  std::vector<TypeRelationRetenue> r;
  for (size_t i = 0; i < numeros.size(); ++i) {
    const TypeRelationCours* rel = relations->Donnees(numeros[i]);
    if (!rel) continue;
    TypeRelationRetenue retenue{numeros[i], rel->NumeroCours, rel->DomaineRelation};
    // The inner loop moves i itself, so the outer loop resumes after the run. Relations 10, 11 and
    // 12 to courses 5, 5 and 8, on weeks 1, 2 and 3, give relation 11 for course 5 on weeks 1 and
    // 2, then relation 12 for course 8 on week 3.
    if (groupe && !parSalle)
      while (i + 1 < numeros.size()) {
        const TypeRelationCours* suivante = relations->Donnees(numeros[i + 1]);
        // A number without record also ends the run; the outer loop then skips it, and a later
        // relation to the same course opens a new entry.
        if (!suivante || suivante->NumeroCours != rel->NumeroCours) break;
        retenue.Relation = numeros[++i];
        retenue.Semaines = retenue.Semaines + suivante->DomaineRelation;
      }
    r.push_back(retenue);
  }
  return r;
}

// The weeks test of a relation (steps 4 and 6 of the walk).
bool SemainesRetenues(const TypeDomaine& semaines, bool toutesSemaines, const TypeDomaine& jours) {
  // The flag is tested first, so with toutesSemaines even a relation without any week is kept.
  return toutesSemaines || !(semaines * jours).EstVide();
}

}  // namespace

std::vector<uint32_t> ListeCoursDeRessourceNumero(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, bool AParSalle,
                                                  bool AToutesSemaines, const TypeDomaine& AJours) {
  std::vector<uint32_t> r;
  // No relation can meet an empty set of weeks, so the index is not read at all.
  if (!AToutesSemaines && AJours.EstVide()) return r;
  const TypeRessource* ressource = ABaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (!ressource) return r;
  TXiCours* cours = ABaseXi->XiCours();
  for (const TypeRelationRetenue& rel :
       RelationsDeRessource(ABaseXi, ANumeroRessource, EstGroupeDeSalles(*ressource), AParSalle)) {
    if (!SemainesRetenues(rel.Semaines, AToutesSemaines, AJours)) continue;
    const TypeCours* c = cours->Donnees(rel.Cours);
    if (!c) continue;
    // The three sets must share a week, not just meet two by two. With the relation on weeks 1 and
    // 2, the course's potential weeks 2 and 3 and AJours at week 1, the test above passes and this
    // one drops the course.
    if (!SemainesRetenues(rel.Semaines * c->DomainePotentiel, AToutesSemaines, AJours)) continue;
    r.push_back(rel.Cours);
  }
  return r;
}

bool PourChaqueCoursDeRessource(TBaseXiKC* ABaseXi, const TypeRappelCoursDeRessource& ARappel, bool AParSalle,
                                bool AToutesSemaines, const TypeDomaine& AJours) {
  if (!AToutesSemaines && AJours.EstVide()) return false;
  TXiRessource* ressources = ABaseXi->XiRessource();
  TXiRelationCours* relations = ABaseXi->XiRelationCours();
  TXiCours* cours = ABaseXi->XiCours();
  // The number is noted before anything moves: it tells which relations to take, checks them later
  // and brings the resource back after each call.
  const uint32_t ressource = ressources->Courant()->NumeroCourant();
  const TypeRessource* r = ressources->Donnees(ressource);
  if (!r) return false;
  // The resource's relations are taken once: a callback may change them.
  const std::vector<TypeRelationRetenue> retenues =
      RelationsDeRessource(ABaseXi, ressource, EstGroupeDeSalles(*r), AParSalle);
  // Declared in this order, the guards put the resource back last.
  TRetourSurArticle<TXiRessource> retourRessource(ressources, ressource);
  // Locals are destroyed in reverse order: the courses' cursor goes back first, then the
  // relations', then the resource, on every exit.
  TGardeCurseur<TXiRelationCours> gardeRelations(relations);
  TGardeCurseur<TXiCours> gardeCours(cours);
  bool reponse = false;
  for (const TypeRelationRetenue& rel : retenues) {
    // An earlier callback may have removed this relation, or left its number to another resource;
    // the two tests skip both cases.
    if (!relations->Courant()->Acceder(rel.Relation)) continue;
    if (relations->Courant()->Fenetre().NumeroRessource != ressource) continue;
    // The order of the tests matters: the course must be made current before its window is read.
    // The relation's weeks are those noted at the start, while the potential weeks are read at
    // this moment.
    if (SemainesRetenues(rel.Semaines, AToutesSemaines, AJours) && cours->Courant()->Acceder(rel.Cours) &&
        SemainesRetenues(rel.Semaines * cours->Courant()->Fenetre().DomainePotentiel, AToutesSemaines, AJours))
      reponse = ARappel(ABaseXi);
    // The callback may have moved the resource. This stands before the break so that a stopped
    // walk puts it back too.
    ressources->Courant()->Acceder(ressource);
    if (reponse) break;
  }
  return reponse;
}

bool PourChaqueRessourceDuCours(TBaseXiKC* ABaseXi, const TypeRappelRessourceDuCours& ARappel, bool AParSalle,
                                bool AToutesSemaines, const TypeDomaine& AJours) {
  if (!AToutesSemaines && AJours.EstVide()) return false;
  TXiRessource* ressources = ABaseXi->XiRessource();
  TXiRelationCours* relations = ABaseXi->XiRelationCours();
  TXiCours* cours = ABaseXi->XiCours();
  const uint32_t numeroCours = cours->Courant()->NumeroCourant();
  // Both guards come before the collection, since the loop that collects already moves the
  // resources' cursor.
  TGardeCurseur<TXiRelationCours> gardeRelations(relations);
  TGardeCurseur<TXiRessource> gardeRessources(ressources);
  // The relations are collected before the first call: a callback may
  // change them.
  const std::vector<uint32_t> numeros =
      relations->FIndexCoursRessourceOrdre->ListeNumerosDe(&TypeRelationCours::NumeroCours, numeroCours);
  std::vector<uint32_t> collectees;
  for (size_t i = 0; i < numeros.size(); ++i) {
    const TypeRelationCours* rel = relations->Donnees(numeros[i]);
    // The week test applies to the relation that would open a run. With a group's relations 20, 21
    // and 22 on weeks 1, 2 and 3 and AJours at week 2, 20 is dropped and 21 opens the run, which
    // ends at 22: AParSalle gives 21 and 22, otherwise 22 alone.
    if (!rel || (!AToutesSemaines && (rel->DomaineRelation * AJours).EstVide())) continue;
    ressources->Courant()->Acceder(rel->NumeroRessource);
    const TypeRessource* r = ressources->Donnees(rel->NumeroRessource);
    if (r && EstGroupeDeSalles(*r)) {
      // The run of the room group's relations to the course, without
      // further week test.
      size_t fin = i;
      while (fin + 1 < numeros.size()) {
        const TypeRelationCours* suivante = relations->Donnees(numeros[fin + 1]);
        if (!suivante || suivante->NumeroRessource != rel->NumeroRessource) break;
        ++fin;
      }
      if (AParSalle)
        for (size_t j = i; j <= fin; ++j) collectees.push_back(numeros[j]);
      else
        collectees.push_back(numeros[fin]);
      // The loop's increment then lands after the run; without this the remaining relations of the
      // group would be collected again.
      i = fin;
    } else {
      collectees.push_back(numeros[i]);
    }
  }
  bool reponse = false;
  for (uint32_t numero : collectees) {
    // The stop is tested at the head of the next pass, once the guard of the previous pass has put
    // the course back.
    if (reponse) break;
    if (!relations->Courant()->Acceder(numero)) continue;
    ressources->Courant()->Acceder(relations->Courant()->Fenetre().NumeroRessource);
    // Declared inside the loop, this guard ends with each pass, so the course is current again
    // before the next relation, even when the callback throws.
    TRetourSurArticle<TXiCours> retourCours(cours, numeroCours);
    reponse = ARappel(ABaseXi);
  }
  return reponse;
}

TypeEnsembleCardinal SallesDeLaRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource,
                                         TypeOptionsRessourcesAssociees AOptions) {
  TypeEnsembleCardinal r;
  // The resource itself is in the set whatever the options and whatever its genre.
  r.Add(ANumeroRessource);
  TRequetesSalles* salles = ABaseXi->RequetesSalles();
  const bool groupe = salles->EstGroupeDeSalles(ANumeroRessource);
  // Each option serves one kind of room: ORA_SallesLiees on a room group, or ORA_SallesDuGroupe on
  // a plain room, adds nothing.
  if (((AOptions & ORA_SallesDuGroupe) && groupe) || ((AOptions & ORA_SallesLiees) && !groupe))
    for (uint32_t s : salles->GetSallesDuGroupe(ANumeroRessource)) r.Add(s);
  return r;
}

void IntervallesRessourcesAssociees(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource,
                                    TypeOptionsRessourcesAssociees AOptions,
                                    const TIntervalDatetimeDynArray& AIntervalles,
                                    TypeListeCardinalArrayOfInterval& AListe) {
  // Cleared before the lookup, so an unknown number leaves an empty list and not the caller's
  // former entries.
  AListe.Clear();
  const TypeRessource* r = ABaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (!r) return;
  const TIntervalDatetimeDynArray annee = ABaseXi->ParametresTemps()->GetIntervalleAnnee();
  TCacheLiens* cache = GetCacheLiens(ABaseXi);
  TRequetesRessources* requetes = ABaseXi->RequetesRessources();
  // Adds the resource for the whole year, whatever AIntervalles holds. Nothing here looks for an
  // earlier entry, so two TD of one class in a grouping each bring their parent.
  auto ajouter = [&](uint32_t numero) {
    TypeCardinalArrayOfTInterval e;
    e.Init(numero, annee);
    AListe.Append(e);
  };
  // memeClasse sets two opposite flags of the cache call, so one call asks for links of the same
  // class or of other classes, never both.
  auto liens = [&](uint32_t numero, bool memeClasse) {
    if (!cache) return;
    TypeListeCardinalArrayOfInterval l;
    cache->ListeRessourcesIntervallesDatesLiensDeRessource(numero, AIntervalles, memeClasse, !memeClasse, l);
    AListe.Append(l.Items());
  };
  auto tdEtOptions = [&](uint32_t classe) {
    TypeEnsembleCardinal groupes;
    ABaseXi->RequetesClasses()->GetTDEtOptions(classe, groupes);
    for (uint32_t g : groupes.Items()) ajouter(g);
  };
  const bool memeClasse = AOptions & ORA_LiensMemeClasse;
  const bool autresClasses = AOptions & ORA_LiensAutresClasses;
  // A genre without a case leaves the list empty. The options play no part for a teacher, and
  // AIntervalles none for a room.
  switch (r->Genre) {
    case TypeGenreRessource::Professeur:
      ajouter(ANumeroRessource);
      break;
    case TypeGenreRessource::Groupe: {
      ajouter(ANumeroRessource);
      // Without a link option the members are not even read: the grouping stands alone in the
      // list.
      if (!memeClasse && !autresClasses) break;
      const uint32_t groupe[] = {ANumeroRessource};
      std::vector<uint32_t> membres = requetes->GetRessourcesLiees(groupe);
      // std::unique drops equal neighbours only, hence the sort; a member listed twice would
      // otherwise be added twice with its links.
      std::sort(membres.begin(), membres.end());
      membres.erase(std::unique(membres.begin(), membres.end()), membres.end());
      if (memeClasse)
        for (uint32_t m : membres) {
          ajouter(m);
          // A member that is a class brings its TD and options and asks for no link of the same
          // class; another member brings its parent and its links within the class.
          if (ABaseXi->XiRessource()->GetGenre(m) == TypeGenreRessource::Classe) {
            tdEtOptions(m);
          } else {
            ajouter(requetes->GetRessourceParente(m));
            liens(m, true);
          }
        }
      // The members are not added here: with ORA_LiensAutresClasses alone, the list holds the
      // grouping and the links of its members.
      if (autresClasses)
        for (uint32_t m : membres) liens(m, false);
      break;
    }
    case TypeGenreRessource::Classe:
      ajouter(ANumeroRessource);
      // A class takes its TD and options without any option being set, and ORA_LiensMemeClasse
      // changes nothing for it.
      tdEtOptions(ANumeroRessource);
      if (autresClasses) liens(ANumeroRessource, false);
      break;
    case TypeGenreRessource::TD:
    case TypeGenreRessource::Option:
      ajouter(ANumeroRessource);
      ajouter(requetes->GetRessourceParente(ANumeroRessource));
      if (memeClasse) liens(ANumeroRessource, true);
      if (autresClasses) liens(ANumeroRessource, false);
      break;
    case TypeGenreRessource::Salle:
      for (uint32_t s : SallesDeLaRessource(ABaseXi, ANumeroRessource, AOptions).Items()) ajouter(s);
      break;
  }
}

TypeEnsembleCardinal RessourcesAssocieesSurLAnnee(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource,
                                                  TypeOptionsRessourcesAssociees AOptions) {
  TypeListeCardinalArrayOfInterval liste;
  // The year is also passed as AIntervalles, so links are sought over the whole year. Several
  // entries for one resource become one number in the set.
  IntervallesRessourcesAssociees(ABaseXi, ANumeroRessource, AOptions, ABaseXi->ParametresTemps()->GetIntervalleAnnee(),
                                 liste);
  TypeEnsembleCardinal r;
  for (int32_t i = 0; i < liste.Count(); ++i) r.Add(liste[i].Numero);
  return r;
}

namespace {

// The room to room relations whose first resource is the room, by
// increasing second resource.
std::vector<uint32_t> RelationsSalleASalle(TBaseXiKC* base, uint32_t salle) {
  // The key fills the first three columns of the index and 3 is passed, which leaves
  // NumeroRessource2 free.
  TypeRelationRessources cle;
  cle.GenreRessource1 = TypeGenreRessource::Salle;
  cle.NumeroRessource1 = salle;
  cle.GenreRessource2 = TypeGenreRessource::Salle;
  return base->XiRelationRessources()->FIndexGenre1Numero1Genre2Numero2->ListeNumeros(cle, 3);
}

}  // namespace

bool PourChaqueSalleDeRessource(TBaseXiKC* ABaseXi, const TypeRappelSalleDeRessource& ARappel) {
  TXiRessource* ressources = ABaseXi->XiRessource();
  TXiRelationRessources* relations = ABaseXi->XiRelationRessources();
  const uint32_t ressource = ressources->Courant()->NumeroCourant();
  if (ressource == 0) return false;
  // Declared in this order, the guards put the resource back last.
  TRetourSurArticle<TXiRessource> retourRessource(ressources, ressource);
  TGardeCurseur<TXiRelationRessources> gardeRelations(relations);
  bool reponse = false;
  // The list is built once, before the first call, and each relation is reached by number, so the
  // callback may move the relations' cursor.
  for (uint32_t numero : RelationsSalleASalle(ABaseXi, ressource)) {
    if (!relations->Courant()->Acceder(numero)) continue;
    const uint32_t salle = relations->Courant()->Fenetre().NumeroRessource2;
    // A room related to itself, or whose record cannot be made current, is passed over without a
    // call.
    if (salle == ressource || !ressources->Courant()->Acceder(salle)) continue;
    reponse = ARappel(ABaseXi);
    if (reponse) break;
  }
  return reponse;
}

// The answer is false so that the walk goes on to its end. The set is an extra argument, so a
// caller has to bind it to use this as a callback.
bool AjouterRessourceCourante(TBaseXiKC* ABaseXi, TypeEnsembleCardinal& AEnsemble) {
  const uint32_t ressource = ABaseXi->XiRessource()->Courant()->NumeroCourant();
  if (ressource != 0) AEnsemble.Add(ressource);
  return false;
}

bool CoursAtteintRessource(TBaseXiKC* ABaseXi, int32_t AForme, uint32_t ANumeroRessource, uint32_t ANumeroCours,
                           const TypeDomaine& ASemaines, std::span<const uint32_t> ARessources) {
  TypeEnsembleCardinal passage;
  passage.AddNotSorted(ARessources);
  const TypeEnsembleGenresRessource genres = TousGenresRessource();
  // Stays empty for an unknown form or a number without record, and the function then answers
  // false.
  TypeEnsembleCardinal duCours;
  if (AForme == FCA_Cours) {
    if (ABaseXi->XiCours()->Donnees(ANumeroCours))
      duCours.AddNotSorted(ABaseXi->RequetesCours()->GetRessourcesDuCours(ANumeroCours, ASemaines, genres, false));
  } else if (AForme == FCA_CoursAnnule) {
    if (ABaseXi->XiAnnulationCours()->Donnees(ANumeroCours))
      duCours.AddNotSorted(ABaseXi->RequetesAnnulationCours()->GetRessourcesAnnulation(ANumeroCours, ASemaines, genres));
  }
  TXiRessource* ressources = ABaseXi->XiRessource();
  auto estPartie = [&](uint32_t numero) {
    const TypeRessource* r = ressources->Donnees(numero);
    return r && (r->Genre == TypeGenreRessource::Classe || r->Genre == TypeGenreRessource::TD ||
                 r->Genre == TypeGenreRessource::Option);
  };
  TCacheLiens* cache = GetCacheLiens(ABaseXi);
  for (uint32_t y : duCours.Items()) {
    if (!passage.Contains(y)) continue;
    // One of these is enough to answer true without looking at dates: either side is no class, TD
    // or option, there is no cache, or the cache has no link between the two.
    if (!estPartie(y) || !estPartie(ANumeroRessource) || !cache ||
        !cache->LesRessourcesSuivantesSontLiees(y, ANumeroRessource))
      return true;
    const TIntervalDatetimeDynArray dates = IntersecterIntervalles(
        cache->GetIntervallesPartiesLiees(y, ANumeroRessource),
        TMethodesDomaineKC::DomaineEnIntervallesDeDates(ASemaines, ABaseXi->ParametresTemps()->GetPremiereDate()));
    // duCours is filled for two forms only, so anything but FCA_Cours is a cancelled course here.
    // A linked resource without session on these dates does not end the search: the next one is
    // tried.
    const bool seance =
        AForme == FCA_Cours
            ? ABaseXi->RequetesCours()->CoursRessourceDansIntervalles(ANumeroCours, y, dates)
            : ABaseXi->RequetesAnnulationCours()->AnnulationRessourceDansIntervalles(ANumeroCours, y, dates);
    if (seance) return true;
  }
  return false;
}

int32_t NombreSallesLieesRessourceCourante(TBaseXiKC* ABaseXi) {
  const uint32_t ressource = ABaseXi->XiRessource()->Courant()->NumeroCourant();
  if (ressource == 0) return 0;
  TypeRelationRessources cle;
  cle.GenreRessource1 = TypeGenreRessource::Salle;
  cle.NumeroRessource1 = ressource;
  cle.GenreRessource2 = TypeGenreRessource::Salle;
  TXiRelationRessources* relations = ABaseXi->XiRelationRessources();
  int32_t n = 0;
  // Relations are counted, less the one to the room itself: for room 7 with second resources 4, 7
  // and 9, the answer is 2.
  for (uint32_t numero : relations->FIndexGenre1Numero1Genre2Numero2->ListeNumeros(cle, 3))
    if (relations->Donnees(numero)->NumeroRessource2 != ressource) ++n;
  return n;
}

int32_t PicOccupationRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, int32_t ADernierePlace) {
  // A negative bound leaves no place to count and must not reach the sizing of the counters below.
  if (ADernierePlace < 0) return 0;
  TXiRelationCours* relations = ABaseXi->XiRelationCours();
  TXiCours* cours = ABaseXi->XiCours();
  std::array<std::vector<int32_t>, 52> compte;
  int32_t pic = 0;
  for (uint32_t numero :
       relations->FIndexRessourceCours->ListeNumerosDe(&TypeRelationCours::NumeroRessource, ANumeroRessource)) {
    const TypeRelationCours* rel = relations->Donnees(numero);
    const TypeCours* c = rel ? cours->Donnees(rel->NumeroCours) : nullptr;
    // A relation counts only when its course exists, is placed and is no parent.
    if (!c || c->ParenteCours == TypeParenteCours::CoursPere || !EstEtatPlace(c->Etat)) continue;
    const TypeDomaine semaines = c->DomaineCours * rel->DomaineRelation;
    for (int32_t w = 1; w <= 52; ++w) {
      if (!semaines.Contient(w)) continue;
      std::vector<int32_t>& places = compte[static_cast<size_t>(w - 1)];
      // The counters of a week are made when a first course falls in it; unused weeks stay empty.
      if (places.empty()) places.assign(static_cast<size_t>(ADernierePlace) + 1, 0);
      // Places outside 0 to ADernierePlace are cut off. A course at place 3 with duration 2 counts
      // at 3 and 4; another at place 4 in the same week brings place 4 to 2, and the peak with it.
      // Relations are not merged here, so two to one course in one week count 2.
      for (int32_t p = std::max(c->Place, 0); p < c->Place + c->Duree && p <= ADernierePlace; ++p)
        pic = std::max(pic, ++places[static_cast<size_t>(p)]);
    }
  }
  return pic;
}

}  // namespace kc
