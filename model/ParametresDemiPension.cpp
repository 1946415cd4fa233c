/*
 * Computes the half-board window from the time grid and repairs it when the grid's step changes.
 * The start comes first, the end is computed from the start, and the duration from both, so the
 * setters must run in that order. Without time parameters the places per day and per hour count as
 * 0.
 */
#include "model/ParametresDemiPension.h"

#include <algorithm>

namespace kc {

namespace {

// Values read from a file may be anything: computed on 64 bits, wrapped back.
int32_t Entier(int64_t v) { return static_cast<int32_t>(v); }

}  // namespace

void TParametresDemiPension::InitialiserValeurs() {
  _TParametresDemiPension::InitialiserValeurs();
  FDebut = DebutParDefaut();
  FFin = FinParDefaut();
  FDuree = DureeParDefaut();
  FPlaceDemiJournee = PlaceDemiJourneeParDefaut();
}

int32_t TParametresDemiPension::DebutParDefaut() {
  // With 40 places a day and 4 an hour, the start is 20 - 4 = 16.
  const int64_t a = PlacesParJour() / 2, h = PlacesParHeure();
  return Entier(h < a ? a - h : a);
}

int32_t TParametresDemiPension::FinParDefaut() {
  const int64_t p = PlacesParJour(), h = PlacesParHeure();
  int64_t c = p / 2 + h;
  // Still with 40 and 4: a start of 16 ends at 24, a start of 30 at 34, and a start of 38 would
  // reach 42, so it ends at 39.
  if (FDebut >= c) c = int64_t{FDebut} + h;
  return Entier(c < p ? c : int64_t{FDebut} + 1);
}

int32_t TParametresDemiPension::DureeParDefaut() {
  const int64_t fenetre = int64_t{FFin} - FDebut, h = PlacesParHeure();
  // A window of 8 with 4 places an hour gives 4, a window of 3 gives 1; a window of 1 halves to 0
  // and is raised to 1.
  const int64_t d = fenetre < h ? fenetre / 2 : h;
  return Entier(d == 0 ? 1 : d);
}

int32_t TParametresDemiPension::PlaceDemiJourneeParDefaut() {
  const int64_t p = PlacesParJour();
  if (FLibelles) {
    // Bounded by the label arrays as well as by the day, since a day may have more places than
    // labels.
    const int64_t fin = std::min<int64_t>(p, cDernierePlaceLibelleHeure + 1);
    for (int32_t i = 0; i < fin; ++i)
      if (FLibelles->GetHoraire(H_Debut, i).starts_with("12")) return i;
  }
  return Entier(p / 2);
}

void TParametresDemiPension::AdapterAuPasHoraire(int32_t nouveauPas, int32_t ancienPas) {
  if (ancienPas == 0) return;
  // Multiplied before dividing, so that only the final result is truncated: from 6 to 4 places an
  // hour, place 5 becomes 20 / 6 = 3.
  auto adapter = [&](int32_t& v) { v = Entier(int64_t{v} * nouveauPas / ancienPas); };
  for (int32_t* v : {&FDebut, &FFin, &FDuree, &FPlaceDemiJournee, &FEspacementMinimumClasse,
                     &FEspacementMinimumProfesseur})
    adapter(*v);
  for (int32_t& place : FPausePlace) adapter(place);

  // Read from the time parameters, which must already hold the new step.
  const int64_t p = PlacesParJour(), h = PlacesParHeure();
  // Each test relies on the fields corrected above it. The limit p - 2 leaves room for an end
  // after the start and still below p.
  if (FDebut == 0 || FDebut > p - 2) FDebut = DebutParDefaut();
  if (FFin <= FDebut || FFin >= p) FFin = FinParDefaut();
  if (FDuree == 0 || FDuree > int64_t{FFin} - FDebut) FDuree = DureeParDefaut();
  if (FPlaceDemiJournee == 0 || FPlaceDemiJournee > p) FPlaceDemiJournee = PlaceDemiJourneeParDefaut();
  for (int32_t* espacement : {&FEspacementMinimumClasse, &FEspacementMinimumProfesseur})
    if (*espacement > h) *espacement = Entier(h);

  // The breaks still in the day, in order, then inactive ones at place 0.
  std::array<bool, 4> actives{};
  std::array<int32_t, 4> places{};
  size_t n = 0;
  // With 60 places, breaks at 12, 70, 30 and 0 become 12, 30, 0 and 0, each flag following its
  // place.
  for (size_t i = 0; i < 4; ++i)
    if (FPausePlace[i] >= 0 && FPausePlace[i] <= p) {
      actives[n] = FPauseActive[i];
      places[n] = FPausePlace[i];
      ++n;
    }
  FPauseActive = actives;
  FPausePlace = places;
}

}  // namespace kc
