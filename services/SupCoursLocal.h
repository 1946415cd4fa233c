#pragma once
// Local courses: temporary courses held in the live tables of a base and
// never stored nor sent (Persistance epLocale), with their course-resource
// relations and their availabilities. They go in and out only through the
// tables' direct insertion and removal, which keep the record's own Ident
// and bypass the base's persistence: inside a transaction of the data
// server they add no command and nothing of them is broadcast.
//
// Local idents count down from 4294967295 while stored idents count up:
// the walk stops above the highest ident a stored article holds, so a local
// ident never meets a stored one, and 0 is never given.
//
// Every operation answers false instead of raising; what it had inserted
// before a failure is removed again.
//
// The room eligibility of a booking request builds a local course holding
// the room, asks the placement engine on which weeks it would overlap
// another course at the place, and removes it on every exit.

#include <cstdint>
#include <functional>
#include <span>

#include "model/Domaine.h"
#include "model/services/Commun_idl.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

class TBaseXiKC;
template <class T>
class TXiClientServeur;

// The first ident of a run of local articles.
constexpr uint32_t kPremierIdentLocal = 0xFFFFFFFFu;

// A resource to put into a local course, on its weeks.
struct TypeRessourceLocale {
  uint32_t NumeroRessource = 0;
  TypeDomaine Domaine;
};

// The ident for the next local article of the table: the first value from
// ADepart down that no article of the table holds, above the highest ident
// of a stored article (Persistance epBase); 0 when none is free there.
// Built for the courses, their relations and their availabilities.
template <class T>
uint32_t IdentLocalLibre(TXiClientServeur<T>& ATable, uint32_t ADepart = kPremierIdentLocal);

// A local relation of the resource with the course on the weeks. A class,
// TD or option that the course holds in exactly one relation has that
// relation's weeks widened (written only when they change); otherwise a new
// local relation is inserted, numbered after the pair's others, its ident
// counted down from AIdent (0: from the top), which receives it. A group
// also brings every resource linked to it, on the same weeks. False when
// the course or a resource does not exist, or an insertion fails.
bool AjouterRelationLocale(TBaseXiKC& ABase, uint32_t ANumeroCours, uint32_t ANumeroRessource,
                           const TypeDomaine& ADomaine, uint32_t& AIdent);

// A local copy of the course for the display weeks: the source's weeks
// within them, not placed, a simple course to place, its relations when
// asked (on their weeks within the display weeks), the given resources,
// its wishes and unavailabilities as runs of places over all weeks.
// ACoursLocal receives the copy; on a failure nothing is left and it is 0.
bool CopierCoursLocal(TBaseXiKC& ABase, uint32_t ANumeroCours, const TypeDomaine& ADomaineAffichage,
                      uint32_t& ACoursLocal, std::span<const TypeRessourceLocale> ARessources,
                      bool ACopierRelations);

// A new local course of that subject and duration on the weeks, fixed,
// holding the resources. ACoursLocal as above.
bool CreerCoursLocal(TBaseXiKC& ABase, uint32_t ANumeroMatiere, int32_t ADuree, uint32_t& ACoursLocal,
                     std::span<const TypeRessourceLocale> ARessources, const TypeDomaine& ADomaine);

// Removes a local course with its local availabilities and relations. A
// course stored in the base is left alone (false).
bool SupprimerCoursLocal(TBaseXiKC& ABase, uint32_t ACoursLocal);

// --- room eligibility of a booking request

// The two profile rights the eligibility asks.
struct TypeDroitsDemandeReservation {
  bool PeutDemander = false;           // may create booking requests
  bool MemeSiSalleOccupee = false;     // even for a room in use at the place
};
// Those of the user connected in this process.
TypeDroitsDemandeReservation DroitsDemandeReservationCourants();

// The weeks on which the course would overlap another course at the
// place for the duration (the placement engine's computation; tests put
// theirs).
using TCalculSuperposition =
    std::function<void(TBaseXiKC& ABase, uint32_t ACours, TypeDomaine& ADomaine, TypeSymptomes& ASymptomes,
                       TypeHoraire ADuree, int32_t APlace)>;

// May a request be made for the room: never without the right to request;
// always with the right to request occupied rooms, without a room, or for
// a course that is not placed (EnEchec, APoser, NonPlacable); else a local
// course holding the room on its weeks (a copy of the course over all weeks
// at its own place and duration, or without a course a new one of the
// base's first subject, at APlace for ADuree) must overlap nothing there.
// A local course that cannot be built: not eligible. An exception of the
// computation goes on, the local course removed.
bool SalleEligible(TBaseXiKC& ABase, uint32_t ANumeroCours, const TypeDomaine& ADomaineSalle, uint32_t ANumeroSalle,
                   int32_t APlace, int32_t ADuree, const TypeDroitsDemandeReservation& ADroits,
                   const TCalculSuperposition& ACalcul = {});

}  // namespace kc
