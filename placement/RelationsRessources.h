#pragma once
// Queries over the relations between resources (a container first, what it
// holds second), over the class of a resource, the resources whose
// timetables are tied to a resource, and the courses related to a course by
// parenthood. They read the root given first and keep no state; the walks
// that move a table's cursor put it back on every exit, an exception of a
// callback included.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/xi/Listes.h"
#include "model/Domaine.h"
#include "model/Ressources.h"

namespace kc {

class TBaseXiKC;

// A relation from the first resource to the second exists; the relations
// table is then positioned on it.
bool ExisteRelationRessources(TBaseXiKC* ABase, uint32_t ANumeroRessource1, uint32_t ANumeroRessource2);
// The relation numbers in each direction (0 when absent); true when either
// exists.
bool RelationsRessources(TBaseXiKC* ABase, uint32_t ANumeroRessource1, uint32_t ANumeroRessource2,
                         uint32_t& ARelation12, uint32_t& ARelation21);
// False when the resource's genre is not AGenre; otherwise ANumeroLie is the
// last resource of that genre other than itself among those it holds, and
// the answer is whether it holds exactly one.
bool RessourceLieeUnique(TBaseXiKC* ABase, uint32_t ANumeroRessource, TypeGenreRessource AGenre,
                         uint32_t& ANumeroLie);
// ATableau emptied; for a class or a resource of genre AGenre, each
// resource of genre AGenre it holds whose partition is not the excluded one
// is appended. The number appended.
int32_t RessourcesDePartition(TBaseXiKC* ABase, uint32_t ANumeroRessource, TypeGenreRessource AGenre,
                              std::vector<uint32_t>& ATableau, uint32_t ANumeroPartitionExclue);
// A class itself; the class of a TD's or option's partition; 0 for any
// other genre or no resource.
uint32_t ClasseDeRessource(TBaseXiKC* ABase, uint32_t ANumeroRessource);
// The resource (not a grouping) takes part in the course on some week of
// ADomaine: its relations' weeks (cut to the course's weeks unless the
// course is mobile) x ADomaine, further cut to the course's weeks when
// APlacesSeulement and the course is placed.
bool RessourceDansCours(TBaseXiKC* ABase, uint32_t ANumeroRessource, uint32_t ANumeroCours, bool APlacesSeulement,
                        const TypeDomaine& ADomaine);
// The resources whose timetables are tied to the resource, itself left out,
// as a sorted set, by its genre: a class's TD and options, a TD's or
// option's class, a grouping's members with their TD, options or parent, a
// room group's rooms (ALiees); links of the same class (ALiensMemeClasse)
// and of other classes (ALiensAutresClasses) from the link cache. With
// every switch off ANumeros is left as it was.
void RessourcesLiees(TBaseXiKC* ABase, uint32_t ANumeroRessource, bool ALiees, bool ALiensMemeClasse,
                     bool ALiensAutresClasses, TypeEnsembleCardinal& ANumeros);
// Makes the parent of the current resource current; true when it exists.
bool AccederRessourceParente(TBaseXiKC* ABase);
// Makes the resource current, then its parent; when either is missing the
// resource current before is current again and the answer is false.
bool AccederParenteDeRessource(TBaseXiKC* ABase, uint32_t ANumeroRessource);
// A grouping's members, a class's TD and options, a room group's rooms; 0
// for another genre or no resource.
int32_t NombreMembresDeRessource(TBaseXiKC* ABase, uint32_t ANumeroRessource);
int32_t NombreMembresRessourceCourante(TBaseXiKC* ABase);

// Called with a member of the grouping current; true stops the walk.
using TypeRappelMembreDuRegroupement = std::function<bool(TBaseXiKC* ABase)>;
// Over the relations of the grouping (by second genre, then number): the
// member made current and, unless it is a grouping, the call. The resources'
// and relations' cursors go back to their records on every exit. The last
// answer; false when never called.
bool PourChaqueMembreDuRegroupement(TBaseXiKC* ABase, uint32_t ANumeroRessource,
                                    const TypeRappelMembreDuRegroupement& ARappel);
// The union of the weeks of the course's relations with each resource and
// with each resource tied to them (RessourcesLiees with the three
// switches), cut to the course's weeks when APlaces, else to its potential
// weeks; empty for no course.
void DomaineRessourcesDansCours(TBaseXiKC* ABase, std::span<const uint32_t> ANumeros, TypeDomaine& ADomaine,
                                bool ALiees, bool ALiensMemeClasse, bool ALiensAutresClasses, bool APlaces,
                                uint32_t ANumeroCours);

struct TRelationParenteCours {
  // The course's children (in the order of the parent-child access), then
  // its parents.
  static void Liste(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, TypeListeCardinal& ANumeros);
};

}  // namespace kc
