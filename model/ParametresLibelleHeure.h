#pragma once
// The hour labels of a base: computed from a first hour and the time grid,
// shifted when one label is changed, shown or hidden per output.

#include <cstdint>
#include <string>

#include "app/EnsembleInteger.h"
#include "core/xi/ChaineCourte.h"
#include "model/ParametresLibelleHeure_blocs.h"
#include "model/ParametresTemps.h"

namespace kc {

// A place of the day that carries labels: 0 to 144.
using TypePlaceLibelleHeure = int32_t;
constexpr TypePlaceLibelleHeure cDernierePlaceLibelleHeure = 144;
// A label as records carry it (08h00).
using TypeStrLibelleHeure = TypeChaineCourte<6>;

class TParametresLibelleHeure : public _TParametresLibelleHeure {
 public:
  // The base's time parameters, kept (not owned; may be null).
  explicit TParametresLibelleHeure(TParametresTemps* temps) : FTemps(temps) {}

  // Labels computed from 08h00.
  void InitialiserValeurs() override;

  // Without `modification`: the labels and flags of the places from `place`
  // to the places per day (at most 144), from the hour text `horaire` at
  // `place`: a place lasts 60 div the places per hour minutes, labels shown
  // at full hours; when a place lasts more than an hour, 60 x hours per day
  // div places per day minutes, every label shown; nothing without places.
  // With `modification`: `horaire` replaces the label at (`position`,
  // `place`); with `reporter`, and both labels non-empty, the difference is
  // applied instead to that label and to every later one (labels that are no
  // hour text are cleared). Neither recorded nor notified. Raises
  // EConvertError, changing nothing, for an hour text whose minutes are
  // outside 0..59.
  void CalculerHoraires(TypePlaceLibelleHeure place, TypePositionPlage position, const std::string& horaire,
                        bool modification, bool reporter = false);

  // The places of the day whose start label is shown on screen, in
  // timetables, respectively in plannings.
  TypeEnsembleInteger GetPlacesVisiblesEcranVespra();
  TypeEnsembleInteger GetPlacesVisiblesEcranPlanning();

  // For a block stored before end labels had flags: the start labels of
  // place 0 and the end labels of the last place shown everywhere, and the
  // end label of every other place shown where the next start label is.
  void DeduireVisibilitesFin();

  // One row per place of the day (at most 145).
  int32_t NombreEnregistrements() override;

 private:
  // The places per day, 0 without time parameters.
  int32_t PlacesParJour() const;
  // The last place that carries labels: places per day, at most 144.
  int32_t DernierePlaceCalculee() const;
  TypeEnsembleInteger PlacesVisibles(const std::array<std::array<bool, 145>, 2>& visibles) const;

  TParametresTemps* FTemps;
};

}  // namespace kc
