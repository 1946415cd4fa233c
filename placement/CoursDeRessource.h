#pragma once
// The walks over the courses of a resource and the room counts built ahead
// of the web-service routines that share them: the courses of a resource
// over a set of weeks, a call per course of the current resource, the rooms
// linked to the current resource, the peak of a resource's courses at one
// place. They read the root given first, change no record, and put back the
// cursors they move.
//
// A room group (a room whose NombreSalles is above 1) may hold several
// relations to one course, one after the other in the order of the
// relations by (resource, course): unless asked to take them room by room,
// such a run counts as one relation over the union of its weeks.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/xi/Listes.h"
#include "model/Domaine.h"
#include "model/IntervallesDates.h"
#include "placement/CacheLiens.h"

namespace kc {

class TBaseXiKC;

// The courses of the resource whose relation weeks meet AJours and the
// course's potential weeks (any relation with AToutesSemaines), in
// ascending course number, a course related twice coming twice. Empty for a
// number without resource, or for empty weeks without AToutesSemaines.
std::vector<uint32_t> ListeCoursDeRessourceNumero(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, bool AParSalle,
                                                  bool AToutesSemaines, const TypeDomaine& AJours);

// Called with the relation, the course and the resource current; true stops
// the walk.
using TypeRappelCoursDeRessource = std::function<bool(TBaseXiKC* ABaseXi)>;
// The same walk over the current resource of the resources table, calling
// back on each course kept; the current resource again after each call, the
// courses' and relations' cursors back on their records at the end. Answers
// the last answer (false when never called; false, no call, for empty weeks
// without AToutesSemaines).
bool PourChaqueCoursDeRessource(TBaseXiKC* ABaseXi, const TypeRappelCoursDeRessource& ARappel, bool AParSalle,
                                bool AToutesSemaines, const TypeDomaine& AJours);

// Called with the relation and its resource current (the course current in
// the courses table); true stops the walk.
using TypeRappelRessourceDuCours = std::function<bool(TBaseXiKC* ABaseXi)>;
// Over the current course: its relations in (course, resource, order)
// order whose weeks meet AJours (any with AToutesSemaines), collected
// before the first call; a room group's run of relations to the course
// gives each relation with AParSalle, else its last one only. For each, the
// relation made current, then its resource, the call, then the course
// current again. The relations' and resources' cursors go back to their
// records on every exit, an exception of the callback included. Answers
// the last answer (false, no call, for empty weeks without
// AToutesSemaines).
bool PourChaqueRessourceDuCours(TBaseXiKC* ABaseXi, const TypeRappelRessourceDuCours& ARappel, bool AParSalle,
                                bool AToutesSemaines, const TypeDomaine& AJours);

// The options of IntervallesRessourcesAssociees, one bit each.
enum TypeOptionRessourcesAssociees : uint8_t {
  ORA_LiensMemeClasse = 1,     // linked resources of the same parent resource
  ORA_LiensAutresClasses = 2,  // linked resources of other parent resources
  ORA_SallesLiees = 4,         // a room that is no room group: its related rooms
  ORA_SallesDuGroupe = 8,      // a room group: its rooms
};
using TypeOptionsRessourcesAssociees = uint8_t;

// The resource with, by the options, a room group's rooms or a room's
// related rooms: a sorted set.
TypeEnsembleCardinal SallesDeLaRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource,
                                         TypeOptionsRessourcesAssociees AOptions);

// The resources whose timetables bear on the resource, each with the dates
// on which they do, by the genre of the resource (the year for itself, its
// class, TD and options, a grouping's members; the link cache's links cut to
// AIntervalles). Empty for a number without resource; no link without a
// cache.
void IntervallesRessourcesAssociees(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource,
                                    TypeOptionsRessourcesAssociees AOptions,
                                    const TIntervalDatetimeDynArray& AIntervalles,
                                    TypeListeCardinalArrayOfInterval& AListe);

// The numbers of the entries of IntervallesRessourcesAssociees over the
// whole year, as a sorted set; empty for a number without resource.
TypeEnsembleCardinal RessourcesAssocieesSurLAnnee(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource,
                                                  TypeOptionsRessourcesAssociees AOptions);

// Called with a room related to the current resource current; true stops
// the walk.
using TypeRappelSalleDeRessource = std::function<bool(TBaseXiKC* ABaseXi)>;
// Over the rooms related to the current resource (room to room relations
// whose first resource it is, by increasing second resource, the resource
// itself left out): each made current, then the call. The relations'
// cursor goes back to its record and the resource is current again on
// every exit, an exception of the callback included. The last answer;
// false without related room.
bool PourChaqueSalleDeRessource(TBaseXiKC* ABaseXi, const TypeRappelSalleDeRessource& ARappel);
// The callback that adds the current resource's number to the set; never
// stops a walk.
bool AjouterRessourceCourante(TBaseXiKC* ABaseXi, TypeEnsembleCardinal& AEnsemble);

// The forms of CoursAtteintRessource.
enum TypeFormeCoursAtteint : int32_t { FCA_Cours = 0, FCA_CoursAnnule = 1 };
// Whether the course (or cancelled course) reaches the resource through one
// of the resources of ARessources: a resource of the course over the weeks
// that belongs to the set decides when it or the resource is no class, TD
// or option, or when the two are not linked; two linked ones decide when
// the course has a session for it on a date both of the link and of the
// weeks. False for any other form.
bool CoursAtteintRessource(TBaseXiKC* ABaseXi, int32_t AForme, uint32_t ANumeroRessource, uint32_t ANumeroCours,
                           const TypeDomaine& ASemaines, std::span<const uint32_t> ARessources);

// The rooms linked to the current resource by resource relations (room to
// room, the resource itself left out); 0 without current resource.
int32_t NombreSallesLieesRessourceCourante(TBaseXiKC* ABaseXi);

// The largest number of the resource's placed courses (parents left out) at
// one place of one week, over the places 0 to ADernierePlace.
int32_t PicOccupationRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, int32_t ADernierePlace);

}  // namespace kc
