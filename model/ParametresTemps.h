#pragma once
// The time parameters of a base: the first date of the school year (week 1
// begins on it), the working days, the places (time slots) and hours of a
// day, the locked weeks, automatic closing, the date of the last SMS
// update; and what derives from them (places per week and per hour, the
// last date of the year).

#include <cstdint>

#include "model/IntervallesDates.h"
#include "model/Jours.h"
#include "model/ParametresTemps_blocs.h"

namespace kc {

// The grid of a new base.
struct TypeDescriptionGrille {
  TDateTime PremiereDate;
  TypeEnsembleJoursKC Jours;
  int32_t PlacesParHeure = 0;
  int32_t HeuresParJour = 0;
};

// The Monday nearest to now, Monday to Saturday, 2 places per hour, 10 hours.
TypeDescriptionGrille DescriptionGrilleParDefaut();

class TParametresTemps : public _TParametresTemps {
 public:
  using _TParametresTemps::_TParametresTemps;

  // The working days, set directly (neither recorded nor notified); Monday
  // to Saturday in a new block.
  TJoursOuvres* GetJoursOuvres() { return &FJoursOuvres; }

  // Refuses fewer than 1 hour per day (ERangeError), keeping the value.
  void SetHeuresParJour(int32_t AHeuresParJour) override;
  // The grid of a new base: its first date and days, no locked week, no
  // automatic closing, the last SMS update now, places per day = places per
  // hour x hours per day. Refuses fewer than 1 hour per day (ERangeError,
  // nothing changed).
  void InitialiserDepuisGrille(const TypeDescriptionGrille& grille);

  // Places per day x working days (0 without working days).
  int32_t GetPlacesParSemaine();
  int32_t GetNombrePlacesGrille() { return GetPlacesParSemaine(); }
  int32_t GetDernierePlaceSemaine() { return static_cast<int32_t>(int64_t{GetPlacesParSemaine()} - 1); }
  int32_t GetDernierePlaceJour();
  // Places per day div hours per day; 0 for a stored value below 1 hour.
  int32_t GetPlacesParHeure();
  // The 32-bit words of a bit set of the week's places, and the last one.
  int32_t GetNombreMotsPlacesSemaine() { return GetPlacesParSemaine() / 32 + 1; }
  int32_t GetDernierMotPlacesSemaine() { return GetPlacesParSemaine() / 32; }
  // The last working day of week 52.
  TDateTime GetDerniereDate();
  // [first date, last date].
  TIntervalDatetimeDynArray GetIntervalleAnnee();

  // The rollback copy adds the working days (a Cardinal, low byte the set).
  void EcrireCopie(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void LireCopie(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // The working days as text in their column.
  void RemplirEnregistrement(TLigneStructure* ALigne, int32_t ANumero) override;

 private:
  TJoursOuvres FJoursOuvres;
};

}  // namespace kc
