/*
 * Answers how resources are linked to each other and to courses, from the relation tables, the
 * partitions and the link cache. RessourcesLiees gathers the resources tied to one resource
 * according to its kind, and DomaineRessourcesDansCours builds on it to find the weeks a set of
 * resources spends in a course. Many lookups read records by number and leave the tables' current
 * records alone. ExisteRelationRessources and the two Acceder functions are different: on success
 * they leave the record they found current, and callers may rely on that.
 * PourChaqueMembreDuRegroupement hands each member to its callback as the current resource.
 */
#include "placement/RelationsRessources.h"

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "model/RequetesRessources.h"
#include "placement/CacheLiens.h"
#include "placement/CoursDeRessource.h"
#include "placement/GardesCurseurs.h"

namespace kc {

namespace {



// The relation from the first resource to the second; 0 when none.
uint32_t RelationDe(TBaseXiKC* base, uint32_t premiere, uint32_t seconde) {
  // The index key holds the kinds as well as the numbers, so both records must be found before a
  // search is possible. The order matters: a relation stored from the second to the first is not
  // found here.
  TXiRessource* ressources = base->XiRessource();
  const TypeRessource* r1 = ressources->Donnees(premiere);
  const TypeRessource* r2 = ressources->Donnees(seconde);
  if (!r1 || !r2) return 0;
  TypeRelationRessources cle;
  cle.GenreRessource1 = r1->Genre;
  cle.NumeroRessource1 = premiere;
  cle.GenreRessource2 = r2->Genre;
  cle.NumeroRessource2 = seconde;
  const std::vector<uint32_t> n = base->XiRelationRessources()->FIndexGenre1Numero1Genre2Numero2->ListeNumeros(cle, 4);
  return n.empty() ? 0 : n.front();
}

// The relations from the resource to those of the genre, by second number.
std::vector<uint32_t> RelationsVersGenre(TBaseXiKC* base, uint32_t ressource, TypeGenreRessource genre1,
                                         TypeGenreRessource genre2) {
  TypeRelationRessources cle;
  cle.GenreRessource1 = genre1;
  cle.NumeroRessource1 = ressource;
  cle.GenreRessource2 = genre2;
  // The 3 limits the comparison to the first three key fields, since the second number is left
  // unset; RelationDe compares all four.
  return base->XiRelationRessources()->FIndexGenre1Numero1Genre2Numero2->ListeNumeros(cle, 3);
}

// The links of the cache of the resource, added to the set.
void AjouterLiens(TBaseXiKC* base, uint32_t ressource, bool memeClasse, TypeEnsembleCardinal& numeros) {
  TCacheLiens* cache = GetCacheLiens(base);
  if (!cache) return;
  // The links are collected apart and then added, so what the caller has already gathered in the
  // set stays there. Without a cache nothing is added.
  TypeEnsembleCardinal liens;
  // The two switches are always opposite, so one call brings either the links within the class or
  // those with other classes. A caller that wants both calls twice.
  cache->ListeRessourcesLieesDeRessourceNumero(ressource, memeClasse, liens, !memeClasse);
  numeros.Add(std::span<const uint32_t>(liens.Items()));
}

void AjouterTDEtOptions(TBaseXiKC* base, uint32_t classe, TypeEnsembleCardinal& numeros) {
  TypeEnsembleCardinal groupes;
  base->RequetesClasses()->GetTDEtOptions(classe, groupes);
  numeros.Add(std::span<const uint32_t>(groupes.Items()));
}

}  // namespace

// Besides answering, makes the relation found the current one. When there is none, the current
// relation does not move.
bool ExisteRelationRessources(TBaseXiKC* ABase, uint32_t ANumeroRessource1, uint32_t ANumeroRessource2) {
  const uint32_t relation = RelationDe(ABase, ANumeroRessource1, ANumeroRessource2);
  return relation != 0 && ABase->XiRelationRessources()->Courant()->Acceder(relation);
}

// Looks in both directions and answers true when either exists, so a caller must still test each
// number for 0 before using it.
bool RelationsRessources(TBaseXiKC* ABase, uint32_t ANumeroRessource1, uint32_t ANumeroRessource2,
                         uint32_t& ARelation12, uint32_t& ARelation21) {
  ARelation12 = RelationDe(ABase, ANumeroRessource1, ANumeroRessource2);
  ARelation21 = RelationDe(ABase, ANumeroRessource2, ANumeroRessource1);
  return ARelation12 != 0 || ARelation21 != 0;
}

bool RessourceLieeUnique(TBaseXiKC* ABase, uint32_t ANumeroRessource, TypeGenreRessource AGenre,
                         uint32_t& ANumeroLie) {
  const TypeRessource* r = ABase->XiRessource()->Donnees(ANumeroRessource);
  // The kind serves for both ends of the search key, so a resource of another kind is turned away
  // at once.
  if (!r || r->Genre != AGenre) return false;
  TXiRelationRessources* relations = ABase->XiRelationRessources();
  int trouvees = 0;
  for (uint32_t numero : RelationsVersGenre(ABase, ANumeroRessource, AGenre, AGenre)) {
    const uint32_t seconde = relations->Donnees(numero)->NumeroRessource2;
    if (seconde == ANumeroRessource) continue;
    // Written at each match, so the number means something only when the answer is true: with two
    // linked resources it holds the last one and the answer is false.
    ANumeroLie = seconde;
    ++trouvees;
  }
  return trouvees == 1;
}

int32_t RessourcesDePartition(TBaseXiKC* ABase, uint32_t ANumeroRessource, TypeGenreRessource AGenre,
                              std::vector<uint32_t>& ATableau, uint32_t ANumeroPartitionExclue) {
  // Emptied before any test, so a refusal gives 0 together with an empty table.
  ATableau.clear();
  const TypeRessource* r = ABase->XiRessource()->Donnees(ANumeroRessource);
  // A class may ask for resources of any kind, while another resource may ask only for those of
  // its own kind.
  if (!r || (r->Genre != TypeGenreRessource::Classe && r->Genre != AGenre)) return 0;
  TXiRelationRessources* relations = ABase->XiRelationRessources();
  TXiRelationRessourcePartition* partitions = ABase->XiRelationRessourcePartition();
  for (uint32_t numero : RelationsVersGenre(ABase, ANumeroRessource, r->Genre, AGenre)) {
    const uint32_t seconde = relations->Donnees(numero)->NumeroRessource2;
    // Drops the resource itself and the members of the excluded partition. Passing a part's own
    // partition therefore leaves only the parts it is related to in other partitions.
    if (seconde == ANumeroRessource || partitions->GetNumeroPartition(seconde) == ANumeroPartitionExclue) continue;
    ATableau.push_back(seconde);
  }
  return static_cast<int32_t>(ATableau.size());
}

// A class answers itself, and a part goes through its partition to the class that owns it. Any
// other kind, or a part without a partition record, answers 0.
uint32_t ClasseDeRessource(TBaseXiKC* ABase, uint32_t ANumeroRessource) {
  const TypeRessource* r = ABase->XiRessource()->Donnees(ANumeroRessource);
  if (!r) return 0;
  if (r->Genre == TypeGenreRessource::Classe) return ANumeroRessource;
  if (!EstPartie(r->Genre)) return 0;
  const uint32_t partition = ABase->XiRelationRessourcePartition()->GetNumeroPartition(ANumeroRessource);
  const TypePartition* p = partition ? ABase->XiPartition()->Donnees(partition) : nullptr;
  return p ? p->NumeroClasse : 0;
}

bool RessourceDansCours(TBaseXiKC* ABase, uint32_t ANumeroRessource, uint32_t ANumeroCours, bool APlacesSeulement,
                        const TypeDomaine& ADomaine) {
  const TypeRessource* r = ABase->XiRessource()->Donnees(ANumeroRessource);
  const TypeCours* c = ABase->XiCours()->Donnees(ANumeroCours);
  if (!r || r->Genre == TypeGenreRessource::Groupe || !c) return false;
  TXiRelationCours* relations = ABase->XiRelationCours();
  // A resource can have several relations with the same course, so their weeks are united before
  // being narrowed. Relations over weeks 1 to 10 and 11 to 20, in a fixed course of weeks 5 to 15,
  // asked for 12 to 30, leave 12 to 15 and answer true.
  TypeDomaine semaines;
  for (uint32_t numero : relations->FIndexRessourceCours->ListeNumerosDe(&TypeRelationCours::NumeroRessource,
                                                                         ANumeroRessource)) {
    const TypeRelationCours* rel = relations->Donnees(numero);
    if (rel && rel->NumeroCours == ANumeroCours) semaines.AjouterDomaine(rel->DomaineRelation);
  }
  // A mobile course is not held to its current weeks here. They limit it only below, when just the
  // placed weeks are wanted and the course is placed.
  if (!c->CoursMobile) semaines.Intersecter(c->DomaineCours);
  semaines.Intersecter(ADomaine);
  if (APlacesSeulement && EstEtatPlace(c->Etat)) semaines.Intersecter(c->DomaineCours);
  return !semaines.EstVide();
}

void RessourcesLiees(TBaseXiKC* ABase, uint32_t ANumeroRessource, bool ALiees, bool ALiensMemeClasse,
                     bool ALiensAutresClasses, TypeEnsembleCardinal& ANumeros) {
  // With every switch off the caller's set is left as it was; in the other cases it is emptied
  // first, even for a number without resource.
  if (!ALiees && !ALiensMemeClasse && !ALiensAutresClasses) return;
  ANumeros.Clear();
  const TypeRessource* r = ABase->XiRessource()->Donnees(ANumeroRessource);
  if (!r) return;
  TRequetesRessources* requetes = ABase->RequetesRessources();
  switch (r->Genre) {
    case TypeGenreRessource::Professeur:
      break;
    case TypeGenreRessource::Classe:
      if (ALiees) AjouterTDEtOptions(ABase, ANumeroRessource, ANumeros);
      // The switch for links within the class has no effect on a class; only parts and groups use
      // it.
      if (ALiensAutresClasses) AjouterLiens(ABase, ANumeroRessource, false, ANumeros);
      break;
    case TypeGenreRessource::TD:
    case TypeGenreRessource::Option:
      if (ALiees) {
        const uint32_t parent = requetes->GetRessourceParente(ANumeroRessource);
        if (parent) ANumeros.Add(parent);
      }
      if (ALiensMemeClasse) AjouterLiens(ABase, ANumeroRessource, true, ANumeros);
      if (ALiensAutresClasses) AjouterLiens(ABase, ANumeroRessource, false, ANumeros);
      break;
    case TypeGenreRessource::Groupe: {
      // For a group everything starts from its members, so without ALiees the link switch alone
      // brings nothing. The switch for other classes is not read for a group.
      if (!ALiees) break;
      TypeEnsembleCardinal membres;
      PourChaqueMembreDuRegroupement(ABase, ANumeroRessource,
                                     [&membres](TBaseXiKC* base) { return AjouterRessourceCourante(base, membres); });
      ANumeros.Add(std::span<const uint32_t>(membres.Items()));
      // Walks the separate set of members, not ANumeros, which grows inside the loop. A class
      // brings its TDs and options, and another member brings its parent.
      for (uint32_t m : membres.Items()) {
        if (ABase->XiRessource()->GetGenre(m) == TypeGenreRessource::Classe) {
          AjouterTDEtOptions(ABase, m, ANumeros);
        } else {
          const uint32_t parent = requetes->GetRessourceParente(m);
          if (parent) ANumeros.Add(parent);
        }
      }
      if (ALiensMemeClasse) {
        // A copy is needed because AjouterLiens adds to ANumeros during the walk. It also keeps
        // the search to one step: the links of resources added here are not followed in turn.
        const std::vector<uint32_t> rassemblees = ANumeros.Items();
        for (uint32_t x : rassemblees)
          if (EstPartie(ABase->XiRessource()->GetGenre(x))) AjouterLiens(ABase, x, true, ANumeros);
      }
      break;
    }
    case TypeGenreRessource::Salle:
      if (ALiees && ABase->RequetesSalles()->EstGroupeDeSalles(ANumeroRessource))
        ANumeros.Add(std::span<const uint32_t>(ABase->RequetesSalles()->GetSallesDuGroupe(ANumeroRessource)));
      break;
  }
  // Links may lead back to the starting resource, for example from a group member, so it is taken
  // out at the end for all kinds.
  ANumeros.Remove(ANumeroRessource);
}

// The parent is worked out by number before the cursor moves, so a resource without a parent stays
// current.
bool AccederRessourceParente(TBaseXiKC* ABase) {
  TXiRessource* ressources = ABase->XiRessource();
  const uint32_t courante = ressources->Courant()->NumeroCourant();
  if (!ressources->Donnees(courante)) return false;
  const uint32_t parent = ABase->RequetesRessources()->GetRessourceParente(courante);
  return parent != 0 && ressources->Courant()->Acceder(parent);
}

bool AccederParenteDeRessource(TBaseXiKC* ABase, uint32_t ANumeroRessource) {
  TXiRessource* ressources = ABase->XiRessource();
  const uint32_t avant = ressources->Courant()->NumeroCourant();
  // Put back on failure and on an exception alike.
  struct TRetourSaufSucces {
    TXiRessource* Table;
    uint32_t Numero;
    bool Succes = false;
    ~TRetourSaufSucces() {
      if (!Succes) Table->Courant()->Acceder(Numero);
    }
  } retour{ressources, avant};
  // Two moves are needed, first to the resource and then to its parent. If the second fails, the
  // cursor is already on ANumeroRessource, which is why the destructor returns it to the earlier
  // record unless both succeeded.
  retour.Succes = ressources->Courant()->Acceder(ANumeroRessource) && AccederRessourceParente(ABase);
  return retour.Succes;
}

int32_t NombreMembresDeRessource(TBaseXiKC* ABase, uint32_t ANumeroRessource) {
  if (!ABase->XiRessource()->Donnees(ANumeroRessource)) return 0;
  return ABase->RequetesRessources()->GetNbRessourcesContenues(ANumeroRessource);
}

int32_t NombreMembresRessourceCourante(TBaseXiKC* ABase) {
  return NombreMembresDeRessource(ABase, ABase->XiRessource()->Courant()->NumeroCourant());
}

// The callback stops the walk by answering true, and that answer is returned. The result is false
// when no callback stopped it, which includes a group without members.
bool PourChaqueMembreDuRegroupement(TBaseXiKC* ABase, uint32_t ANumeroRessource,
                                    const TypeRappelMembreDuRegroupement& ARappel) {
  TXiRessource* ressources = ABase->XiRessource();
  TXiRelationRessources* relations = ABase->XiRelationRessources();
  // Both guards are created before the first move, because the loop shifts the current relation
  // and the current resource at every step.
  TGardeCurseur<TXiRessource> gardeRessources(ressources);
  TGardeCurseur<TXiRelationRessources> gardeRelations(relations);
  TypeRelationRessources cle;
  cle.GenreRessource1 = TypeGenreRessource::Groupe;
  cle.NumeroRessource1 = ANumeroRessource;
  bool reponse = false;
  // The numbers are listed before the walk begins, so a callback that moves the current relation
  // does not disturb it. Two key fields are compared, which accepts members of every kind.
  for (uint32_t numero : relations->FIndexGenre1Numero1Genre2Numero2->ListeNumeros(cle, 2)) {
    if (!relations->Courant()->Acceder(numero)) continue;
    const uint32_t membre = relations->Courant()->Fenetre().NumeroRessource2;
    if (!ressources->Courant()->Acceder(membre)) continue;
    // A group inside a group is skipped and its own members are not visited.
    if (ressources->Courant()->Fenetre().Genre == TypeGenreRessource::Groupe) continue;
    reponse = ARappel(ABase);
    if (reponse) break;
  }
  return reponse;
}

void DomaineRessourcesDansCours(TBaseXiKC* ABase, std::span<const uint32_t> ANumeros, TypeDomaine& ADomaine,
                                bool ALiees, bool ALiensMemeClasse, bool ALiensAutresClasses, bool APlaces,
                                uint32_t ANumeroCours) {
  // Emptied first, so a missing course gives no weeks rather than the caller's earlier value.
  ADomaine.Vider();
  const TypeCours* c = ABase->XiCours()->Donnees(ANumeroCours);
  if (!c) return;
  TypeEnsembleCardinal ressources;
  ressources.AddNotSorted(ANumeros);
  for (uint32_t n : ANumeros) {
    // A fresh set for each resource, because RessourcesLiees empties the one it receives; given
    // the common set, it would erase what the earlier resources brought.
    TypeEnsembleCardinal liees;
    RessourcesLiees(ABase, n, ALiees, ALiensMemeClasse, ALiensAutresClasses, liees);
    ressources.Add(std::span<const uint32_t>(liees.Items()));
  }
  TXiRelationCours* relations = ABase->XiRelationCours();
  for (uint32_t numero :
       relations->FIndexCoursRessourceOrdre->ListeNumerosDe(&TypeRelationCours::NumeroCours, ANumeroCours)) {
    const TypeRelationCours* rel = relations->Donnees(numero);
    if (rel && ressources.Contains(rel->NumeroRessource)) ADomaine.AjouterDomaine(rel->DomaineRelation);
  }
  // The weeks of the matching relations are cut down to the course's own weeks, or to its
  // potential weeks when APlaces is off. Relations over 1 to 20 with course weeks 5 to 8 give 5 to
  // 8.
  ADomaine.Intersecter(APlaces ? c->DomaineCours : c->DomainePotentiel);
}

// Gives the children first, then the parents, in one list with nothing to tell them apart. The
// course itself is not added, and a course without family gives an empty list.
void TRelationParenteCours::Liste(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, TypeListeCardinal& ANumeros) {
  ANumeros.Clear();
  TXiRelationParenteCours* parentes = ABaseXi->XiRelationParenteCours();
  for (uint32_t numero : parentes->FIndexPereFils->ListeNumerosDe(&TypeRelationParenteCours::NumeroCoursPere,
                                                                  ANumeroCours))
    ANumeros.Append({parentes->Donnees(numero)->NumeroCoursFils});
  for (uint32_t numero : parentes->FIndexFils->ListeNumerosDe(&TypeRelationParenteCours::NumeroCoursFils,
                                                              ANumeroCours))
    ANumeros.Append({parentes->Donnees(numero)->NumeroCoursPere});
}

}  // namespace kc
