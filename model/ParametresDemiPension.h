#pragma once
// The half-board block of a base, with its defaults computed from the time
// grid and the hour labels.

#include <cstdint>

#include "model/ParametresDemiPension_blocs.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresTemps.h"

namespace kc {

// A further break of the day: 1 to 4.
using TypePause = int32_t;

class TParametresDemiPension : public _TParametresDemiPension {
 public:
  // The base's hour labels and time parameters, kept (not owned; may be null).
  TParametresDemiPension(TParametresLibelleHeure* libelles, TParametresTemps* temps)
      : FLibelles(libelles), FTemps(temps) {}

  // Inactive, courses grouped around the break, teachers, groups, classes,
  // parts and students, the window, duration and half-day place of the
  // defaults below (in that order, each from the values already set), no
  // spacing, the four breaks inactive at place 0.
  void InitialiserValeurs() override;

  // With P the places per day and H the places per hour (divisions
  // truncated): one hour before the middle of the day (P div 2, less H when
  // H is below it).
  int32_t DebutParDefaut();
  // P div 2 + H, or Debut + H when Debut is already there; Debut + 1 when
  // that is not below P.
  int32_t FinParDefaut();
  // H, or half the window when it is shorter than H; at least 1.
  int32_t DureeParDefaut();
  // The first place whose start label begins with "12"; P div 2 when none.
  int32_t PlaceDemiJourneeParDefaut();

  // After the grid went from `ancienPas` to `nouveauPas` places per hour:
  // the places and durations scaled by nouveauPas div ancienPas, those that
  // no longer fit the day back to their defaults, the spacings at most H,
  // the breaks still in the day moved to the front. Neither recorded nor
  // notified. Nothing for an old step of 0.
  void AdapterAuPasHoraire(int32_t nouveauPas, int32_t ancienPas);

 private:
  int64_t PlacesParJour() const { return FTemps ? FTemps->GetPlacesParJour() : 0; }
  int64_t PlacesParHeure() const { return FTemps ? FTemps->GetPlacesParHeure() : 0; }

  TParametresLibelleHeure* FLibelles;
  TParametresTemps* FTemps;
};

}  // namespace kc
