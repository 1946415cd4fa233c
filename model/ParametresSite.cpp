/*
 * Sets the default break positions from the places per day and picks the daily limit of changes by
 * genre.
 */
#include "model/ParametresSite.h"

#include <algorithm>

namespace kc {

void TParametresSite::InitialiserValeurs() {
  TParametresCPSite::InitialiserValeurs();
  const int64_t p = FTemps ? FTemps->GetPlacesParJour() : 0;
  const int64_t pause1 = 1;
  // With 20 places the breaks fall at 1, 10 and 19; with 0 places the minimums give 1, 3 and 5, so
  // the order stays ascending.
  const int64_t pause2 = std::max(p / 2, pause1 + 2);
  const int64_t pause3 = std::max(p, pause2 + 3) - 1;
  FPositionPause = {static_cast<int32_t>(pause1), static_cast<int32_t>(pause2), static_cast<int32_t>(pause3)};
}

int32_t TParametresSite::GetMaxChangementsParGenre(TypeGenreRessource genre) {
  switch (genre) {
    case TypeGenreRessource::Professeur: return FMaxChangements[grsProfesseur];
    case TypeGenreRessource::Groupe:
    case TypeGenreRessource::Classe:
    case TypeGenreRessource::TD:
    case TypeGenreRessource::Option: return FMaxChangements[grsEleve];
    default: return FTemps ? FTemps->GetPlacesParJour() : 0;
  }
}

}  // namespace kc
