#pragma once
// Conversions the operations share between the SOAP types and the time model
// of the published base: weeks of the year, durations of places, the currency
// of hourly costs, the hourly cost of an amount, the pictures of photos.

#include <memory>
#include <string>

#include "model/Domaine.h"
#include "model/IntervallesDates.h"
#include "platform/Image.h"
#include "webservice/KcSvcW_soap.h"

namespace kc {

// The last week a course period may hold.
inline constexpr int kDerniereSemaineSvcW = 52;

// Raises "Les semaines d'une période de cours sont comprises entre 1 et 52
// (inclus)." for a week 0 or above 52.
void VerifierSemaineSvcW(int semaine);
// The domain of the weeks; one week outside 1..52 raises (nothing is kept).
TypeDomaine DomaineDeTableauSemaines(const TKcSvcWTableauSemaines& semaines);
// The weeks 1 to 52 of the domain, in increasing order.
TKcSvcWTableauSemaines TableauSemainesDeDomaine(const TypeDomaine& domaine);

// The place of the week grid holding the time of day of `dateHeure`, on the
// working day of its day of the week (place in the day + rank of the day x
// places per day); 0 gives the base's value for no place. A day that is not
// worked, or a time outside the day's places, raises "La place spécifiée
// pour le cours est hors emploi du temps.". Exact: the time lies in [start,
// end) of a place; otherwise a time at the end of a place, or after it but
// not after the start of the next place, also belongs to that place.
int32_t PlaceDeDateHeure(bool exact, TDateTime dateHeure);
// The time within a week of the start of a place: (day - 1) + hours / 24;
// 0 for the value of no place.
TDateTime DateHeureDePlace(int32_t place);

// One interval of dates per interval of date-times, in order.
TKcSvcWTableauTypesIntervalles TableauTypesIntervallesDeIntervalles(const TIntervalDatetimeDynArray& intervalles);

// Places of the time grid of the published base as a duration in days.
TKcSvcWDuree DureeDePlaces(int64_t places);

// The currency of the base's configuration: 1 to 4 their value of the same
// order, any other the euro symbol.
TKcSvcWDevise DeviseCoutsHorairesDeLaBase();
// Values outside the enumeration, or a failed change, answer false.
bool ModifierDeviseCoutsHorairesDeLaBase(TKcSvcWDevise devise);

// The key text of the hourly cost of `montant`, created when none exists; a
// failure (or an amount that is not a number) rejects the operation with
// "Impossible d'ajouter le coût horaire "%s".".
std::string CoutHoraireDeValeur(double montant);

// A new empty picture able to decode a photo of the format: PNG, GIF or
// bitmap; any other (JPEG, which callers decode themselves, or a value
// outside the enumeration) rejects the operation with "Ce format de photo
// n'est pas supporté.".
std::unique_ptr<platform::TImage> ImagePourFormatPhoto(TKcSvcWFormatPhoto format);
// The imaging format of a photo format: PNG, GIF, bitmap, any other JPEG.
platform::TFormatImage FormatImageDeFormatPhoto(TKcSvcWFormatPhoto format);

}  // namespace kc
