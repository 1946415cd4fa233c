#pragma once
// The labels of the hours (sequences) of a day.

#include <cstdint>
#include <vector>

#include "model/ParametresLibelleSequence_blocs.h"
#include "model/ParametresTemps.h"

namespace kc {

class TParametresLibelleSequence : public _TParametresLibelleSequence {
 public:
  // The base's time parameters, kept (not owned; may be null).
  explicit TParametresLibelleSequence(TParametresTemps* temps) : FTemps(temps) {}

  // Hours 0 to H - 1 (H the hours per day, at most 24) labelled "1", "2"...
  // and shown everywhere; the other hours stay as they are.
  void InitialiserValeurs() override;

  // The hours in use whose label is shown on screen, in timetables,
  // respectively in plannings, ascending.
  std::vector<int32_t> GetSequencesVisiblesEcranVespra();
  std::vector<int32_t> GetSequencesVisiblesEcranPlanning();

  // One row per hour in use.
  int32_t NombreEnregistrements() override { return HeuresUtilisees(); }

 private:
  // The hours per day, within 0..24.
  int32_t HeuresUtilisees() const;
  std::vector<int32_t> SequencesVisibles(const std::array<bool, 24>& visibles) const;

  TParametresTemps* FTemps;
};

}  // namespace kc
