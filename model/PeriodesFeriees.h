#pragma once
// What adding or removing a period of days does to the stored public
// holidays (the holiday service applies it in one transaction), which weeks
// lose a day to a holiday, and how many working days of some weeks are
// holidays.

#include <cstdint>
#include <vector>

#include "core/base/DateTime.h"
#include "model/Domaine.h"
#include "model/Periodes.h"

namespace kc {

class TBaseXiKC;

// A holiday to modify (`Numero`), or to create (`Numero` 0), with its new dates.
struct TypeModifJours {
  uint32_t Numero = 0;
  TypeJourFerie Contenu;
};
using TypeListeModifsJours = std::vector<TypeModifJours>;

// The holidays that touch or overlap [debut, fin] (a day apart is enough),
// in date order, and the period that covers them all and [debut, fin].
void FusionnerJoursFeries(TBaseXiKC* base, std::vector<uint32_t>& numeros, TypeJourFerie& periode, TDateTime debut,
                          TDateTime fin);
// Removing the days [debut, fin]: holidays inside go (`numeros`); one across
// the range is cut in two (its first part keeps its number); one across an
// end is shortened.
void ModifsSuppressionPeriode(TBaseXiKC* base, std::vector<uint32_t>& numeros, TypeListeModifsJours& modifs,
                              TDateTime debut, TDateTime fin);
// Keeping only the days [debut, fin]: holidays wholly outside go; any other
// is clipped to the range, listed only when that changes it.
void ModifsSuppressionHorsDates(TBaseXiKC* base, std::vector<uint32_t>& numeros, TypeListeModifsJours& modifs,
                                TDateTime debut, TDateTime fin);
// The weeks (1 to 55) of `domaine` in which product day `jourKC` is a holiday.
TypeDomaine DomaineJoursFeries(TBaseXiKC* base, int jourKC, TypeDomaine domaine, TDateTime premiereDate);
// The holiday days up to `dateFin` that are working days of the grid and
// fall in a week of `domaine`, at most working days × weeks of the domain.
int NombreJoursFeriesOuvres(TBaseXiKC* base, TypeDomaine domaine, TDateTime dateFin,
                            TDateTime datePremierJourSemaine1);

}  // namespace kc
