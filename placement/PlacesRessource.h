#pragma once
// The place counts from which free durations are computed: the places of a
// set of weeks, those of its working days that fall on public holidays, and
// the places a resource cannot use (its unavailabilities, its lunch breaks).
// A place p of the week grid lies on the working day of rank p div (places
// per day), at position p mod (places per day) within it. The switch
// AFeriesInclus makes public holidays count as ordinary days.

#include <cstdint>

#include "model/Domaine.h"

namespace kc {

class TBaseXiKC;

// Places per week x number of weeks.
int32_t NombrePlacesDeDomaine(TBaseXiKC* ABaseXi, const TypeDomaine& ADomaine);
// One day's places for each working day of each week whose date is a public
// holiday; 0 with AFeriesInclus.
int32_t NombrePlacesFerieesDeDomaine(TBaseXiKC* ABaseXi, const TypeDomaine& ADomaine, bool AFeriesInclus);
// The working days of the weeks that are public holidays, each counted
// once, up to the last date of the year; at most working days x weeks.
int32_t NombreJoursFeriesOuvresDeDomaine(TBaseXiKC* ABaseXi, const TypeDomaine& ADomaine);
// A teacher, a class, a TD or an option whose kind the lunch-break
// parameters name.
bool RessourceSoumiseALaPause(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource);
// The places of the resource's unavailabilities over the weeks, place by
// place and week by week, holidays left out unless included; for a
// resource subject to the lunch break, the unavailable places inside the
// lunch window first use up that day's lunch break (its duration per day
// and week). 0 for a number without resource.
int32_t NombrePlacesIndisponiblesDeRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource,
                                             const TypeDomaine& ADomaine, bool AFeriesInclus);
// The unavailable places plus, for a resource subject to the lunch break,
// the lunch break of each working day of the weeks that is no holiday.
int32_t NombrePlacesExcluesDeRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, const TypeDomaine& ADomaine,
                                       bool AFeriesInclus);

}  // namespace kc
