#pragma once
// Conversions the operations share between the SOAP types and the time model
// of the published base: weeks of the year, durations of places, the currency
// of hourly costs, the hourly cost of an amount.

#include <string>

#include "model/Domaine.h"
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

}  // namespace kc
