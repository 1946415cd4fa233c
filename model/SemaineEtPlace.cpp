/*
 * Computes with positions in the school year, each a week and a place within that week, and with
 * intervals whose two ends are both included. Positions carry a pointer to shared parameters, from
 * which they read the number of places in a week when they move or look for the year's end. The
 * interval operations build on the comparison and the moves of positions. A separate query turns a
 * place into a day, allowing for the days that are worked. The factory ties these together: it
 * fills the parameters with functions that read the time settings on demand, and binds them to the
 * positions and intervals it makes.
 */
#include "model/SemaineEtPlace.h"

#include <algorithm>
#include <limits>

#include "model/ParametresLibelleHeure.h"
#include "model/ParametresTemps.h"

namespace kc {

namespace {

// Without parameters a week has 0 places, so its last place is -1; the moves below allow for that.
// The 64-bit result keeps their sums and products from overflowing.
int64_t PlacesParSemaineDe(const TParametresSemaineEtPlace* parametres) {
  return parametres ? parametres->GetPlacesParSemaine() : 0;
}

}  // namespace

// --- positions

void TypeSemaineEtPlace::Initialize(TypeIntervalleDomaineHebdomadaire semaine, int32_t place,
                                    TParametresSemaineEtPlace* parametres) {
  Semaine = semaine;
  Place = place;
  // Only the pointer is kept, so the parameters must outlive the position.
  Parametres = parametres;
}

// Both moves give what `nombre` single steps would, in constant time: a
// place beyond the week's last place (or below 0 going back) never wraps.
void TypeSemaineEtPlace::IncPlace(int32_t nombre) {
  // A negative count is ignored rather than turned into a move the other way.
  if (nombre <= 0) return;
  const int64_t parSemaine = PlacesParSemaineDe(Parametres), derniere = parSemaine - 1;
  int64_t place = Place, reste = nombre, semaines = 0;
  if (place <= derniere) {
    if (reste <= derniere - place) {
      place += reste;
      reste = 0;
    } else {
      // With 10 places a week, moving 25 on from place 7 spends 3 to reach place 0 of the next
      // week. The 22 left make 2 more weeks and 2 places, so the result is 3 weeks later at place
      // 2.
      reste -= derniere - place + 1;  // to the last place, then to place 0 of the next week
      place = 0;
      semaines = 1;
      // This also guards the division. A week without places gets here only from a negative place,
      // and the remaining steps are then added to place 0 without wrapping again.
      if (derniere >= 0) {
        semaines += reste / parSemaine;
        place = reste % parSemaine;
        reste = 0;
      }
    }
  }
  place += reste;
  Place = static_cast<int32_t>(place);
  // The week is not held to 52 here, so a caller that must stay within the year tests
  // EstDernierePositionAnnee first, as AreContiguous does.
  Semaine = static_cast<TypeIntervalleDomaineHebdomadaire>(Semaine + semaines);
}

// Mirror of IncPlace. With 10 places a week, moving 25 back from place 2 spends 3 to reach place 9
// of the previous week, then 2 more weeks and 2 places, which ends 3 weeks earlier at place 7.
void TypeSemaineEtPlace::DecPlace(int32_t nombre) {
  if (nombre <= 0) return;
  const int64_t parSemaine = PlacesParSemaineDe(Parametres), derniere = parSemaine - 1;
  int64_t place = Place, reste = nombre, semaines = 0;
  if (place >= 0) {
    if (reste <= place) {
      place -= reste;
      reste = 0;
    } else {
      reste -= place + 1;  // to place 0, then to the last place of the previous week
      place = derniere;
      semaines = 1;
      if (derniere >= 0) {
        semaines += reste / parSemaine;
        place = derniere - reste % parSemaine;
        reste = 0;
      }
    }
  }
  place -= reste;
  Place = static_cast<int32_t>(place);
  Semaine = static_cast<TypeIntervalleDomaineHebdomadaire>(Semaine - semaines);
}

bool TypeSemaineEtPlace::EstDernierePositionAnnee() const {
  return Semaine == 52 && Place == PlacesParSemaineDe(Parametres) - 1;
}

// --- intervals

void TypeIntervalSemaineEtPlace::Initialize(TypeIntervalleDomaineHebdomadaire semaineDu, int32_t placeDu,
                                            TypeIntervalleDomaineHebdomadaire semaineAu, int32_t placeAu,
                                            TParametresSemaineEtPlace* parametres) {
  Du.Initialize(semaineDu, placeDu, parametres);
  Au.Initialize(semaineAu, placeAu, parametres);
  FParametres = parametres;
}

// Both ends count, hence the 1 added. With 10 places a week, from week 2 place 8 to week 3 place 1
// is 10 + 1 - 8 + 1 = 4 places. An end that lies before the start gives zero or less.
int32_t TypeIntervalSemaineEtPlace::DureeEnPlaces() const {
  const int64_t d = (int64_t{Au.Semaine} - Du.Semaine) * PlacesParSemaineDe(FParametres) + Au.Place - Du.Place + 1;
  return static_cast<int32_t>(d);
}

bool TypeIntervalSemaineEtPlace::FullyContains(const TypeIntervalSemaineEtPlace& intervalle) const {
  return intervalle.Du >= Du && intervalle.Au <= Au;
}

// Sharing a single position is enough. The test assumes that neither interval ends before it
// starts.
bool TypeIntervalSemaineEtPlace::Intersects(const TypeIntervalSemaineEtPlace& a, const TypeIntervalSemaineEtPlace& b) {
  return a.Du <= b.Au && a.Au >= b.Du;
}

// Takes the later start and the earlier end. Disjoint intervals give a reversed result: places 3
// to 5 and 8 to 9 of one week give 8 to 5, whose duration is -2. Use Intersects first to rule that
// out.
TypeIntervalSemaineEtPlace TypeIntervalSemaineEtPlace::GetIntersection(const TypeIntervalSemaineEtPlace& a,
                                                                       const TypeIntervalSemaineEtPlace& b) {
  TypeIntervalSemaineEtPlace r;
  if (a.Du > b.Du) {
    r.Du = a.Du;
    r.FParametres = a.FParametres;
  } else {
    r.Du = b.Du;
    r.FParametres = b.FParametres;
  }
  r.Au = a.Au < b.Au ? a.Au : b.Au;
  return r;
}

// Accepts the intervals in either order, and holds when one starts at the position just after the
// other's end. Overlapping does not count as such.
bool TypeIntervalSemaineEtPlace::AreContiguous(const TypeIntervalSemaineEtPlace& a,
                                               const TypeIntervalSemaineEtPlace& b) {
  // Nothing follows the last place of week 52, and a step from there would give week 53. The other
  // order must still be tried, as b may end just before a starts.
  if (!a.Au.EstDernierePositionAnnee()) {
    TypeSemaineEtPlace suivante = a.Au;
    suivante.IncPlace(1);
    if (suivante == b.Du) return true;
  }
  if (b.Au.EstDernierePositionAnnee()) return false;
  TypeSemaineEtPlace suivante = b.Au;
  suivante.IncPlace(1);
  return suivante == a.Du;
}

// --- days of places

int32_t TRequetesParametresTemps::JourDePlace(int32_t place) {
  return JourDePlaceDepuis(place, FTemps ? FTemps->GetJoursOuvres()->RecupererLePremierJour() : 1);
}

// The grid's columns are the working days from `premierJour` on; the
// column of the place is shifted by the working days before that day (the
// days before it, when they all work), so that place 0 lies on the first
// working day whether Monday works or not.
int32_t TRequetesParametresTemps::JourDePlaceDepuis(int32_t place, int32_t premierJour) {
  const TJoursOuvres defaut;
  const TJoursOuvres& jours = FTemps ? *FTemps->GetJoursOuvres() : defaut;
  const int64_t parJour = FTemps ? FTemps->GetPlacesParJour() : 0;
  // With 10 places a day, place 25 lies in column 2. If premierJour is 3 and days 1 and 2 are
  // worked, the loop below moves it to column 4. Without a number of places per day, each place
  // starts from column 0.
  int64_t colonne = parJour > 0 ? place / parJour : 0;
  for (int32_t jour = 1; jour < premierJour && jour <= 7; ++jour)
    if (jours.Contient(jour)) ++colonne;
  // The shift can push a column near the limit of 32 bits past it, so it is bounded before the
  // narrowing.
  const auto colonneBornee = static_cast<int>(std::clamp<int64_t>(colonne, std::numeric_limits<int>::min(),
                                                                  std::numeric_limits<int>::max()));
  return jours.IJourDansLaGrilleEnIJourKC(colonneBornee);
}

// --- factory

TFactoryTypeSemaineEtPlace::TFactoryTypeSemaineEtPlace(TParametresTemps* temps, TParametresLibelleHeure* libelles,
                                                       TRequetesParametresTemps* requetes)
    : FParametresTemps(temps),
      FParametreLibelleHeure(libelles),
      FParametresSemaineEtPlace(std::make_unique<TParametresSemaineEtPlace>()) {
  TParametresSemaineEtPlace& p = *FParametresSemaineEtPlace;
  // The functions capture the pointers and query them at each call, so later changes to the
  // settings are seen. The objects passed in must therefore outlive these parameters. A null
  // argument leaves its functions unset.
  if (temps) {
    p.PlacesParSemaine = [temps] { return temps->GetPlacesParSemaine(); };
    p.PremiereDate = [temps] { return temps->GetPremiereDate(); };
    p.PlacesParJour = [temps] { return temps->GetPlacesParJour(); };
    p.FJoursOuvres = temps->GetJoursOuvres();
  }
  if (libelles)
    p.LibelleHeures = [libelles](int32_t position, int32_t place) {
      // The range is checked while position is still an integer, before the cast to the
      // enumeration; outside it the label is empty.
      if (position < H_Debut || position > H_Fin) return std::string();
      return libelles->GetHoraire(static_cast<TypePositionPlage>(position), place);
    };
  if (requetes) p.FuncPlaceDansLaGrilleEnJourKC = [requetes](int32_t place) { return requetes->JourDePlace(place); };
}

TypeSemaineEtPlace TFactoryTypeSemaineEtPlace::GetSemaineEtPlace(TypeIntervalleDomaineHebdomadaire semaine,
                                                                 int32_t place) const {
  TypeSemaineEtPlace r;
  // Without these parameters the position would treat its week as having 0 places, and its moves
  // would not follow the real grid.
  r.Initialize(semaine, place, Parametres());
  return r;
}

TypeIntervalSemaineEtPlace TFactoryTypeSemaineEtPlace::GetIntervalSemaineEtPlace(
    TypeIntervalleDomaineHebdomadaire semaineDu, int32_t placeDu, TypeIntervalleDomaineHebdomadaire semaineAu,
    int32_t placeAu) const {
  TypeIntervalSemaineEtPlace r;
  r.Initialize(semaineDu, placeDu, semaineAu, placeAu, Parametres());
  return r;
}

TypeIntervalSemaineEtPlace TFactoryTypeSemaineEtPlace::GetIntersectionIntervals(
    const TypeIntervalSemaineEtPlace& a, const TypeIntervalSemaineEtPlace& b) const {
  TypeIntervalSemaineEtPlace r = TypeIntervalSemaineEtPlace::GetIntersection(a, b);
  // The intersection takes its start and end from either argument, each with its own parameters.
  // Rebinding all three pointers makes the result consistent even when a and b were made
  // elsewhere.
  r.FParametres = r.Du.Parametres = r.Au.Parametres = Parametres();
  return r;
}

}  // namespace kc
