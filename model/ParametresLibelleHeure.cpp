/*
 * Builds the start and end labels of the day's places from one hour text, shifts the following
 * labels when one is edited, and derives which labels are shown. Labels are stored as text, so
 * each calculation parses them to minutes and formats the result through TexteMinutes. The number
 * of places comes from the time parameters and is cut to the 145 slots of the arrays.
 */
#include "model/ParametresLibelleHeure.h"

#include <algorithm>
#include <cmath>

#include "app/langue/ChainesRessources.h"
#include "model/Duree.h"

namespace kc {

namespace {

// The text of the time `minutes` after midnight, modulo 24 hours.
std::string TexteMinutes(int64_t minutes) {
  // Division truncates towards zero, hence the corrections for negative times: -30 gives 0 h and
  // -30 min, then -1 h and 30 min, then 23 h 30. Likewise 1470 wraps to 0 h 30.
  int64_t h = minutes / 60, m = minutes % 60;
  if (m < 0) {
    m += 60;
    --h;
  }
  h %= 24;
  if (h < 0) h += 24;
  return HeuresMinutesEnTexte(static_cast<int32_t>(h), static_cast<int32_t>(m), true, "0");
}

}  // namespace

int32_t TParametresLibelleHeure::PlacesParJour() const { return FTemps ? FTemps->GetPlacesParJour() : 0; }

int32_t TParametresLibelleHeure::DernierePlaceCalculee() const {
  // This index is one past the day's last place when the day has fewer than 145 places: labels are
  // computed for 0 to 40 in a day of 40.
  return std::min(PlacesParJour(), cDernierePlaceLibelleHeure);
}

void TParametresLibelleHeure::InitialiserValeurs() {
  _TParametresLibelleHeure::InitialiserValeurs();
  // The parent's values come first, as this call overwrites labels and flags. The position is
  // ignored without `modification`.
  CalculerHoraires(0, H_Debut, "8" + rs::Duree_RS_H(), false);
}

void TParametresLibelleHeure::CalculerHoraires(TypePlaceLibelleHeure place, TypePositionPlage position,
                                               const std::string& horaire, bool modification, bool reporter) {
  if (place < 0 || place > cDernierePlaceLibelleHeure) return;
  const auto p = static_cast<size_t>(place);
  const int32_t derniere = DernierePlaceCalculee();

  if (!modification) {
    const int64_t placesParJour = PlacesParJour();
    if (placesParJour <= 0 || !FTemps) return;
    const int64_t parHeure = FTemps->GetPlacesParHeure();
    // Minutes per place.
    const int64_t duree = parHeure >= 1 ? 60 / parHeure
                                        : std::max<int64_t>(0, 60 * int64_t{FTemps->GetHeuresParJour()} / placesParJour);
    int32_t h0 = 0, m0 = 0;
    // Parsed before anything is written, so an invalid text leaves the block unchanged.
    TexteEnHeuresMinutes(horaire, h0, m0);
    const int64_t depart = int64_t{h0} * 60 + m0;
    for (int32_t i = place; i <= derniere; ++i) {
      const auto e = static_cast<size_t>(i);
      const int64_t k = i - place;
      // Aligned on the day's grid, not on `place`: with 4 places an hour, starts show at 0, 4, 8
      // and ends at 3, 7, 11.
      const bool debutVisible = parHeure < 1 || i % parHeure == 0;
      const bool finVisible = parHeure < 1 || (i + 1) % parHeure == 0;
      for (auto* visibles : {&FVisibleEcranVespra, &FVisibleImpressionVespra, &FVisibleEcranPlanning,
                             &FVisibleImpressionPlanning}) {
        (*visibles)[H_Debut][e] = debutVisible;
        (*visibles)[H_Fin][e] = finVisible;
      }
      FHoraire[H_Debut][e] = TexteMinutes(depart + k * duree);
      // The end of a place is the start of the next: from 8 h 00 by 15 minutes, the third place
      // runs from 8 h 30 to 8 h 45.
      FHoraire[H_Fin][e] = TexteMinutes(depart + (k + 1) * duree);
    }
    return;
  }

  if (position > H_Fin) return;
  std::string& actuel = FHoraire[position][p];
  // With an empty text on either side there is no difference to carry over, so the label is simply
  // replaced.
  if (horaire.empty() || actuel.empty() || !reporter) {
    actuel = horaire;
    return;
  }
  int32_t h = 0, m = 0, ha = 0, ma = 0;
  TexteEnHeuresMinutes(horaire, h, m);
  TexteEnHeuresMinutes(actuel, ha, ma);
  const double ecart =
      (TCustomTime::EncoderHeures(h, m).Valeur() - TCustomTime::EncoderHeures(ha, ma).Valeur()) * 24.0 * 60.0;
  // The times are fractions of a day in floating point, so the difference is rounded to whole
  // minutes: 8 h 00 changed to 9 h 15 gives 75.
  const auto d = static_cast<int64_t>(std::llround(ecart));
  // The same time written otherwise keeps the old spelling, and no invalid label is cleared.
  if (d == 0) return;
  // Shifted as a whole time of day, so that a shift of more than an hour
  // still gives an hour text.
  auto decaler = [&](std::string& libelle) {
    int32_t hl = 0, ml = 0;
    TexteEnHeuresMinutes(libelle, hl, ml);
    libelle = TexteMinutes(int64_t{hl} * 60 + ml + d);
  };
  for (int32_t i = place; i <= derniere; ++i) {
    const auto e = static_cast<size_t>(i);
    for (auto pos : {H_Debut, H_Fin})
      if (!EstTexteHeureValide(FHoraire[pos][e])) FHoraire[pos][e].clear();
    // Editing an end label leaves the start of its own place alone; editing a start label moves
    // the end of that place too.
    if (!FHoraire[H_Debut][e].empty() && (i > place || position == H_Debut)) decaler(FHoraire[H_Debut][e]);
    if (!FHoraire[H_Fin][e].empty()) decaler(FHoraire[H_Fin][e]);
  }
}

TypeEnsembleInteger TParametresLibelleHeure::PlacesVisibles(const std::array<std::array<bool, 145>, 2>& visibles) const {
  TypeEnsembleInteger places;
  // Stops at the day's last real place; without places the bound is -1 and the set stays empty.
  const int32_t fin = std::min(PlacesParJour() - 1, cDernierePlaceLibelleHeure);
  for (int32_t i = 0; i <= fin; ++i)
    if (visibles[H_Debut][static_cast<size_t>(i)]) places.Add(i);
  return places;
}

TypeEnsembleInteger TParametresLibelleHeure::GetPlacesVisiblesEcranVespra() { return PlacesVisibles(FVisibleEcranVespra); }

TypeEnsembleInteger TParametresLibelleHeure::GetPlacesVisiblesEcranPlanning() {
  return PlacesVisibles(FVisibleEcranPlanning);
}

void TParametresLibelleHeure::DeduireVisibilitesFin() {
  const int32_t derniere = std::min(PlacesParJour() - 1, cDernierePlaceLibelleHeure);
  for (auto* visibles :
       {&FVisibleEcranVespra, &FVisibleImpressionVespra, &FVisibleEcranPlanning, &FVisibleImpressionPlanning}) {
    (*visibles)[H_Debut][0] = true;
    if (derniere < 0) continue;
    (*visibles)[H_Fin][static_cast<size_t>(derniere)] = true;
    // Both labels mark the same boundary, so end i follows start i + 1. The last place has no
    // successor, which is why its end was set apart.
    for (int32_t i = 0; i < derniere; ++i)
      (*visibles)[H_Fin][static_cast<size_t>(i)] = (*visibles)[H_Debut][static_cast<size_t>(i) + 1];
  }
}

int32_t TParametresLibelleHeure::NombreEnregistrements() {
  return std::clamp(PlacesParJour(), 0, cDernierePlaceLibelleHeure + 1);
}

}  // namespace kc
