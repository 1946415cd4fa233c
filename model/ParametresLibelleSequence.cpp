/*
 * Numbers the hours of the day and lists those shown on screen. Loops are bounded by
 * HeuresUtilisees, which cuts the hours per day to the size of the arrays and gives 0 without time
 * parameters.
 */
#include "model/ParametresLibelleSequence.h"

#include <algorithm>
#include <string>

namespace kc {

int32_t TParametresLibelleSequence::HeuresUtilisees() const {
  return FTemps ? std::clamp(FTemps->GetHeuresParJour(), 0, static_cast<int32_t>(FHoraire.size())) : 0;
}

void TParametresLibelleSequence::InitialiserValeurs() {
  _TParametresLibelleSequence::InitialiserValeurs();
  for (int32_t i = 0; i < HeuresUtilisees(); ++i) {
    const auto e = static_cast<size_t>(i);
    // Labels count from 1, indexes from 0: a day of 8 hours gets "1" to "8".
    FHoraire[e] = std::to_string(i + 1);
    FVisibleEcranVespra[e] = FVisibleImpressionVespra[e] = FVisibleEcranPlanning[e] = FVisibleImpressionPlanning[e] =
        true;
  }
}

std::vector<int32_t> TParametresLibelleSequence::SequencesVisibles(const std::array<bool, 24>& visibles) const {
  std::vector<int32_t> heures;
  // The result holds indexes, so the hour labelled "1" by default is returned as 0.
  for (int32_t i = 0; i < HeuresUtilisees(); ++i)
    if (visibles[static_cast<size_t>(i)]) heures.push_back(i);
  return heures;
}

std::vector<int32_t> TParametresLibelleSequence::GetSequencesVisiblesEcranVespra() {
  return SequencesVisibles(FVisibleEcranVespra);
}

std::vector<int32_t> TParametresLibelleSequence::GetSequencesVisiblesEcranPlanning() {
  return SequencesVisibles(FVisibleEcranPlanning);
}

}  // namespace kc
