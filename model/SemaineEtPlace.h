#pragma once
// Positions in the year's timetable: a week and a place of the week grid
// (places per day times working days), intervals of positions, the link
// that binds them to a base's time parameters and hour labels, the factory
// that creates them bound, and the query that gives the day of a place.

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/base/DateTime.h"
#include "model/BaseXi.h"
#include "model/Domaine.h"
#include "model/Jours.h"

namespace kc {

class TParametresTemps;
class TParametresLibelleHeure;

// The link of positions to a base's time parameters, bound by the factory.
// An unbound function counts as answering 0 (or the empty text).
class TParametresSemaineEtPlace {
 public:
  std::function<int32_t()> PlacesParSemaine;
  std::function<TDateTime()> PremiereDate;
  // The hour label of (position, place): start 0 or end 1.
  std::function<std::string(int32_t, int32_t)> LibelleHeures;
  std::function<int32_t()> PlacesParJour;
  // The day (1 Monday to 7 Sunday) of a place of the week.
  std::function<int32_t(int32_t)> FuncPlaceDansLaGrilleEnJourKC;
  // The working days of the time parameters (not owned; may be null).
  TJoursOuvres* FJoursOuvres = nullptr;

  // PlacesParSemaine's answer, 0 when unbound.
  int32_t GetPlacesParSemaine() const { return PlacesParSemaine ? PlacesParSemaine() : 0; }
};

// A week and a place of the week. Positions compare by week (as an
// unsigned byte), then by place; Parametres is not compared.
struct TypeSemaineEtPlace {
  TParametresSemaineEtPlace* Parametres = nullptr;  // not owned
  int32_t Place = 0;                                // 0 to places per week - 1
  TypeIntervalleDomaineHebdomadaire Semaine = 0;

  void Initialize(TypeIntervalleDomaineHebdomadaire semaine, int32_t place, TParametresSemaineEtPlace* parametres);
  // `nombre` places forward: past the last place of the week, place 0 of
  // the next week. Nothing for 0 or less. The week's range is not checked
  // (it wraps as a byte).
  void IncPlace(int32_t nombre);
  // `nombre` places back: before place 0, the last place of the previous week.
  void DecPlace(int32_t nombre);
  // Week 52 at the last place of the week.
  bool EstDernierePositionAnnee() const;

  friend bool operator==(const TypeSemaineEtPlace& a, const TypeSemaineEtPlace& b) {
    return a.Semaine == b.Semaine && a.Place == b.Place;
  }
  friend std::strong_ordering operator<=>(const TypeSemaineEtPlace& a, const TypeSemaineEtPlace& b) {
    if (const auto c = a.Semaine <=> b.Semaine; c != 0) return c;
    return a.Place <=> b.Place;
  }
};

// The positions from Du to Au, both included.
struct TypeIntervalSemaineEtPlace {
  TParametresSemaineEtPlace* FParametres = nullptr;  // not owned
  TypeSemaineEtPlace Du;
  TypeSemaineEtPlace Au;

  void Initialize(TypeIntervalleDomaineHebdomadaire semaineDu, int32_t placeDu, TypeIntervalleDomaineHebdomadaire semaineAu,
                  int32_t placeAu, TParametresSemaineEtPlace* parametres);
  // (Au.Semaine - Du.Semaine) x places per week + Au.Place - Du.Place + 1.
  int32_t DureeEnPlaces() const;
  // `intervalle` lies within this one.
  bool FullyContains(const TypeIntervalSemaineEtPlace& intervalle) const;

  static bool Intersects(const TypeIntervalSemaineEtPlace& a, const TypeIntervalSemaineEtPlace& b);
  // From the later start (with the parameters of its interval) to the
  // earlier end; disjoint intervals give a start after the end.
  static TypeIntervalSemaineEtPlace GetIntersection(const TypeIntervalSemaineEtPlace& a,
                                                    const TypeIntervalSemaineEtPlace& b);
  // One interval begins at the place just after the other's end (nothing
  // follows the last position of the year).
  static bool AreContiguous(const TypeIntervalSemaineEtPlace& a, const TypeIntervalSemaineEtPlace& b);

  friend bool operator==(const TypeIntervalSemaineEtPlace& a, const TypeIntervalSemaineEtPlace& b) {
    return a.Du == b.Du && a.Au == b.Au;
  }
};

// The days of places, from a base's time parameters.
class TRequetesParametresTemps : public TRequetesXi {
 public:
  // The base's time parameters, kept (not owned; may be null).
  explicit TRequetesParametresTemps(TParametresTemps* temps) : FTemps(temps) {}

  // The day of `place` counted from the first working day.
  int32_t JourDePlace(int32_t place);
  // The day of `place` in a grid whose columns are the working days from
  // `premierJour` on (column place div places per day; the first column
  // without places per day); 1 when there is no such column.
  int32_t JourDePlaceDepuis(int32_t place, int32_t premierJour);

 private:
  TParametresTemps* FTemps;
};

// Creates positions and intervals bound to one base's time parameters and
// hour labels. Positions keep a pointer to the factory's link: the factory
// outlives them.
class TFactoryTypeSemaineEtPlace {
 public:
  // Binds the link to the places per week and per day, the first date and
  // the working days of `temps`, the labels of `libelles` and the days of
  // `requetes` (none of them owned; each may be null).
  TFactoryTypeSemaineEtPlace(TParametresTemps* temps, TParametresLibelleHeure* libelles,
                             TRequetesParametresTemps* requetes);
  TFactoryTypeSemaineEtPlace(const TFactoryTypeSemaineEtPlace&) = delete;
  TFactoryTypeSemaineEtPlace& operator=(const TFactoryTypeSemaineEtPlace&) = delete;

  TParametresSemaineEtPlace* Parametres() const { return FParametresSemaineEtPlace.get(); }
  TParametresTemps* ParametresTemps() const { return FParametresTemps; }
  TParametresLibelleHeure* ParametreLibelleHeure() const { return FParametreLibelleHeure; }

  // Week 0, place 0.
  TypeSemaineEtPlace GetSemaineEtPlace() const { return GetSemaineEtPlace(0, 0); }
  TypeSemaineEtPlace GetSemaineEtPlace(TypeIntervalleDomaineHebdomadaire semaine, int32_t place) const;
  // Every field zero.
  TypeIntervalSemaineEtPlace GetIntervalSemaineEtPlace() const { return GetIntervalSemaineEtPlace(0, 0, 0, 0); }
  TypeIntervalSemaineEtPlace GetIntervalSemaineEtPlace(TypeIntervalleDomaineHebdomadaire semaineDu, int32_t placeDu,
                                                       TypeIntervalleDomaineHebdomadaire semaineAu,
                                                       int32_t placeAu) const;
  // The intersection of the two, bound to this factory.
  TypeIntervalSemaineEtPlace GetIntersectionIntervals(const TypeIntervalSemaineEtPlace& a,
                                                      const TypeIntervalSemaineEtPlace& b) const;

 private:
  TParametresTemps* FParametresTemps;
  TParametresLibelleHeure* FParametreLibelleHeure;
  std::unique_ptr<TParametresSemaineEtPlace> FParametresSemaineEtPlace;
};

}  // namespace kc
